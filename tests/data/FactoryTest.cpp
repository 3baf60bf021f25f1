/*
 * Checks ConstructionData, which picks the record type and the container from a string key. Create
 * copies a record, AddItem files one into a caller's list or map, and Destroy frees a container's
 * elements or a single record. The callers cast what comes back and pass raw pointers in, so the
 * key and the real type must agree in each call. Containers hold bare pointers, and the tests that
 * fill one with heap records call Destroy at the end to free them. QPointer watches the QObject
 * records, as it turns null once its object is deleted.
 */
#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "ExtendOrderInfo.h"
#include "UICardInfo.h"
#include "UIChannelInfo.h"
#include "UIChatInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIDeptInfo.h"
#include "UIGroupInfo.h"
#include "UIHistoryInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"
#include "UISystemTipData.h"
#include "UITrackInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <functional>
#include <memory>

namespace {

// --- Create: which record kind a key makes --------------------------------

struct CreateCase
{
    // Becomes the last part of the test name, so it must be unique and use just letters, digits
    // and underscores.
    const char* label;
    QString key;
    // A function rather than an object, so that no record is built until its own test runs.
    std::function<QObject*()> makeSource;
    // Compared with the meta-object's class name, so a kind fits this table only if it derives
    // from QObject and has a meta-object of its own.
    const char* className;
};

// Without this, GoogleTest would print the parameter as raw bytes.
void PrintTo(const CreateCase& c, std::ostream* os)
{
    *os << c.label;
}

// T appears only in the body, so callers must name it. Each call of the returned function makes a
// new record that the caller owns.
template <class T>
std::function<QObject*()> Make()
{
    return [] { return new T; };
}

class FactoryCreate : public testing::TestWithParam<CreateCase>
{
};

TEST_P(FactoryCreate, MakesANewRecordOfTheNamedKind)
{
    const CreateCase& c = GetParam();
    std::unique_ptr<QObject> source(c.makeSource());
    ConstructionData factory;
    std::unique_ptr<QObject> copy(static_cast<QObject*>(factory.Create(c.key, source.get())));
    // Stops here on null, because the class name check below dereferences the copy.
    ASSERT_NE(copy, nullptr);
    // Source and copy are each owned by a unique_ptr, so the same object coming back would also be
    // deleted twice.
    EXPECT_NE(copy.get(), source.get());
    EXPECT_STREQ(copy->metaObject()->className(), c.className);
}

// The keys vary in letter case and in suffix, and neither may change the kind: uichatinfo and
// UICHATINFO-CHATMAP both give a UIChatInfo. The waiting visitor and contact group keys share
// words with the visitor, contact and group keys, so they show that the right kind is picked among
// similar names.
INSTANTIATE_TEST_SUITE_P(
    Keys, FactoryCreate,
    testing::Values(
        CreateCase{"chat_lower_case", "uichatinfo", Make<UIChatInfo>(), "UIChatInfo"},
        CreateCase{"chat_map", "UICHATINFO-CHATMAP", Make<UIChatInfo>(), "UIChatInfo"},
        CreateCase{"visitor_map", "UIVISITORINFO-VISITORMAP", Make<UIVisitorInfo>(), "UIVisitorInfo"},
        CreateCase{"wait_visitor_not_visitor", "UIWAITVISITORINFO", Make<UIWaitVisitorInfo>(), "UIWaitVisitorInfo"},
        CreateCase{"wait_visitor_map", "UIWAITVISITORINFO-VISITORMAP", Make<UIWaitVisitorInfo>(),
                   "UIWaitVisitorInfo"},
        CreateCase{"common_word_list", "UICOMMONWORDINFO-LIST", Make<UICommonWordInfo>(), "UICommonWordInfo"},
        CreateCase{"summarize_map", "UISUMMARIZEINFO-MAP", Make<UISummarizeInfo>(), "UISummarizeInfo"},
        CreateCase{"contact", "UICONTACTINFO", Make<UIContactInfo>(), "UIContactInfo"},
        CreateCase{"contact_member_map", "UICONTACTINFO-MEMBERMAP", Make<UIContactInfo>(), "UIContactInfo"},
        CreateCase{"contact_group_not_contact_or_group", "UICONTACTGROUPINFO", Make<UIContactGroupInfo>(),
                   "UIContactGroupInfo"},
        CreateCase{"contact_group_lower_case", "uicontactgroupinfo-groupmap", Make<UIContactGroupInfo>(),
                   "UIContactGroupInfo"},
        CreateCase{"visitor_col", "UIVISITORCOL", Make<UIVisitorCol>(), "UIVisitorCol"},
        CreateCase{"history_list", "UIHISTORYINFO-LIST", Make<UIHistoryInfo>(), "UIHistoryInfo"},
        CreateCase{"system_tip", "UISYSTEMTIPDATA-LIST", Make<UISystemTipData>(), "UISystemTipData"},
        CreateCase{"track", "UITRACKINFO-LIST", Make<UITrackInfo>(), "UITrackInfo"},
        CreateCase{"group_map", "UIGROUPINFO-MAP", Make<UIGroupInfo>(), "UIGroupInfo"},
        CreateCase{"site_map", "UISITEINFO-MAP", Make<UISiteInfo>(), "UISiteInfo"},
        CreateCase{"channel_mixed_case", "UiChannelInfo", Make<UIChannelInfo>(), "UIChannelInfo"},
        CreateCase{"dept_map", "UIDEPTINFO-MAP", Make<UIDeptInfo>(), "UIDeptInfo"}),
    [](const testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.label); });

} // namespace

TEST(Factory, CreateAnswersNullForUnknownKeysAndNullSources)
{
    ConstructionData factory;
    // The source stays with the caller, so an object on the stack will do.
    UIContactInfo contact;
    EXPECT_EQ(factory.Create("E_UI_MODEL_COLLEAGUE_CUSTOMER-LIST", &contact), nullptr);
    EXPECT_EQ(factory.Create("", &contact), nullptr);
    EXPECT_EQ(factory.Create("UICONTACTINFO", nullptr), nullptr);
}

// Each block makes a source, copies it, deletes the source and only then reads the copy. A copy
// that still pointed into its source would read freed memory at that last step, so the reset must
// stay ahead of the checks.
TEST(Factory, CopiesStayValidAfterTheSourceIsDeleted)
{
    ConstructionData factory;

    auto contact = std::make_unique<UIContactInfo>();
    contact->UserId("u1");
    contact->Status(E_PRESENCE_BUSY);
    std::unique_ptr<UIContactInfo> contactCopy(
        static_cast<UIContactInfo*>(factory.Create("UICONTACTINFO", contact.get())));
    contact.reset();
    EXPECT_EQ(contactCopy->UserId(), "u1");
    EXPECT_EQ(contactCopy->Status(), E_PRESENCE_BUSY);

    auto tab = std::make_unique<CTabItemInfo>();
    // Also used further down as the item of the visitor column.
    CommInfo attrs;
    attrs.SetValueByKey("name", "CRM");
    tab->SetAttrInfo(attrs);
    std::unique_ptr<CTabItemInfo> tabCopy(static_cast<CTabItemInfo*>(factory.Create("CTABITEMINFO-LIST", tab.get())));
    tab.reset();
    // The name is read from the attributes given to the source, so this shows that they were
    // copied along with the tab.
    EXPECT_EQ(tabCopy->GetName(), "CRM");

    auto map = std::make_unique<CommInfo>();
    map->SetValueByKey("id", "7");
    std::unique_ptr<CommInfo> mapCopy(static_cast<CommInfo*>(factory.Create("COMMINFO-LIST", map.get())));
    map.reset();
    EXPECT_EQ(mapCopy->GetValueByKey("id"), "7");

    auto order = std::make_unique<ExtendOrderInfo>();
    order->Key("k1");
    std::unique_ptr<ExtendOrderInfo> orderCopy(
        static_cast<ExtendOrderInfo*>(factory.Create("EXTENDORDERINFO-LIST", order.get())));
    order.reset();
    EXPECT_EQ(orderCopy->Key(), "k1");

    auto chat = std::make_unique<UIChatInfo>();
    chat->ChatId("c1");
    std::unique_ptr<UIChatInfo> chatCopy(static_cast<UIChatInfo*>(factory.Create("UICHATINFO", chat.get())));
    chat.reset();
    EXPECT_EQ(chatCopy->ChatId(), "c1");

    // A card has no meta-object of its own; the copy is still a card.
    auto card = std::make_unique<UICardInfo>();
    card->Name("Wang");
    std::unique_ptr<UICardInfo> cardCopy(static_cast<UICardInfo*>(factory.Create("UICARDINFO", card.get())));
    card.reset();
    EXPECT_EQ(cardCopy->Name(), "Wang");

    auto folder = std::make_unique<UICommonWordInfo>();
    auto* phrase = new UICommonWordInfo;
    phrase->Title("greeting");
    // The folder owns the phrase from here on, so the test never deletes it itself.
    folder->AddChild(phrase);
    std::unique_ptr<UICommonWordInfo> folderCopy(
        static_cast<UICommonWordInfo*>(factory.Create("UICOMMONWORDINFO", folder.get())));
    folder.reset();
    // The child went with the source folder, so the copy needs a child of its own. The size is
    // asserted first because first() must not be called on an empty list.
    ASSERT_EQ(folderCopy->ChildList().size(), 1);
    EXPECT_EQ(folderCopy->ChildList().first()->Title(), "greeting");

    auto col = std::make_unique<UIVisitorCol>();
    col->AddItem(attrs);
    std::unique_ptr<UIVisitorCol> colCopy(static_cast<UIVisitorCol*>(factory.Create("UIVISITORCOL", col.get())));
    col.reset();
    ASSERT_EQ(colCopy->ItemList().size(), 1);
    // The value comes from attrs, filled in the tab block above.
    EXPECT_EQ(colCopy->ItemList().first()->GetValueByKey("name"), "CRM");

    auto track = std::make_unique<UITrackInfo>();
    track->Url("http://a.example/");
    track->IsEndBrowser(true);
    std::unique_ptr<UITrackInfo> trackCopy(static_cast<UITrackInfo*>(factory.Create("UITRACKINFO", track.get())));
    track.reset();
    EXPECT_EQ(trackCopy->Url(), "http://a.example/");
    EXPECT_TRUE(trackCopy->IsEndBrowser());
}

// --- AddItem ---------------------------------------------------------------

namespace {

// Files two records under a map key and checks that each lands under the id set through setId. The
// parameter type of setId picks the setter where a getter shares its name, and T has to be given
// by the caller.
template <class T>
void ExpectFiledUnderId(const QString& key, void (T::*setId)(QString))
{
    // One test runs this for many keys, so a failure has to say which one it was.
    SCOPED_TRACE(key.toStdString());
    ConstructionData factory;
    QMap<QString, T*> map;
    // Filed first but with the larger id. QMap sorts its keys, so the expected order is a, b
    // whatever the order of filing.
    auto* first = new T;
    (first->*setId)("b");
    auto* second = new T;
    (second->*setId)("a");
    EXPECT_EQ(factory.AddItem(key, first, &map), ConstructionData::kOk);
    EXPECT_EQ(factory.AddItem(key, second, &map), ConstructionData::kOk);
    EXPECT_EQ(map.keys(), (QStringList{"a", "b"}));
    // The map holds the very pointer that was passed in, not a copy, so the record now belongs to
    // the map's owner.
    EXPECT_EQ(map.value("b"), first);
    EXPECT_EQ(factory.Destroy(key, &map), ConstructionData::kOk);
    EXPECT_TRUE(map.isEmpty());
}

} // namespace

// Pairs each map key with the setter of the field it files by. The fields differ between similar
// kinds: a visitor goes under Vid but a waiting visitor under UserId, and a contact group under
// DepartmentId. The lower-case site key shows that case does not matter here either.
TEST(Factory, MapKeysFileItemsUnderTheirOwnId)
{
    ExpectFiledUnderId<UIContactInfo>("UICONTACTINFO-MEMBERMAP", &UIContactInfo::UserId);
    ExpectFiledUnderId<UIDeptInfo>("UIDEPTINFO-MAP", &UIDeptInfo::DeptId);
    ExpectFiledUnderId<UIChannelInfo>("UICHANNELINFO-MAP", &UIChannelInfo::ChannelId);
    ExpectFiledUnderId<UISiteInfo>("uisiteinfo-map", &UISiteInfo::SiteId);
    ExpectFiledUnderId<UIGroupInfo>("UIGROUPINFO-MAP", &UIGroupInfo::GroupId);
    ExpectFiledUnderId<UIContactGroupInfo>("UICONTACTGROUPINFO-GROUPMAP", &UIContactGroupInfo::DepartmentId);
    ExpectFiledUnderId<UISummarizeInfo>("UISUMMARIZEINFO-MAP", &UISummarizeInfo::Id);
    ExpectFiledUnderId<UIChatInfo>("UICHATINFO-CHATMAP", &UIChatInfo::ChatId);
    ExpectFiledUnderId<UIVisitorInfo>("UIVISITORINFO-VISITORMAP", &UIVisitorInfo::Vid);
    ExpectFiledUnderId<UIWaitVisitorInfo>("UIWAITVISITORINFO-VISITORMAP", &UIWaitVisitorInfo::UserId);
}

TEST(Factory, ListKeysAppendInOrderAndSkipNull)
{
    ConstructionData factory;
    QList<UIHistoryInfo*> list;
    auto* first = new UIHistoryInfo;
    auto* second = new UIHistoryInfo;
    EXPECT_EQ(factory.AddItem("UIHISTORYINFO-LIST", first, &list), ConstructionData::kOk);
    EXPECT_EQ(factory.AddItem("uihistoryinfo-list", second, &list), ConstructionData::kOk);
    // A null record is not an error: the answer is kOk and the list keeps its two elements.
    EXPECT_EQ(factory.AddItem("UIHISTORYINFO-LIST", nullptr, &list), ConstructionData::kOk);
    EXPECT_EQ(list, (QList<UIHistoryInfo*>{first, second}));
    factory.Destroy("UIHISTORYINFO-LIST", &list);
}

TEST(Factory, ListWordWinsOverMapKeys)
{
    // "LIST" is tested first, so such a key never files by id.
    ConstructionData factory;
    QList<UIContactInfo*> list;
    EXPECT_EQ(factory.AddItem("UICONTACTINFO-MEMBERMAP-LIST", new UIContactInfo, &list), ConstructionData::kOk);
    EXPECT_EQ(list.size(), 1);
    // The key used to free need not be the one used to add; it has to name the same kind and the
    // same sort of container.
    factory.Destroy("UICONTACTINFO-LIST", &list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(Factory, SameIdTwiceKeepsTheSecondAndFreesTheFirst)
{
    ConstructionData factory;
    QMap<QString, UIChatInfo*> map;
    auto* first = new UIChatInfo;
    first->ChatId("c1");
    // Turns null when the first record is deleted, which is how the test sees the replacement free
    // it.
    QPointer<UIChatInfo> watchFirst(first);
    auto* second = new UIChatInfo;
    second->ChatId("c1");
    factory.AddItem("UICHATINFO-CHATMAP", first, &map);
    // Same id c1, so this takes the place of the first record and deletes it; the map still has
    // one entry.
    factory.AddItem("UICHATINFO-CHATMAP", second, &map);
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.value("c1"), second);
    EXPECT_TRUE(watchFirst.isNull());

    // Filing the very same record again must not free it.
    factory.AddItem("UICHATINFO-CHATMAP", second, &map);
    EXPECT_EQ(map.value("c1")->ChatId(), "c1");
    factory.Destroy("UICHATINFO-CHATMAP", &map);
}

// A refused record stays with the caller. That is why contact can live on the stack: a factory
// that freed it on failure would break the test.
TEST(Factory, AddItemRefusesUnknownKeysAndNullContainers)
{
    ConstructionData factory;
    QMap<QString, UIContactInfo*> map;
    UIContactInfo contact;
    // The kind is known, but the key names neither a list nor a map.
    EXPECT_EQ(factory.AddItem("UICONTACTINFO", &contact, &map), ConstructionData::kFailed);
    // Here the key has a map suffix, but no kind that AddItem knows.
    EXPECT_EQ(factory.AddItem("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP", &contact, &map), ConstructionData::kFailed);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(factory.AddItem("UICONTACTINFO-LIST", &contact, nullptr), ConstructionData::kFailed);
    EXPECT_EQ(factory.AddItem("UICONTACTINFO-MEMBERMAP", &contact, nullptr), ConstructionData::kFailed);
}

// --- Destroy ---------------------------------------------------------------

TEST(Factory, DestroyEmptiesTheListAndFreesItsElements)
{
    ConstructionData factory;
    QList<UISystemTipData*> list;
    // Both records belong to the list once they are in it; the QPointers only watch them.
    QPointer<UISystemTipData> a(new UISystemTipData);
    QPointer<UISystemTipData> b(new UISystemTipData);
    list << a << b << nullptr << a; // a twice: freed once
    EXPECT_EQ(factory.Destroy("UISYSTEMTIPDATA-LIST", &list), ConstructionData::kOk);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());

    // The list is still the caller's and usable.
    factory.AddItem("UISYSTEMTIPDATA-LIST", new UISystemTipData, &list);
    EXPECT_EQ(list.size(), 1);
    factory.Destroy("UISYSTEMTIPDATA-LIST", &list);
}

// These kinds are deleted as the type the key names, so a key that names another kind would run
// the wrong destructor. The checks here are the answer and the emptied list.
TEST(Factory, DestroyFreesPlainRecordsByTheKindTheKeyNames)
{
    ConstructionData factory;
    QList<CommInfo*> maps{new CommInfo, new CommInfo};
    EXPECT_EQ(factory.Destroy("COMMINFO-LIST", &maps), ConstructionData::kOk);
    EXPECT_TRUE(maps.isEmpty());

    QList<CTabItemInfo*> tabs{new CTabItemInfo};
    // Gives the tab attributes to hold when it is freed.
    tabs.first()->SetAttrInfo(CommInfo());
    EXPECT_EQ(factory.Destroy("CTABITEMINFO-LIST", &tabs), ConstructionData::kOk);
    EXPECT_TRUE(tabs.isEmpty());

    QList<ExtendOrderInfo*> orders{new ExtendOrderInfo};
    EXPECT_EQ(factory.Destroy("EXTENDORDERINFO-LIST", &orders), ConstructionData::kOk);
    EXPECT_TRUE(orders.isEmpty());

    QList<UICardInfo*> cards{new UICardInfo};
    EXPECT_EQ(factory.Destroy("UICARDINFO-LIST", &cards), ConstructionData::kOk);
    EXPECT_TRUE(cards.isEmpty());

    // With no container word in the key, the pointer is the record itself and must come from new.
    EXPECT_EQ(factory.Destroy("COMMINFO", new CommInfo), ConstructionData::kOk);
}

TEST(Factory, DestroyFreesMapValuesAndSingleRecords)
{
    ConstructionData factory;
    QMap<QString, UIDeptInfo*> map;
    QPointer<UIDeptInfo> dept(new UIDeptInfo);
    map.insert("d1", dept);
    // A null value is passed over, and its entry still goes with the rest.
    map.insert("d2", nullptr);
    EXPECT_EQ(factory.Destroy("UIDEPTINFO-MAP", &map), ConstructionData::kOk);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_TRUE(dept.isNull());

    QPointer<UISiteInfo> site(new UISiteInfo);
    // The key has no container word, so Destroy deletes the record it is given.
    EXPECT_EQ(factory.Destroy("UISITEINFO", site.data()), ConstructionData::kOk);
    EXPECT_TRUE(site.isNull());
}

TEST(Factory, DestroyFreesRecordsOfUnnamedKindsAsObjects)
{
    // The client's own view records reach the base with keys it does not know.
    ConstructionData factory;
    // The key names no known kind, but its LIST word still selects the container. The elements are
    // then deleted as QObject, whose virtual destructor reaches the real type, so such keys suit
    // only containers of QObject records. Create and AddItem differ: they refuse unknown kinds.
    QList<QObject*> list;
    QPointer<QObject> inList(new QObject);
    list << inList;
    EXPECT_EQ(factory.Destroy("E_UI_MCARDCOLDATA_LIST", &list), ConstructionData::kOk);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(inList.isNull());

    // The same with a map: the element type is not the one in the key, yet the value is freed and
    // the map emptied.
    QMap<QString, UISystemTipData*> cache;
    QPointer<UISystemTipData> tip(new UISystemTipData);
    cache.insert("creatchat", tip);
    EXPECT_EQ(factory.Destroy("UICOMMONDATAMODEL_MAP", &cache), ConstructionData::kOk);
    EXPECT_TRUE(cache.isEmpty());
    EXPECT_TRUE(tip.isNull());
}

TEST(Factory, DestroyFreesPhraseTreesWithTheirChildren)
{
    ConstructionData factory;
    QList<UICommonWordInfo*> list;
    auto* folder = new UICommonWordInfo;
    // Only the folder is put in the list. The child is freed through its parent, so it must not be
    // listed as well.
    QPointer<UICommonWordInfo> child(new UICommonWordInfo);
    folder->AddChild(child);
    list << folder;
    EXPECT_EQ(factory.Destroy("UICOMMONWORDINFO-LIST", &list), ConstructionData::kOk);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(child.isNull());
}

// A null record or container is a failure in all three key forms, whereas a null element inside a
// container is accepted.
TEST(Factory, DestroyOfNullAnswersFailed)
{
    ConstructionData factory;
    EXPECT_EQ(factory.Destroy("UICONTACTINFO", nullptr), ConstructionData::kFailed);
    EXPECT_EQ(factory.Destroy("UICONTACTINFO-LIST", nullptr), ConstructionData::kFailed);
    EXPECT_EQ(factory.Destroy("UIDEPTINFO-MAP", nullptr), ConstructionData::kFailed);
}
