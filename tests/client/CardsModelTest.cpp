// The visitor card controller's name rules and forms, and the card model's
// cache, the panel's edits it keeps, and the numbers the system finds.

#include "CardsTestSupport.h"

#include "CommonSignalController.h"
#include "UICardDataModel.h"
#include "MMonitorVisitorData.h"
#include "UIWSMonitorChatCardDataModel.h"
#include "UIWSMonitorVisitorCardDataModel.h"

#include "DbUiCacheService.h"
#include "DbUiConversationService.h"
#include "DbUiOtherService.h"
#include "DbUiWaitVisitorService.h"
#include "IProtocolAgent.h"
#include "MMonitorChatData.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "UISummarizeInfo.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTest>
#include <QUrl>

#include <functional>
#include <memory>

using namespace ChatModels;
using namespace Cards;

namespace {

// Gives the form of the newest recorded SaveVisitorInfo command. When none was recorded it returns
// a null string, because calling last() on an empty QList is not allowed; a form check then fails
// on the comparison and the test goes on.
QString SavedForm()
{
    const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
    return saves.isEmpty() ? QString() : saves.last().Arg(QStringLiteral("form"));
}

// The decoded value of key in the last card-save form; "<none>" when absent.
QString SavedValue(const QString& key)
{
    // Splitting on a bare ampersand is sound because values are percent-encoded, so one inside a
    // value reads %26. The first match wins, which matters for visitorId, a key the form carries
    // twice. With no save at all, the empty string splits into one empty pair that matches no
    // named key.
    for (const QString& pair : SavedForm().split(QLatin1Char('&'))) {
        // Section 1 onwards keeps everything after the first equals sign, so a pair k=a=b yields
        // a=b and not just a.
        if (pair.section(QLatin1Char('='), 0, 0) == key)
            return QUrl::fromPercentEncoding(pair.section(QLatin1Char('='), 1).toUtf8());
    }
    // Kept apart from the empty string on purpose: a key sent without a value gives an empty
    // string, a key that was not sent gives this marker. The origin tests expect some keys to be
    // sent empty and would otherwise pass when the key was dropped.
    return QStringLiteral("<none>");
}

// Drives VisitorController directly, with no card model in between, and reads the result from the
// recorded commands and the local store. No agent is logged in here, so a test that needs one
// calls LogInAgent itself.
class CardsControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a home
        // directory that could not be set up.
        ASSERT_TRUE(m_home.IsValid());
        TvprotoTesting::Reset(); // no agent or company of an earlier test's login in the forms
    }
    // The command record outlives a single test, and several tests count its entries, so each test
    // leaves it empty.
    void TearDown() override { TvprotoTesting::ClearCommands(); }

    TestSupport::ScopedHome m_home;
};

TEST_F(CardsControllerTest, NameRulesOfASavedCard)
{
    // The character is one QChar but three bytes in UTF-8, so fifty of them are 150 bytes. The
    // case that keeps this name whole therefore shows that the limit of 50 counts characters and
    // not bytes.
    const QString fifty(50, QChar(0x5F20));
    const QString fiftyOne = fifty + QStringLiteral("X");
    struct Case
    {
        QString name;
        QString savedName;
        QString savedNote;
    };
    // An empty name becomes the placeholder and leaves the note alone; exactly 50 characters pass
    // unchanged; 51 are cut to the first 50, and the full name is added to the note after a comma
    // and the marker, so nothing typed is lost.
    const QList<Case> cases = {
        {QString(), QStringLiteral("名片未备注"), QStringLiteral("old")},
        {fifty, fifty, QStringLiteral("old")},
        {fiftyOne, fifty, QStringLiteral("old,[名字超长]") + fiftyOne},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(round);
        // A static id of its own for each round (s-name-0, s-name-1, s-name-2) keeps StoredCard
        // from finding the card of the round before and passing on old values.
        const QString staticId = QStringLiteral("s-name-%1").arg(round++);
        UICardInfo card;
        card.VisitorStaticId(staticId);
        card.ChatId(QStringLiteral("c1"));
        card.Name(c.name);
        card.Note(QStringLiteral("old"));
        VisitorController::GetInstance()->SaveVisitorCard(card, QStringLiteral("v1"), false, QStringLiteral("0"),
                                                          QStringLiteral("0"), false);
        const QString form = SavedForm();
        // The closing ampersand matters for the 51-character case: the encoded 50 characters are
        // also the start of the encoded 51, so without it an uncut name would match too.
        EXPECT_TRUE(form.contains(QStringLiteral("&name=") + Enc(c.savedName) + QLatin1Char('&'))) << form.toStdString();
        EXPECT_TRUE(form.contains(QStringLiteral("&note=") + Enc(c.savedNote))) << form.toStdString();
        // The local copy must carry the same rewritten name and note as the form, or the agent
        // would see another card than the one sent. The unique_ptr deletes the object StoredCard
        // hands back.
        std::unique_ptr<UICardInfo> stored(StoredCard(staticId));
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->Name(), c.savedName);
        EXPECT_EQ(stored->Note(), c.savedNote);
    }
}

TEST_F(CardsControllerTest, SaveFormEncodesEveryValueAndItsFlags)
{
    UICardInfo card;
    card.VisitorStaticId(QStringLiteral("s-form"));
    card.ChatId(QStringLiteral("c1"));
    card.Name(QStringLiteral("王 & Co"));
    card.Tag(QStringLiteral("t=1&x"));
    // The view id holds a space, an ampersand and an equals sign. Sent raw, "v 1&x=2" would end
    // the visitorId pair after "v 1" and add a pair x=2 of its own.
    VisitorController::GetInstance()->SaveVisitorCard(card, QStringLiteral("v 1&x=2"), true, QStringLiteral("1"),
                                                      QStringLiteral("1"), false);
    const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
    ASSERT_EQ(saves.size(), 1);
    const QString form = saves.first().Arg(QStringLiteral("form"));
    const QString viewId = Enc(QStringLiteral("v 1&x=2"));
    // The id stands in the form twice, at the very start and again before the closing flags, and
    // both places must be encoded. The start and end checks also pin the order of these fields.
    EXPECT_TRUE(form.startsWith(QStringLiteral("visitorId=") + viewId + QLatin1Char('&'))) << form.toStdString();
    EXPECT_TRUE(form.endsWith(QStringLiteral("&visitorId=") + viewId + QStringLiteral("&newcard=0&robotcard=1")));
    EXPECT_TRUE(form.contains(QStringLiteral("name=") + Enc(QStringLiteral("王 & Co"))));
    EXPECT_TRUE(form.contains(QStringLiteral("ntag=") + Enc(QStringLiteral("t=1&x"))));
    // The static id and the robot flag travel as arguments of the command as well as in the form,
    // so a change to one of the two places has to keep the other in step.
    EXPECT_EQ(saves.first().Arg(QStringLiteral("staticId")), QStringLiteral("s-form"));
    EXPECT_EQ(saves.first().Arg(QStringLiteral("robotFlag")), QStringLiteral("1"));
}

// The card shown after a save names the agent as its last editor and the
// time of the save, not who changed it before.
TEST_F(CardsControllerTest, ASavedCardShowsTheAgentAsItsLastEditor)
{
    UICardInfo card;
    card.Id(QStringLiteral("k-edit"));
    card.VisitorStaticId(QStringLiteral("s-edit"));
    card.ChatId(QStringLiteral("c1"));
    card.Name(QStringLiteral("王先生"));
    // Another editor and a fixed time are put on the card first, so the checks cannot be met by
    // values that merely passed through the save unchanged.
    card.EditUserId(QStringLiteral("8004"));
    card.EditTime(QStringLiteral("2026-11-20 09:05:00"));
    // Must come before the save: the editor written to the card is the agent logged in at that
    // moment, and SetUp leaves nobody logged in.
    LogInAgent();
    // The stored time has whole seconds only. A save at 10:00:00.700 is kept as 10:00:00, which
    // would lie before an exact start time, so the lower bound is moved back by one second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    VisitorController::GetInstance()->SaveVisitorCard(card, QStringLiteral("v1"), true, QStringLiteral("0"),
                                                      QStringLiteral("0"), false);
    std::unique_ptr<UICardInfo> stored(StoredCard(QStringLiteral("s-edit")));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->EditUserId(), kAgent);
    // The format must match the stored text exactly, as fromString returns an invalid date
    // otherwise. Validity is asserted before the two range checks because comparing an invalid
    // date says nothing.
    const QDateTime edited = QDateTime::fromString(stored->EditTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    ASSERT_TRUE(edited.isValid()) << stored->EditTime().toStdString();
    EXPECT_GE(edited, before);
    EXPECT_LE(edited, QDateTime::currentDateTime().addSecs(1));
}

// Follows a tag from the request to the store. AddSummaryTag sends the form, and AddTagFinished
// brings the answer with the server's id first and the tag's own uuid second; the uuid u-1 ties
// the answer to the tag it was sent for.
TEST_F(CardsControllerTest, SummaryTagFormIsEncodedAndTheTagStored)
{
    UISummarizeInfo tag;
    tag.Id(QStringLiteral("u-1"));
    tag.Title(QStringLiteral("回访&优先=1"));
    tag.Content(QStringLiteral("a b"));
    tag.ParentId(QStringLiteral("0"));
    tag.Type(QStringLiteral("2"));
    tag.SortIndex(QStringLiteral("3"));
    tag.Color(QStringLiteral("#ff0000"));
    VisitorController::GetInstance()->AddSummaryTag(tag);
    const QList<TvprotoTesting::Command> adds = CommandsNamed(QStringLiteral("AddVisitorTag"));
    ASSERT_EQ(adds.size(), 1);
    // The form is compared as a whole, so the field order counts as well as the encoding: the
    // space becomes %20, not a plus, and the colour's # becomes %23. companyId is empty because no
    // company is logged in.
    EXPECT_EQ(adds.first().Arg(QStringLiteral("form")),
              QStringLiteral("name=") + Enc(tag.Title()) + QStringLiteral("&note=a%20b&parentId=0&companyId=&type=2")
                  + QStringLiteral("&sortIndex=3&color=%23ff0000&uuid=u-1"));
    // The store takes the tag, under the server's id, only once the server took it.
    DbUiOtherService* other = DbUiService::GetInstance()->OtherService();
    EXPECT_FALSE(other->findSummaryTagByName(tag.Title()));
    // An answer with an empty server id stands for a refusal, and the tag must stay out of the
    // store. It is then sent again, so the second answer has a request to belong to.
    VisitorController::GetInstance()->AddTagFinished(QString(), QStringLiteral("u-1"));
    EXPECT_FALSE(other->findSummaryTagByName(tag.Title()));
    VisitorController::GetInstance()->AddSummaryTag(tag);
    VisitorController::GetInstance()->AddTagFinished(QStringLiteral("srv-1"), QStringLiteral("u-1"));
    EXPECT_TRUE(other->findSummaryTagByName(tag.Title()));
    // Looked up by srv-1 and not by the uuid, which shows that the stored tag took over the id the
    // server gave.
    const auto* stored =
        static_cast<UISummarizeInfo*>(other->findSummaryTagById(QStringLiteral("srv-1"), QString(), nullptr));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Title(), tag.Title());
    // The store is reached through a singleton and outlives the test, so the tag is removed lest a
    // later lookup by name find it.
    other->ClearSummaryTagList();
}

TEST_F(CardsControllerTest, CardsAreAskedForVisitorRowsOnly)
{
    std::unique_ptr<MChatItemData> visitor(NewVisitorItem(QStringLiteral("v1")));
    // The second argument 1 makes this a colleague's row; left out, as for the two others, the row
    // is a visitor's.
    std::unique_ptr<MChatItemData> colleague(NewVisitorItem(QStringLiteral("k1"), 1));
    std::unique_ptr<MChatItemData> nameless(NewVisitorItem(QStringLiteral("v2")));
    // A visitor row with no static id leaves nothing to ask for a card by, so it must cause no
    // request and not one with an empty id.
    nameless->SetStaticId(QString());
    VisitorController controller;
    controller.Init();
    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_OnAddChatItemData(visitor.get());
    bus->S_OnAddChatItemData(colleague.get());
    bus->S_OnAddChatItemData(nameless.get());
    // The slot has to accept a null item: no crash and no request.
    bus->S_OnAddChatItemData(nullptr);
    const QList<TvprotoTesting::Command> asks = CommandsNamed(QStringLiteral("GetVisitorInfo"));
    // Another controller may be listening on the bus too; every ask is for v1's card.
    ASSERT_FALSE(asks.isEmpty());
    for (const TvprotoTesting::Command& ask : asks)
        EXPECT_EQ(ask.Arg(QStringLiteral("staticId")), QStringLiteral("s-v1"));
}

// Runs the chat list's card model against the signal bus. Tests emit the signals the pages would
// emit, then look at three places: the notices recorded by m_observer, the model's cached cards,
// and the commands that went out. The rows va and vb are only built here, so a test that needs
// them added or selected does that itself.
class CardsModelTest : public AgentFixture
{
protected:
    void SetUp() override
    {
        AgentFixture::SetUp();
        // ASSERT in the base SetUp returns from that function only, so its failure has to be
        // checked here before the model is started on a broken setup.
        if (HasFatalFailure())
            return;
        // These three are the only columns the service defines in these tests. The field qq has
        // none, and the test of the panel's edits relies on that. The last number is the sort
        // index.
        StoreColumns({{QStringLiteral("name"), QStringLiteral("0"), 0},
                      {QStringLiteral("mobile"), QStringLiteral("0"), 1},
                      {QStringLiteral("note"), QStringLiteral("2"), 2}});
        m_model.Init();
        m_model.Attach(&m_observer);
        m_a.reset(NewVisitorItem(QStringLiteral("va")));
        m_b.reset(NewVisitorItem(QStringLiteral("vb")));
    }
    void TearDown() override
    {
        // Detached while both objects still live, as m_observer is destroyed before m_model.
        m_model.Detach(&m_observer);
        TvprotoTesting::ClearCommands();
    }
    // Goes over the bus like a real selection, so every model listening reacts and not just
    // m_model. The first argument is null even when another row was selected before.
    void Select(MChatItemData* item) { CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, item); }
    // Gives the card object of the newest SHOW_CARDINFO, or null when none was announced. It is
    // the model's own cached object, so callers must not delete it, and tests that play the panel
    // edit a copy.
    MUICardInfoData* LastShown() const
    {
        const QList<Heard> shown = m_observer.OfType(QStringLiteral("SHOW_CARDINFO"));
        return shown.isEmpty() ? nullptr : qobject_cast<MUICardInfoData*>(const_cast<QObject*>(shown.last().object));
    }

    // Members are destroyed in reverse order, so the saver, declared first, is there before the
    // model is built and until after it is gone.
    ScopedCardSaver m_saver;
    UICardDataModel m_model;
    RecordingObserver m_observer;
    std::unique_ptr<MChatItemData> m_a;
    std::unique_ptr<MChatItemData> m_b;
};

TEST_F(CardsModelTest, TheCardFollowsTheSelectionAndKeepsThePanelsEdits)
{
    // The columns are brought in first because the model keeps an edit only for a field that has
    // one. Clearing the observer afterwards leaves just the notices of the selection for the
    // comparison below.
    CommonSignalController::GetInstance()->S_GetVisitorColsEnd();
    m_observer.Clear();
    Select(m_a.get());
    MUICardInfoData* cardA = LastShown();
    ASSERT_TRUE(cardA);
    EXPECT_EQ(cardA->GetStaticId(), QStringLiteral("s-va"));
    EXPECT_EQ(cardA->GetInfoByKey(QStringLiteral("name")), QStringLiteral("访客va"));
    // Checks the order as well as the content, and without waiting: a selection's notices arrive
    // during the signal itself, unlike the deferred ones other tests poll for.
    EXPECT_EQ(m_observer.Types(), (QStringList{"SHOW_CARDINFO", "SHOW_EXTENDCARDINFO"}));

    // Leaving A, the panel hands over A's unsaved values; other pages' values go elsewhere.
    MUICardInfoData edits(*cardA);
    edits.SetInfoByKey(QStringLiteral("name"), QStringLiteral("王先生"));
    edits.SetInfoByKey(QStringLiteral("qq"), QStringLiteral("no column"));
    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_TempCacheMCardInfo(E_TAB_CHATLIST, edits);
    MUICardInfoData other(*cardA);
    other.SetInfoByKey(QStringLiteral("name"), QStringLiteral("monitor page"));
    // Sent after A's real edits and for the same card, so a model that ignored the page argument
    // would end up with "monitor page" as the name.
    bus->S_TempCacheMCardInfo(E_TAB_MONITORVISITOR, other);

    Select(m_b.get());
    EXPECT_EQ(LastShown()->GetStaticId(), QStringLiteral("s-vb"));
    Select(m_a.get());
    // Compares pointers: coming back to A shows the same cached object with the edits in it, not a
    // card built anew from the store.
    EXPECT_EQ(LastShown(), cardA);
    EXPECT_EQ(cardA->GetInfoByKey(QStringLiteral("name")), QStringLiteral("王先生"));
    EXPECT_EQ(cardA->GetInfoByKey(QStringLiteral("qq")), QString());
    EXPECT_EQ(m_model.GetCurrentStaticId(), QStringLiteral("s-va"));
}

// The row's kind decides: 1, a colleague, has no card, so both panels are cleared and the current
// static id is emptied; 4, a watched chat, is treated like a visitor's and shows both.
TEST_F(CardsModelTest, AColleagueClearsTheCardAMonitoredChatShowsIt)
{
    std::unique_ptr<MChatItemData> colleague(NewVisitorItem(QStringLiteral("k1"), 1));
    std::unique_ptr<MChatItemData> watched(NewVisitorItem(QStringLiteral("vw"), 4));
    Select(colleague.get());
    EXPECT_EQ(m_observer.Types(), (QStringList{"CLEAR_CARDINFO", "CLEAR_EXTENDCARDINFO"}));
    EXPECT_TRUE(m_model.GetCurrentStaticId().isEmpty());
    m_observer.Clear();
    Select(watched.get());
    EXPECT_EQ(m_observer.Types(), (QStringList{"SHOW_CARDINFO", "SHOW_EXTENDCARDINFO"}));
}

// A watched chat's row shows the colleague who holds it; its card is the
// visitor's and shows the visitor's own name, so a save keeps it too.
TEST_F(CardsModelTest, AWatchedChatsCardNamesTheVisitorNotTheRow)
{
    std::unique_ptr<MChatItemData> watched(NewVisitorItem(QStringLiteral("vw2"), 4));
    const QString row = QStringLiteral("监控室8002周宁");
    watched->SetName(row);
    const QString visitorName = DbUiService::GetInstance()->CacheService()->GetDisplayName(QStringLiteral("vw2"));
    // Guards the test itself: if the display name equalled the row's text, the checks below could
    // not tell which of the two the card took.
    ASSERT_NE(visitorName, row);
    // Kept when the row is added, then shown when the agent opens it.
    CommonSignalController::GetInstance()->S_OnAddChatItemData(watched.get());
    Select(watched.get());
    ASSERT_TRUE(LastShown());
    EXPECT_EQ(LastShown()->GetInfoByKey(QStringLiteral("name")), visitorName);

    // Saves the shown card untouched, so the name in the form is the one the card was given and
    // not something the panel put in.
    CommonSignalController::GetInstance()->S_OnSaveVisitorCardBtnClick(E_TAB_CHATLIST, false, *LastShown());
    EXPECT_EQ(SavedValue(QStringLiteral("name")), visitorName);
}

TEST_F(CardsModelTest, ColumnsArriveAfterTheServiceAndEndWithTheAuditColumns)
{
    CommonSignalController::GetInstance()->S_GetVisitorColsEnd();
    // Seven is the three stored columns plus the four audit columns. The notices are deferred, so
    // the list is read only after all of them have arrived.
    TV_TRY_ASSERT_EQ(m_observer.OfType(QStringLiteral("ADD_COL_DATA")).size(), 7, TvTestTime::Scaled(5000));
    QStringList names;
    for (MCardColData* column : m_model.GetColDataList())
        names.append(column->GetColName());
    EXPECT_EQ(names, (QStringList{"name", "mobile", "note", "createUserId", "createTime", "editUserId", "editTime"}));
    // The audit columns get sort indexes far beyond the stored ones, here 203 against 0 to 2,
    // which keeps them at the end.
    EXPECT_EQ(m_model.GetColDataList().last()->GetSortIndex(), 203);
}

TEST_F(CardsModelTest, TypedNumbersAreNotedOnceAndNotSaved)
{
    Select(m_a.get());
    CommonSignalController* bus = CommonSignalController::GetInstance();
    // The same typed text is reported again and again while the visitor composes. Three reports
    // must leave one copy in the note, "13800001111," with its trailing comma, and no save, since
    // the message may never be sent.
    const QString number = QStringLiteral("13800001111");
    for (int i = 0; i < 3; ++i)
        bus->S_SystemGetCard(m_a.get(), number, QString(), QStringLiteral("composing"));
    MUICardInfoData* card = m_model.GetCachedCard(QStringLiteral("s-va"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("note")), number + QStringLiteral(","));
    EXPECT_TRUE(CommandsNamed(QStringLiteral("SaveVisitorInfo")).isEmpty());
    TV_TRY_ASSERT_TRUE(!m_observer.OfType(QStringLiteral("UPDATE_CARDINFO")).isEmpty(), TvTestTime::Scaled(5000));

    // A number in a sent message fills the empty field and is saved.
    bus->S_SystemGetCard(m_a.get(), QStringLiteral("13900002222"), QStringLiteral("010-1234"), QStringLiteral("message"));
    // The field was still empty at this point, so the typed number went to the note only; a sent
    // number goes into mobile, and the second argument into tel.
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("mobile")), QStringLiteral("13900002222"));
    EXPECT_EQ(card->GetInfoByKey(QStringLiteral("tel")), QStringLiteral("010-1234"));
    // Two fields changed but one command goes out. Its robotFlag of 1 marks the save as the
    // system's and not the agent's.
    EXPECT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 1);
    EXPECT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).first().Arg(QStringLiteral("robotFlag")),
              QStringLiteral("1"));
}

// A visitor's line with numbers, in edition 4 where the two monitor pages
// keep cards of their own: one save, under the chat's visitor, with the note
// the chat list's card shows; the same number again is no news. A card the
// service sent before the chat was listed knows no visitor id yet: it is
// saved under the chat's.
TEST_F(CardsModelTest, ALineWithNumbersGivesOneSaveUnderItsVisitor)
{
    // With these two, three models hear each signal on the bus. The counts below therefore show
    // that one of them answers, not that only one was listening.
    UIWSMonitorChatCardDataModel chats;
    UIWSMonitorVisitorCardDataModel visitors;
    chats.Init();
    visitors.Init();
    UICardInfo stored;
    stored.Id(QStringLiteral("card-va"));
    stored.VisitorStaticId(QStringLiteral("s-va"));
    stored.Mobile(QStringLiteral("13800000000"));
    stored.Note(QStringLiteral("上周咨询过退货政策"));
    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_GetVisitorInfoResult(QStringLiteral("s-va"), &stored);
    ASSERT_TRUE(m_model.GetCachedCard(QStringLiteral("s-va")));
    // A precondition: the card has no visitor id yet, so the "va" found in the save below can only
    // have come from the chat row.
    ASSERT_TRUE(m_model.GetCachedCard(QStringLiteral("s-va"))->GetUserId().isEmpty());

    bus->S_SystemGetCard(m_a.get(), QStringLiteral("13912345678"), QString(), QStringLiteral("message"));
    const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().Arg(QStringLiteral("viewId")), QStringLiteral("va"));
    EXPECT_EQ(SavedValue(QStringLiteral("visitorId")), QStringLiteral("va"));
    // The card's mobile is already filled, so the new number goes to the note, in front of the old
    // text and parted from it by a comma.
    const QString note = QStringLiteral("13912345678,上周咨询过退货政策");
    EXPECT_EQ(SavedValue(QStringLiteral("note")), note);
    EXPECT_EQ(m_model.GetCachedCard(QStringLiteral("s-va"))->GetInfoByKey(QStringLiteral("note")), note);

    // The visitor writes the number again, or types it: no save, no second copy.
    bus->S_SystemGetCard(m_a.get(), QStringLiteral("13912345678"), QString(), QStringLiteral("message"));
    bus->S_SystemGetCard(m_a.get(), QStringLiteral("13912345678"), QString(), QStringLiteral("composing"));
    // This number is not in the note but already in the mobile field, and that counts as known
    // too.
    bus->S_SystemGetCard(m_a.get(), QStringLiteral("13800000000"), QString(), QStringLiteral("message"));
    // The record was not cleared since the first save, so a count still at 1 means the three
    // signals above sent nothing. The same running count reaches 2 after the robot's save below.
    EXPECT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 1);
    EXPECT_EQ(m_model.GetCachedCard(QStringLiteral("s-va"))->GetInfoByKey(QStringLiteral("note")), note);

    // The robot's save action is the chat list card's alone too.
    bus->S_SaveChatCard(m_a.get());
    EXPECT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 2);
    EXPECT_EQ(SavedValue(QStringLiteral("visitorId")), QStringLiteral("va"));
}

// A card the service sent for a visitor whose chat is not known: nothing
// can be saved for it, with a word in the log, and nothing goes.
TEST_F(CardsModelTest, NoCardIsSavedWithoutTheVisitorsId)
{
    // Holds an id and a static id but no visitor id, and unlike the test above no chat row
    // supplies one.
    UICardInfo stored;
    stored.Id(QStringLiteral("card-vx"));
    stored.VisitorStaticId(QStringLiteral("s-vx"));
    CommonSignalController::GetInstance()->S_GetVisitorInfoResult(QStringLiteral("s-vx"), &stored);
    MUICardInfoData* card = m_model.GetCachedCard(QStringLiteral("s-vx"));
    ASSERT_TRUE(card);
    // The signal names the chat list, the page m_model saves for, so the silence below comes from
    // the absent visitor id and not from the wrong page.
    CommonSignalController::GetInstance()->S_OnSaveVisitorCardBtnClick(E_TAB_CHATLIST, false, *card);
    EXPECT_TRUE(CommandsNamed(QStringLiteral("SaveVisitorInfo")).isEmpty());
}

// The first signal names a page that has no model here, so neither listening model may save; the
// second names the chat list and gives exactly one save. The true passed with it comes out as
// isNew "1".
TEST_F(CardsModelTest, OnlyTheModelOfTheSendingPageSaves)
{
    UIWSMonitorVisitorCardDataModel visitors;
    visitors.Init();
    Select(m_a.get());
    MUICardInfoData values(*LastShown());
    CommonSignalController* bus = CommonSignalController::GetInstance();
    bus->S_OnSaveVisitorCardBtnClick(E_TAB_MONITORCHAT, false, values);
    EXPECT_TRUE(CommandsNamed(QStringLiteral("SaveVisitorInfo")).isEmpty());
    bus->S_OnSaveVisitorCardBtnClick(E_TAB_CHATLIST, true, values);
    const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().Arg(QStringLiteral("isNew")), QStringLiteral("1"));
    EXPECT_EQ(saves.first().Arg(QStringLiteral("viewId")), QStringLiteral("va"));
}

// The two monitor pages' card models share their save: each answers its own
// page once, with neither origin flag set.
TEST_F(CardsModelTest, EachMonitorCardModelSavesForItsOwnPageWithoutOriginFlags)
{
    UIWSMonitorChatCardDataModel chats;
    UIWSMonitorVisitorCardDataModel visitors;
    chats.Init();
    visitors.Init();
    Select(m_a.get());
    MUICardInfoData values(*LastShown());
    CommonSignalController* bus = CommonSignalController::GetInstance();
    for (E_TABTYPE page : {E_TAB_MONITORCHAT, E_TAB_MONITORVISITOR}) {
        // Emptied for each page, so the count of one and the arguments read below belong to this
        // page's save alone.
        TvprotoTesting::ClearCommands();
        bus->S_OnSaveVisitorCardBtnClick(page, true, values);
        const QList<TvprotoTesting::Command> saves = CommandsNamed(QStringLiteral("SaveVisitorInfo"));
        ASSERT_EQ(saves.size(), 1) << page;
        // Both origin flags must be "0", in contrast to the system's saves of found numbers, which
        // carry robotFlag "1".
        EXPECT_EQ(saves.first().Arg(QStringLiteral("firstFlag")), QStringLiteral("0")) << page;
        EXPECT_EQ(saves.first().Arg(QStringLiteral("robotFlag")), QStringLiteral("0")) << page;
        EXPECT_EQ(saves.first().Arg(QStringLiteral("isNew")), QStringLiteral("1")) << page;
        EXPECT_EQ(saves.first().Arg(QStringLiteral("viewId")), QStringLiteral("va")) << page;
    }
}

TEST_F(CardsModelTest, ACardWithoutAStaticIdIsNeitherKeptNorAnnounced)
{
    // Has a visitor id but no static id, and the static id is what cards are cached under. The id
    // passed with the signal must not serve as a substitute key.
    UICardInfo anonymous;
    anonymous.UserId(QStringLiteral("v-none"));
    CommonSignalController::GetInstance()->S_GetVisitorInfoResult(QStringLiteral("v-none"), &anonymous);
    // Announcements go on the deferred road: a marker sent after it comes after any of them.
    m_model.AsyncNotifyObjectChange(QStringLiteral("MARKER"), QString(), nullptr);
    TV_TRY_ASSERT_TRUE(m_observer.Types().contains(QStringLiteral("MARKER")), TvTestTime::Scaled(5000));
    EXPECT_FALSE(m_observer.Types().contains(QStringLiteral("UPDATE_CARDINFO")))
        << m_observer.Types().join(QLatin1Char(' ')).toStdString();
    // If such cards were kept under the empty key, those of different visitors would overwrite one
    // another there.
    EXPECT_EQ(m_model.GetCachedCard(QString()), nullptr);
}

TEST_F(CardsModelTest, AMonitoredRowClickSendsTheExtensionBeforeTheCard)
{
    UIWSMonitorVisitorCardDataModel visitors;
    visitors.Init();
    RecordingObserver observer;
    visitors.Attach(&observer);
    MMonitorVisitorData row;
    row.SetVid(QStringLiteral("vm"));
    row.SetStaticId(QStringLiteral("s-vm"));
    row.SetName(QStringLiteral("访客vm"));
    CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(&row);
    // The click's notices are deferred, hence the polling. The order matters: the extension's
    // notice comes first, then the card's.
    TV_TRY_ASSERT_EQ(observer.Types(), (QStringList{"SHOW_WS_MONITORVISITOR_EXTENDCARDINFO", "SHOW_CARDINFO"}), TvTestTime::Scaled(5000));
    // The visitor id comes from the row's vid, so a card opened this way can be saved without a
    // chat.
    EXPECT_EQ(visitors.GetCachedCard(QStringLiteral("s-vm"))->GetUserId(), QStringLiteral("vm"));
    EXPECT_TRUE(m_observer.heard.isEmpty()) << m_observer.Types().join(QLatin1Char(' ')).toStdString(); // the chat-list model stays out of it

    // Clicking no row clears both panels and the current static id. The first click's notices are
    // dropped here so that they do not spoil the exact comparison.
    observer.Clear();
    CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(nullptr);
    TV_TRY_ASSERT_EQ(observer.Types(), (QStringList{"CLEAR_CARDINFO", "CLEAR_EXTENDCARDINFO"}), TvTestTime::Scaled(5000));
    EXPECT_TRUE(visitors.GetCurrentStaticId().isEmpty());
    // Needed here because observer is declared after visitors and is therefore destroyed first.
    visitors.Detach(&observer);
}

// What the card-order system answers lands in the card fields that its hidden
// fields name: an empty field takes the value, a filled one only when the
// field covers it; only the card on show is announced.
TEST_F(CardsModelTest, TheCardOrderAnswerFillsTheFieldsItsHiddenFieldsName)
{
    // Each entry stands for one rule: city fills an empty field, phone may cover a filled one,
    // mail may not, shown is not hidden and so is skipped, and loose names no card field to go to.
    ScopedCardOrderExtension extension(R"([
        {"key": "city", "type": "1", "hide": "1", "card_key": "area"},
        {"key": "phone", "type": "1", "hide": "1", "card_key": "mobile", "iscover": "1"},
        {"key": "mail", "type": "1", "hide": "1", "card_key": "email", "iscover": "0"},
        {"key": "shown", "type": "1", "hide": "0", "card_key": "qq", "iscover": "1"},
        {"key": "loose", "type": "1", "hide": "1"}])");
    ASSERT_TRUE(extension.IsValid());
    // Adding B's row gives B a cached card without putting it on show, which the last part of the
    // test needs.
    CommonSignalController::GetInstance()->S_OnAddChatItemData(m_b.get());
    Select(m_a.get());
    MUICardInfoData* card = m_model.GetCachedCard(QStringLiteral("s-va"));
    ASSERT_TRUE(card);
    // mobile and email are filled beforehand and area and qq left empty, so covering, keeping and
    // filling can be told apart in one answer.
    card->SetInfoByKey(QStringLiteral("mobile"), QStringLiteral("13900000000"));
    card->SetInfoByKey(QStringLiteral("email"), QStringLiteral("old@example.com"));
    // The phone is a JSON number, not a string. 13800001111 does not fit in 32 bits, and it must
    // land in the field as plain digits without an exponent.
    const QString body = QStringLiteral(
        R"({"city": "杭州", "phone": 13800001111, "mail": "new@example.com", "shown": "12345", "loose": "x"})");
    // Plays the protocol agent's answer. "va" and "c-va" are sent even when the answer is for
    // s-vb, so the static id alone must pick the card.
    const auto answer = [](const char* code, const QString& text, const QString& staticId) {
        emit IProtocolAgent::GetInstance()->S_PostHttpCardOrderExtendDataFinished(
            QLatin1String(code), QStringLiteral("ok"), text, QStringLiteral("va"), staticId, QStringLiteral("c-va"));
    };
    // Reads the four fields in a fixed order: area, mobile, email, qq. The expected lists below
    // follow it.
    const auto fields = [](const MUICardInfoData* c) {
        QStringList values;
        for (const char* key : {"area", "mobile", "email", "qq"})
            values << c->GetInfoByKey(QLatin1String(key));
        return values;
    };
    const QStringList before = fields(card);

    // Another code, a body that is no JSON object, a card the model does not hold: nothing.
    answer("500", body, QStringLiteral("s-va"));
    // Both bad bodies come with code 200, which is accepted, so it is the body that is refused:
    // first JSON that breaks off, then valid JSON that is an array and no object.
    answer("200", QStringLiteral(R"({"city": )"), QStringLiteral("s-va"));
    answer("200", QStringLiteral(R"(["杭州"])"), QStringLiteral("s-va"));
    // Code 0 is accepted as well as 200, so only the unknown static id stops this one. No card may
    // be created for it.
    answer("0", body, QStringLiteral("s-unknown"));
    EXPECT_EQ(fields(card), before);
    EXPECT_EQ(m_model.GetCachedCard(QStringLiteral("s-unknown")), nullptr);
    // Lets a test prove that nothing was announced without waiting a fixed time. It looks for any
    // MARKER heard so far, so the observer must be cleared between two uses or the second returns
    // at once.
    const auto settle = [this] {
        // Announcements go on the deferred road: a marker sent after them comes after them.
        m_model.AsyncNotifyObjectChange(QStringLiteral("MARKER"), QString(), nullptr);
        TV_TRY_ASSERT_TRUE(m_observer.Types().contains(QStringLiteral("MARKER")), TvTestTime::Scaled(5000));
    };
    settle();
    EXPECT_TRUE(m_observer.OfType(QStringLiteral("UPDATE_CARDINFO")).isEmpty());

    m_observer.Clear();
    answer("200", body, QStringLiteral("s-va"));
    // area was empty and is filled, mobile is covered, email keeps its old value because iscover
    // is 0, and qq stays empty because its entry is not hidden.
    EXPECT_EQ(fields(card), QStringList({"杭州", "13800001111", "old@example.com", ""}));
    TV_TRY_ASSERT_EQ(m_observer.OfType(QStringLiteral("UPDATE_CARDINFO")).size(), 1, TvTestTime::Scaled(5000));
    EXPECT_EQ(m_observer.OfType(QStringLiteral("UPDATE_CARDINFO")).first().object, card);

    // B's card is filled too but, not being shown, not announced.
    m_observer.Clear();
    answer("0", body, QStringLiteral("s-vb"));
    // Differs from A in the email: B's was empty, and iscover 0 protects only a filled field.
    EXPECT_EQ(fields(m_model.GetCachedCard(QStringLiteral("s-vb"))), QStringList({"杭州", "13800001111", "new@example.com", ""}));
    settle();
    EXPECT_TRUE(m_observer.OfType(QStringLiteral("UPDATE_CARDINFO")).isEmpty());
}

// A visitor whose chat, queue entry and visitor record each know part of
// where the visitor came from.
class CardsOriginTest : public CardsModelTest
{
protected:
    // The chats, the queue and the visitor records live in shared services, so they are emptied
    // here; otherwise a later test would find an origin it never seeded.
    void TearDown() override
    {
        ForgetChats(m_chatIds);
        DbUiService::GetInstance()->WaitVisitorInfoService()->ClearQueueList();
        DbUiService::GetInstance()->VisitorService()->Clear();
        CardsModelTest::TearDown();
    }
    // Puts a different value for the same field into each source, so a saved value tells where it
    // came from: chat-kw, queue-kw or visitor-kw. Some fields are known to one source only, such
    // as siteId to the chat and the country to the queue entry. The visitor record is returned for
    // building a watched visitor's row.
    UIVisitorInfo SeedOrigin(const QString& vid)
    {
        ChatSeed chat;
        chat.chatId = QStringLiteral("c-") + vid;
        chat.vid = vid;
        // The address holds an ampersand and an equals sign, so it comes back whole from the form
        // only if it was encoded.
        chat.otherInfos = {{QStringLiteral("chat_url"), QStringLiteral("http://shop.example/chat?a=1&b=2")},
                           {QStringLiteral("keyWord"), QStringLiteral("chat-kw")},
                           {QStringLiteral("visitor_location_city"), QStringLiteral("杭州")},
                           {QStringLiteral("siteId"), QStringLiteral("s1")}};
        StoreChat(chat);
        m_chatIds << chat.chatId;

        auto* waiting = new UIWaitVisitorInfo;
        waiting->UserId(vid);
        waiting->ChatUrl(QStringLiteral("http://queue.example/chat"));
        waiting->FirstUrl(QStringLiteral("http://queue.example/first"));
        waiting->KeyWord(QStringLiteral("queue-kw"));
        waiting->Visitor_location_country(QStringLiteral("中国"));
        DbUiService::GetInstance()->WaitVisitorInfoService()->AddQueueVisitor(waiting); // the store keeps it

        UIVisitorInfo visitor;
        visitor.Vid(vid);
        visitor.StaticId(QStringLiteral("s-") + vid);
        visitor.LastActiveUrl(QStringLiteral("http://visitor.example/last"));
        visitor.FirstActiveUrl(QStringLiteral("http://visitor.example/first"));
        visitor.KeyWord(QStringLiteral("visitor-kw"));
        visitor.SearchEngineName(QStringLiteral("baidu.com"));
        visitor.SpreadFlag(QStringLiteral("1"));
        visitor.Visitor_location_city(QStringLiteral("西湖"));
        DbUiService::GetInstance()->VisitorService()->AddVisitorInfo(visitor);
        return visitor;
    }

    QStringList m_chatIds;
};

// Each card model saves the origin of a card the service has not seen yet:
// the chat's attributes before the queue entry's before the visitor's. A
// watched visitor's row names no chat, so its queue entry comes first.
TEST_F(CardsOriginTest, ASaveSendsTheOriginOfACardTheServiceHasNotSeenYet)
{
    UIWSMonitorChatCardDataModel chats;
    UIWSMonitorVisitorCardDataModel visitors;
    chats.Init();
    visitors.Init();
    // One way to open a card per page: show performs the page's own selection and returns the card
    // from that page's model, and sent lists the form values expected afterwards.
    struct Case
    {
        const char* vid;
        E_TABTYPE page;
        std::function<MUICardInfoData*(const UIVisitorInfo&)> show;
        QMap<QString, QString> sent;
    };
    // The chat supplies chatURL, keyWord, the city and siteId; the queue entry fills in firstURL
    // and the country; only the visitor record knows searchHost and spreadFlag. Where several know
    // a field, the earlier source wins: the city is the chat's, not the visitor's 西湖.
    const QMap<QString, QString> fromChat = {
        {"chatURL", "http://shop.example/chat?a=1&b=2"},
        {"keyWord", "chat-kw"},
        {"firstURL", "http://queue.example/first"},
        {"searchHost", "baidu.com"},
        {"spreadFlag", "1"},
        {"visitor_location_city", "杭州"},
        {"visitor_location_country", "中国"},
        {"siteId", "s1"},
    };
    // The rows are declared outside the cases because the lambdas capture them by reference and
    // the signals carry their addresses; they have to live until the case's save is done.
    std::unique_ptr<MChatItemData> item;
    MMonitorChatData chatRow;
    MMonitorVisitorData visitorRow;
    const QList<Case> cases = {
        {"vo1", E_TAB_CHATLIST,
         [&](const UIVisitorInfo&) {
             item.reset(NewVisitorItem(QStringLiteral("vo1")));
             Select(item.get());
             return m_model.GetCachedCard(QStringLiteral("s-vo1"));
         },
         fromChat},
        {"vo2", E_TAB_MONITORCHAT,
         [&](const UIVisitorInfo&) {
             // The row names its chat, which is why this page gets the same values as the chat
             // list.
             chatRow.SetChatId(QStringLiteral("c-vo2"));
             chatRow.SetStaticId(QStringLiteral("s-vo2"));
             chatRow.SetUserId(QStringLiteral("vo2"));
             CommonSignalController::GetInstance()->S_OnClickMonitorChatItem(&chatRow);
             return chats.GetCachedCard(QStringLiteral("s-vo2"));
         },
         fromChat},
        {"vo3", E_TAB_MONITORVISITOR,
         [&](const UIVisitorInfo& visitor) {
             // A chat c-vo3 is seeded too, but this row does not name it. The keyword is therefore
             // the queue's, the city the visitor's, and siteId, which only the chat knows, is sent
             // empty.
             visitorRow.FillFromVisitorInfo(visitor);
             CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(&visitorRow);
             return visitors.GetCachedCard(QStringLiteral("s-vo3"));
         },
         {{"chatURL", "http://queue.example/chat"},
          {"keyWord", "queue-kw"},
          {"firstURL", "http://queue.example/first"},
          {"searchHost", "baidu.com"},
          {"spreadFlag", "1"},
          {"visitor_location_city", "西湖"},
          {"visitor_location_country", "中国"},
          {"siteId", ""}}},
    };
    for (const Case& c : cases) {
        const QString vid = QLatin1String(c.vid);
        SCOPED_TRACE(c.vid);
        // Seeded before the card is opened, so the sources are in place whenever the model reads
        // them.
        const UIVisitorInfo visitor = SeedOrigin(vid);
        MUICardInfoData* shown = c.show(visitor);
        ASSERT_TRUE(shown);
        MUICardInfoData edited(*shown);
        edited.SetInfoByKey(QStringLiteral("name"), QStringLiteral("王先生"));
        // Opening the card is not what is tested; clearing here leaves only the save in the
        // record.
        TvprotoTesting::ClearCommands();
        CommonSignalController::GetInstance()->S_OnSaveVisitorCardBtnClick(c.page, false, edited);
        ASSERT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 1);
        for (auto it = c.sent.begin(); it != c.sent.end(); ++it)
            EXPECT_EQ(SavedValue(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(SavedValue(QStringLiteral("visitorStaticId")), QStringLiteral("s-") + vid);
        EXPECT_EQ(SavedValue(QStringLiteral("name")), QStringLiteral("王先生"));
    }
}

// A card the service already holds keeps its origin as stored.
TEST_F(CardsOriginTest, ASaveLeavesTheOriginOfAStoredCardAlone)
{
    // Seeds a full origin for the very visitor of m_a, so there is something that could wrongly be
    // filled in below.
    SeedOrigin(QStringLiteral("va"));
    UICardInfo stored;
    // The card id marks it as one the service already holds; the cards in the test above had none.
    stored.Id(QStringLiteral("card-9"));
    stored.VisitorStaticId(QStringLiteral("s-va"));
    stored.ChatURL(QStringLiteral("http://stored.example/chat"));
    DbUiVisitorService* store = DbUiService::GetInstance()->VisitorService();
    // Put into the store before the selection, so that the model finds this card and does not
    // start a new one.
    store->UpdateVisitorCard(store->CreateCardInfo(&stored));

    Select(m_a.get());
    MUICardInfoData edited(*LastShown());
    edited.SetInfoByKey(QStringLiteral("mobile"), QStringLiteral("13800001111"));
    CommonSignalController::GetInstance()->S_OnSaveVisitorCardBtnClick(E_TAB_CHATLIST, false, edited);
    ASSERT_EQ(CommandsNamed(QStringLiteral("SaveVisitorInfo")).size(), 1);
    EXPECT_EQ(SavedValue(QStringLiteral("chatURL")), QStringLiteral("http://stored.example/chat"));
    // These fields were empty in the stored card and must go out empty, although the seeded
    // sources offer values such as chat-kw and s1.
    for (const char* key : {"keyWord", "firstURL", "searchHost", "visitor_location_city", "siteId"})
        EXPECT_EQ(SavedValue(QLatin1String(key)), QString()) << key;
    EXPECT_EQ(SavedValue(QStringLiteral("mobile")), QStringLiteral("13800001111"));
    // The chat id is not part of the kept origin: the stored card had none, and the save carries
    // the visitor's present chat.
    EXPECT_EQ(SavedValue(QStringLiteral("chatId")), QStringLiteral("c-va"));
}

} // namespace
