// The tool-bar, font, history/track relay and colleague-monitor models.

#include "ClientSingletons.h"
#include "PagesTestSupport.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MFontData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "UIChatHistoryModel.h"
#include "UICustomerMonitorModel.h"
#include "UIFontModel.h"
#include "UIToolBarModel.h"
#include "UIVisitorInfo.h"
#include "UIVisitorTrackHistoryModel.h"
#include "UIWSMonitorChatHistoryModel.h"
#include "UIWSMonitorChatTrackHistoryModel.h"
#include "UIWSMonitorVisitorTrackHistoryModel.h"
#include "UIWSToolBarModel.h"

#include <QFont>

#include <memory>

using PagesTest::Recorder;

namespace {

// The static id is derived from the visitor id, so v1 gets s-v1, and the visitor id also fills the
// fourth argument. The caller owns the item and must keep it alive while it emits signals with it.
std::unique_ptr<MChatItemData> MakeChatItem(const QString& vid, const QString& chatId, int state = 2, int itemType = 2)
{
    auto item = std::make_unique<MChatItemData>();
    item->SetBaseInfo(vid, QStringLiteral("s-") + vid, chatId, vid, itemType, ECHATITEMSTATE(state));
    return item;
}

// A row of a colleague's chat, with the same s- rule for the static id as the items above.
std::unique_ptr<MMonitorChatData> MonitoredChat(const QString& vid, const QString& chatId)
{
    auto row = std::make_unique<MMonitorChatData>();
    row->SetUserId(vid);
    row->SetChatId(chatId);
    row->SetStaticId(QStringLiteral("s-") + vid);
    row->SetInfoMap({{QStringLiteral("visitor_ip"), QStringLiteral("10.0.0.9")}});
    return row;
}

// Attaches a recorder to a model for the life of the object.
template <class Model>
struct Listening
{
    Listening()
    {
        // Init runs again for each listener on the same singleton. The exact lists of messages in
        // the tests would show it if that made a model answer one signal twice.
        UISingleton<Model>::GetInstance()->Init();
        UISingleton<Model>::GetInstance()->Attach(&recorder);
    }
    // Runs also when an ASSERT leaves the test early, so the singleton never keeps a pointer to a
    // recorder that is gone.
    ~Listening() { UISingleton<Model>::GetInstance()->Detach(&recorder); }
    Recorder recorder;
};

} // namespace

TEST(PagesToolBarModel, EverySelectionSendsAFreshCopyAndNoItemClearsIt)
{
    Listening<UIToolBarModel> bar;
    auto chat = MakeChatItem(QStringLiteral("v1"), QStringLiteral("c1"));
    chat->SetValueByKey(QStringLiteral("ip"), QStringLiteral("1.2.3.4"));

    // Two different signals report a selection, and the tool bar has to answer both in the same
    // way.
    emit Bus()->S_OnSelectedChatItemData(chat.get());
    emit Bus()->S_OnChatItemSelectChanged(nullptr, chat.get());
    // The recorder notes the message, a colon and the class of the object. A message without an
    // object is noted without the colon part.
    ASSERT_EQ(bar.recorder.heard, QStringList({"CURRENTCHATITEM:MChatItemData", "CURRENTCHATITEM:MChatItemData"}));
    auto* first = qobject_cast<MChatItemData*>(bar.recorder.objects[0]);
    auto* second = qobject_cast<MChatItemData*>(bar.recorder.objects[1]);
    // The tool bar must not hold the list's own item, nor hand out one copy for both selections.
    EXPECT_NE(first, chat.get());
    EXPECT_NE(first, second);
    EXPECT_EQ(second->GetChatId(), QStringLiteral("c1"));
    EXPECT_EQ(second->GetValueByKey(QStringLiteral("ip")), QStringLiteral("1.2.3.4"));

    // A later change of the list's item does not reach the copy.
    chat->SetChatId(QStringLiteral("changed"));
    EXPECT_EQ(UIToolBarModel::GetInstance()->GetCurrentChatItem()->GetChatId(), QStringLiteral("c1"));

    // A change to no item clears the tool bar and tells the panels so with a message that has no
    // object.
    emit Bus()->S_OnChatItemSelectChanged(chat.get(), nullptr);
    EXPECT_EQ(bar.recorder.heard.last(), QStringLiteral("CURRENTCHATITEM"));
    EXPECT_EQ(UIToolBarModel::GetInstance()->GetCurrentChatItem(), nullptr);
}

TEST(PagesToolBarModel, ClosingTheCurrentVisitorsRowClearsTheToolBar)
{
    Listening<UIToolBarModel> bar;
    auto chat = MakeChatItem(QStringLiteral("v2"), QStringLiteral("c2"));
    emit Bus()->S_OnSelectedChatItemData(chat.get());

    // Closing another visitor's row must leave the current item alone. The list at the end has no
    // entry for it, so the panels were not bothered either.
    emit Bus()->S_OnChatItemCloseClicked(QStringLiteral("someone-else"), QStringLiteral("cx"));
    EXPECT_NE(UIToolBarModel::GetInstance()->GetCurrentChatItem(), nullptr);
    emit Bus()->S_OnChatItemCloseClicked(QStringLiteral("v2"), QStringLiteral("c2"));
    EXPECT_EQ(UIToolBarModel::GetInstance()->GetCurrentChatItem(), nullptr);
    EXPECT_EQ(bar.recorder.heard, QStringList({"CURRENTCHATITEM:MChatItemData", "CURRENTCHATITEM"}));
}

TEST(PagesToolBarModel, MonitoredChatArrivesAsStateSixTypeFourAndLeavesWithItsChat)
{
    Listening<UIWSToolBarModel> bar;
    auto row = MonitoredChat(QStringLiteral("mv"), QStringLiteral("mc"));
    // A null row is dropped before it reaches the panels and does not clear anything.
    emit Bus()->S_OnClickMonitorChatItem(nullptr);
    EXPECT_TRUE(bar.recorder.heard.isEmpty());

    emit Bus()->S_OnClickMonitorChatItem(row.get());
    MChatItemData* item = UIWSToolBarModel::GetInstance()->GetCurrentChatItem();
    ASSERT_NE(item, nullptr);
    // The row is turned into an ordinary chat item. State and type are what set it apart from the
    // agent's own chats, which are made with 2 and 2 here.
    EXPECT_EQ(item->GetChatState(), E_CHATITEM_MONITOR);
    EXPECT_EQ(item->GetItemType(), 4);
    EXPECT_EQ(item->GetChatId(), QStringLiteral("mc"));

    // The first argument is compared with the chat id, not the visitor id: mv belongs to this
    // visitor and still removes nothing, while mc does.
    emit Bus()->S_DelChat(QStringLiteral("mv"), QString());
    EXPECT_NE(UIWSToolBarModel::GetInstance()->GetCurrentChatItem(), nullptr);
    emit Bus()->S_DelChat(QStringLiteral("mc"), QStringLiteral("colleague"));
    EXPECT_EQ(UIWSToolBarModel::GetInstance()->GetCurrentChatItem(), nullptr);
}

class PagesFontModel : public PagesTest::PagesFixture
{
};

TEST_F(PagesFontModel, InitFontSendsTheVisitorsFontFirstThenTheAgents)
{
    // Size, weight and colour differ between the two fonts, so records that were swapped or mixed
    // up would be noticed.
    QFont agent(QStringLiteral("Sans"), 14);
    agent.setBold(true);
    Personal()->SetUserFontStyle(agent);
    Personal()->SetUserColor(QStringLiteral("#112233"));
    Personal()->SetVisitorFontStyle(QFont(QStringLiteral("Serif"), 11));
    Personal()->SetVisitorColor(QStringLiteral("#445566"));

    Listening<UIFontModel> model;
    UIFontModel::GetInstance()->InitFont();
    // Both records travel under the same message. Only the font type, 2 for the visitor and 1 for
    // the agent, lets a receiver tell them apart.
    ASSERT_EQ(model.recorder.heard, QStringList({"INITFONT:MFontData", "INITFONT:MFontData"}));
    auto* visitor = qobject_cast<MFontData*>(model.recorder.objects[0]);
    auto* own = qobject_cast<MFontData*>(model.recorder.objects[1]);
    EXPECT_EQ(visitor->GetFontType(), 2);
    EXPECT_EQ(visitor->GetFont().pointSize(), 11);
    EXPECT_EQ(visitor->GetColor().name(), QStringLiteral("#445566"));
    EXPECT_EQ(own->GetFontType(), 1);
    EXPECT_EQ(own->GetFont().pointSize(), 14);
    EXPECT_TRUE(own->GetFont().bold());
    EXPECT_EQ(own->GetColor().name(), QStringLiteral("#112233"));
}

TEST(PagesRelayModels, ASelectedChatReachesHistoryThenTrackAndNoItemReachesNeither)
{
    QStringList order;
    // Writes to one list shared by both recorders. Two separate lists could show that each model
    // spoke, but not which one spoke first.
    struct Named : Recorder
    {
        Named(QString n, QStringList* o) : name(std::move(n)), order(o) {}
        void UpdateObject(QString type, QObject* info) override
        {
            // The base still has to record the object, as the test reads it from there at the end.
            Recorder::UpdateObject(type, info);
            order->append(name + QLatin1Char(':') + type);
        }
        QString name;
        QStringList* order;
    };
    UIChatHistoryModel::GetInstance()->Init();
    UIVisitorTrackHistoryModel::GetInstance()->Init();
    Named history(QStringLiteral("history"), &order);
    Named track(QStringLiteral("track"), &order);
    UIChatHistoryModel::GetInstance()->Attach(&history);
    UIVisitorTrackHistoryModel::GetInstance()->Attach(&track);

    auto chat = MakeChatItem(QStringLiteral("v3"), QStringLiteral("c3"));
    emit Bus()->S_OnChatItemSelectChanged(nullptr, chat.get());
    // Neither signal carries a newly selected item, so both models stay silent and the list keeps
    // its two entries.
    emit Bus()->S_OnChatItemSelectChanged(chat.get(), nullptr);
    emit Bus()->S_OnSelectedChatItemData(nullptr);
    EXPECT_EQ(order, QStringList({"history:SELECT_CHATITEM", "track:SELECT_CHATITEM"}));
    // This model passes on the list's own item and not a copy, unlike the tool bar. The item must
    // therefore outlive its use by the page.
    EXPECT_EQ(history.objects.value(0), chat.get());

    // Both recorders are local objects, so they have to leave the models before the test returns.
    UIChatHistoryModel::GetInstance()->Detach(&history);
    UIVisitorTrackHistoryModel::GetInstance()->Detach(&track);
}

TEST(PagesRelayModels, MonitoredRowsReachTheirPagesAndANullRowOnlyTheHistory)
{
    Listening<UIWSMonitorChatHistoryModel> history;
    Listening<UIWSMonitorChatTrackHistoryModel> chatTrack;
    Listening<UIWSMonitorVisitorTrackHistoryModel> visitorTrack;

    auto row = MonitoredChat(QStringLiteral("mv4"), QStringLiteral("mc4"));
    emit Bus()->S_OnClickMonitorChatItem(row.get());
    // The two models differ here: the chat history passes the null row on, which gives the entry
    // without a class, while the chat's track page hears nothing.
    emit Bus()->S_OnClickMonitorChatItem(nullptr);
    EXPECT_EQ(history.recorder.heard,
              QStringList({"SELECT_MONITORCHAT_ITEM:MMonitorChatData", "SELECT_MONITORCHAT_ITEM"}));
    EXPECT_EQ(chatTrack.recorder.heard, QStringList({"SELECT_WSMONITORCHAT_CHATITEM:MMonitorChatData"}));

    MMonitorVisitorData visitor;
    emit Bus()->S_OnClickMonitorVisitorItem(&visitor);
    // A null visitor is dropped, so only the first click is heard.
    emit Bus()->S_OnClickMonitorVisitorItem(nullptr);
    EXPECT_EQ(visitorTrack.recorder.heard, QStringList({"SELECT_WSMONITORVISITOR_CHATITEM:MMonitorVisitorData"}));
    // Still the two entries from above: clicks on visitors do not reach the chat history.
    EXPECT_EQ(history.recorder.heard.size(), 2);
}

TEST(PagesCustomerMonitorModel, InitDataTellsEachAttachedPanelEveryTime)
{
    UICustomerMonitorModel* model = UICustomerMonitorModel::GetInstance();
    // Called with no panel attached. The message is not kept for later, so the panel hears only
    // the two calls made while it is attached.
    model->InitData();
    Recorder panel;
    model->Attach(&panel);
    model->InitData();
    model->InitData();
    model->Detach(&panel);
    EXPECT_EQ(panel.heard, QStringList({"INIT_DATA", "INIT_DATA"}));
}
