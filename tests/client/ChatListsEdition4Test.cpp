// The edition-4 chat lists: the current-chat list with the agent's chat-list
// settings, and the recent list with its cap.

#include "ClientSingletons.h"
#include "ChatListsFixture.h"

#include "CommonSignalController.h"
#include "DbUiChatRecordService.h"
#include "DbUiService.h"
#include "Im_Message.h"
#include "MChatItemData.h"
#include "MCompanyInfoData.h"
#include "MWSChatItemData.h"
#include "UICompanyInfoModel.h"
#include "UICompanyInfoWidgetPanel.h"
#include "UIWSChatTreeModel.h"
#include "ChatCloseWatch.h"
#include "UIWSRecentChatTreeModel.h"
#include "ObserverCommands.h"
#include "TvTestTime.h"
#include "UILaterTurns.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreePanel.h"
#include "UIWSRecentChatTreeItemData.h"
#include "UIWSRecentChatTreePanel.h"
#include "UIChatListHold.h"
#include "UIPointerHold.h"

#include <QDateTime>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace ChatLists;
using ChatModels::ChatSeed;
using ChatModels::kAgent;

namespace {

void SetChatSetting(const QMap<QString, QString>& values)
{
    CommInfo setting;
    setting.AddCommInfo(values);
    DbUiService::GetInstance()->PersonalConfigService()->SetChatSetting(setting);
}

// What a row shows: each of its widgets' sheet, whether it is hidden, and a
// label's text and tip.
QStringList RowLook(const QWidget* row)
{
    QStringList look{row->styleSheet()};
    for (const QWidget* widget : row->findChildren<QWidget*>()) {
        QString line = widget->objectName() + QLatin1Char('|') + widget->styleSheet() + QLatin1Char('|')
                       + (widget->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
        if (const auto* label = qobject_cast<const QLabel*>(widget))
            line += QLatin1Char('|') + label->text() + QLatin1Char('|') + label->toolTip();
        look << line;
    }
    // What a row draws itself.
    if (const auto* chatRow = qobject_cast<const UIWSChatRowBase*>(row))
        look << QStringLiteral("drawn|%1|%2|%3|%4|%5")
                    .arg(chatRow->ShownName(), chatRow->ShownTime(), chatRow->ShownPicture(),
                         chatRow->ShownDevicePicture(), chatRow->ShowsNoReply() ? QStringLiteral("no reply") : QString());
    if (const auto* openRow = qobject_cast<const UIWSChatTreeItemData*>(row))
        look << QStringLiteral("open|%1|%2").arg(openRow->ShownMessage(), openRow->ShownUnread());
    look.sort();
    return look;
}

bool NoLaterTurnsLeft()
{
    return TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; });
}

class ChatListsEdition4 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        ResetData();
        m_current.Init();
        m_current.SetUserId(kAgent);
        m_current.Attach(&m_observer);
    }
    void TearDown() override
    {
        m_current.Detach(&m_observer);
        ChatModels::ForgetChats(m_chatIds);
    }

    // An own chat; one with messages counts as having a record.
    ChatSeed Seed(const QString& n, bool spoken = true)
    {
        ChatSeed seed;
        seed.chatId = QStringLiteral("c") + n;
        seed.vid = QStringLiteral("v") + n;
        seed.visitorMsgCount = spoken ? QStringLiteral("1") : QStringLiteral("0");
        return seed;
    }
    void AddChat(const ChatSeed& seed)
    {
        ChatModels::StoreChat(seed);
        m_chatIds.append(seed.chatId);
        QScopedPointer<UIChatInfo> chat(ChatModels::MakeChat(seed));
        emit Bus()->S_AddChat(*chat);
    }
    void Close(const QString& userId)
    {
        emit Bus()->S_CloseChat(m_current.GetChatItemByUserId(userId));
    }
    QStringList UserIds(const UIBaseChatTreeModel& model) const
    {
        QStringList ids;
        for (MChatItemData* item : model.GetChatItemList())
            ids.append(item->GetUserId());
        return ids;
    }

    TestSupport::ScopedHome m_home;
    UIWSChatTreeModel m_current;
    ChatModels::RecordingObserver m_observer;
    QStringList m_chatIds;
};

TEST_F(ChatListsEdition4, ChatListSettingsAreAnnouncedWhenTheyChange)
{
    // The agent's default record: large pictures, creation order, ended chats
    // stay; only the chat end, empty until now, is announced.
    m_current.UpdateChatSetting();
    EXPECT_EQ(m_observer.Types(), QStringList{"CHAT_SETTING_CHATEND_CHANGED"});
    EXPECT_TRUE(m_current.IsPicture());
    EXPECT_EQ(m_current.GetSort(), 1);
    EXPECT_EQ(m_current.GetChatEnd(), QStringLiteral("1"));
    EXPECT_FALSE(m_current.IsOnlyShowSpeakVisitor());

    struct Case
    {
        const char* picture;
        const char* sort;
        const char* chatEnd;
        int expectedSort;
        QStringList heard;
    };
    const QList<Case> cases = {
        {"0", "2", "2", 2,
         {"CHAT_SETTING_PICTURE_CHANGED", "CHAT_SETTING_SORT_CHANGED", "CHAT_SETTING_CHATEND_CHANGED"}},
        {"0", "2", "2", 2, {}},
        {"1", "3", "1", 3,
         {"CHAT_SETTING_PICTURE_CHANGED", "CHAT_SETTING_SORT_CHANGED", "CHAT_SETTING_CHATEND_CHANGED"}},
        {"1", "9", "x", 1, {"CHAT_SETTING_SORT_CHANGED"}},
        {"1", "", "1", 1, {"CHAT_SETTING_CHATEND_CHANGED"}},
    };
    for (const Case& c : cases) {
        SetChatSetting({{"picture", c.picture}, {"sort", c.sort}, {"chatend", c.chatEnd}});
        m_observer.Clear();
        emit Bus()->S_ChatSettingChanged();
        EXPECT_EQ(m_observer.Types(), c.heard) << c.picture << c.sort << c.chatEnd;
        EXPECT_EQ(m_current.GetSort(), c.expectedSort);
        EXPECT_EQ(m_current.IsPicture(), QByteArray(c.picture) == "1");
        EXPECT_EQ(m_current.GetChatEnd(), QLatin1String(c.chatEnd));
    }
}

TEST_F(ChatListsEdition4, EndedChatsStayMarkedOrLeaveByTheChatEndSetting)
{
    SetChatSetting({{"chatend", "1"}});
    m_current.UpdateChatSetting();
    for (const char* n : {"1", "2", "3"})
        AddChat(Seed(QLatin1String(n)));
    ASSERT_EQ(UserIds(m_current), (QStringList{"v1", "v2", "v3"}));

    // "1": closing marks the chat ended, once.
    m_observer.Clear();
    Close(QStringLiteral("v1"));
    Close(QStringLiteral("v1"));
    ASSERT_EQ(m_observer.Types(), QStringList{"UPDATE_CHAT"});
    const ChatModels::Heard ended = m_observer.heard[0];
    EXPECT_EQ(ended.Val(QStringLiteral("UIWSCHATTREEMODEL_CMD")), QStringLiteral("VisitorChatStateChange"));
    EXPECT_EQ(ended.Val(QStringLiteral("oldState")), QStringLiteral("2"));
    EXPECT_EQ(ended.Val(QStringLiteral("newState")), QStringLiteral("5"));
    EXPECT_EQ(ended.chatState, E_CHATITEM_CLOSED);

    // Changing to "2" takes every ended chat out at once.
    SetChatSetting({{"chatend", "2"}});
    m_observer.Clear();
    emit Bus()->S_ChatSettingChanged();
    EXPECT_EQ(m_observer.Types(), (QStringList{"CHAT_SETTING_CHATEND_CHANGED", "REMOVE_CHATITEM"}));
    EXPECT_EQ(UserIds(m_current), (QStringList{"v2", "v3"}));

    // "2": closing the current chat removes it and selects the first left.
    emit Bus()->S_OnChatItemSelectChanged(nullptr, m_current.GetChatItemByUserId(QStringLiteral("v3")));
    m_observer.Clear();
    Close(QStringLiteral("v3"));
    EXPECT_EQ(m_observer.Types(), (QStringList{"REMOVE_CHATITEM", "SELECT_CHATITEM"}));
    EXPECT_EQ(m_current.GetCurrentChatItem(), m_current.GetChatItemByUserId(QStringLiteral("v2")));
}

TEST_F(ChatListsEdition4, OnlyVisitorsWhoSpokeAreShownWhileTheSettingIsOn)
{
    AddChat(Seed(QStringLiteral("1"), false));
    AddChat(Seed(QStringLiteral("2"), true));
    ASSERT_EQ(UserIds(m_current), (QStringList{"v1", "v2"}));
    SettleDeferred(m_current, m_observer);

    // On: the silent visitor's chat leaves the list and is held back.
    ChatModels::SetOtherSettings({{QStringLiteral("OnlyShowSpeakVisitor"), QStringLiteral("1")}});
    m_observer.Clear();
    emit Bus()->S_OtherSettingChanged();
    EXPECT_EQ(m_observer.Types(), QStringList{"REMOVE_CHATITEM"});
    EXPECT_EQ(m_observer.heard[0].value, QStringLiteral("v1"));
    EXPECT_EQ(m_current.GetHeldBackChatIds(), QStringList{"c1"});
    EXPECT_TRUE(m_current.IsOnlyShowSpeakVisitor());

    // A new silent chat is held back too.
    AddChat(Seed(QStringLiteral("3"), false));
    EXPECT_EQ(m_current.GetHeldBackChatIds(), (QStringList{"c1", "c3"}));
    EXPECT_EQ(UserIds(m_current), QStringList{"v2"});

    // Off: both come back, each announced and blinking.
    ChatModels::SetOtherSettings({{QStringLiteral("OnlyShowSpeakVisitor"), QStringLiteral("0")}});
    m_observer.Clear();
    emit Bus()->S_OtherSettingChanged();
    EXPECT_EQ(m_observer.Types(), (QStringList{"ADD_CHAT", "ADD_CHAT"}));
    EXPECT_TRUE(m_current.GetHeldBackChatIds().isEmpty());
    EXPECT_EQ(UserIds(m_current), (QStringList{"v2", "v1", "v3"}));
    SettleDeferred(m_current, m_observer);
    EXPECT_EQ(m_observer.OfType(QStringLiteral("TWINKLE_CHATITEM")).size(), 2);
}

TEST_F(ChatListsEdition4, OnlyOwnStandingChatsEnterAndAnUpdateRefreshesTheItem)
{
    ChatSeed temp = Seed(QStringLiteral("1"));
    temp.temp = true;
    ChatSeed others = Seed(QStringLiteral("2"));
    others.customerId = QStringLiteral("colleague1");
    AddChat(temp);
    AddChat(others);
    EXPECT_TRUE(m_current.GetChatItemList().isEmpty());

    AddChat(Seed(QStringLiteral("3")));
    m_observer.Clear();
    QScopedPointer<UIChatInfo> same(ChatModels::MakeChat(Seed(QStringLiteral("3"))));
    emit Bus()->S_UpdateChat(*same);
    ASSERT_EQ(m_observer.Types(), QStringList{"UPDATE_CHAT"});
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("UIWSCHATTREEMODEL_CMD")), QStringLiteral("InfoChange"));
}

TEST_F(ChatListsEdition4, TheRecentListHoldsAtMostFiftyNewestFirst)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    ChatModels::RecordingObserver heard;
    recent.Attach(&heard);

    const int total = UIWSRecentChatTreeModel::kLimit + 3;
    for (int i = 1; i <= total; ++i)
        AddChat(Seed(QString::number(i)));
    const QStringList ids = UserIds(recent);
    EXPECT_EQ(ids.size(), UIWSRecentChatTreeModel::kLimit);
    EXPECT_EQ(ids.first(), QStringLiteral("v%1").arg(total));
    EXPECT_EQ(ids.last(), QStringLiteral("v4"));
    EXPECT_EQ(heard.OfType(QStringLiteral("REMOVE_CHATITEM")).size(), 3);
    // Room is made before each addition: the removal comes first.
    const QStringList types = heard.Types();
    EXPECT_EQ(types.indexOf(QStringLiteral("REMOVE_CHATITEM")),
              types.indexOf(QStringLiteral("ADD_CHAT"), 0) + UIWSRecentChatTreeModel::kLimit);

    // A chat already in the list is refreshed, not added again.
    heard.Clear();
    QScopedPointer<UIChatInfo> again(ChatModels::MakeChat(Seed(QString::number(total))));
    emit Bus()->S_AddChat(*again);
    EXPECT_TRUE(heard.OfType(QStringLiteral("ADD_CHAT")).isEmpty());
    EXPECT_EQ(UserIds(recent).size(), UIWSRecentChatTreeModel::kLimit);
    recent.Detach(&heard);
}

// The agent's earlier chats come in chat-id order, long after the chats
// open at login: each row takes its place by when its chat began, so the
// list reads newest first, whatever the order and the moment they came in.
TEST_F(ChatListsEdition4, EarlierChatsTakeTheirPlaceInTheRecentListByWhenTheyBegan)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    UIWSRecentChatTreePanel panel;
    recent.Attach(&panel);
    AddChat(Seed(QStringLiteral("open")));

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    constexpr qint64 kDay = 24 * 3600 * 1000;
    // Days ago, by chat id: the ids do not follow the days.
    const struct
    {
        const char* id;
        int daysAgo;
    } earlier[] = {{"p1", 10}, {"p2", 4}, {"p3", 14}, {"p4", 8}, {"p5", 1}};
    DbUiChatRecordService* records = DbUiService::GetInstance()->ChatRecordService();
    records->ClearChatRecordInfo();
    for (const auto& chat : earlier) {
        ChatSeed seed = Seed(QLatin1String(chat.id));
        seed.isNew = false;
        UIChatInfo* record = ChatModels::MakeChat(seed);
        record->CreateTime(QString::number(now - chat.daysAgo * kDay));
        records->AddChatRecordInfo(record);
    }
    emit Bus()->S_GetChatHistoryRecordFinished();

    EXPECT_EQ(panel.RowOrder().join(QLatin1Char(',')).toStdString(), "vopen,vp5,vp2,vp4,vp1,vp3");
    records->ClearChatRecordInfo();
    recent.Detach(&panel);
}

// A full recent list lets its oldest row go, but the chat may still be open:
// its page and robot state stay, and its visitor's lines still reach it.
TEST_F(ChatListsEdition4, TheRecentListsOldestRowGoesAloneWhenItsChatIsStillOpen)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    QSignalSpy removals(Bus(), &CommonSignalController::S_RemoveChatItem);

    const int total = UIWSRecentChatTreeModel::kLimit + 2;
    for (int i = 1; i <= total; ++i)
        AddChat(Seed(QString::number(i)));
    EXPECT_FALSE(UserIds(recent).contains(QStringLiteral("v1")));
    EXPECT_TRUE(UserIds(m_current).contains(QStringLiteral("v1")));
    EXPECT_EQ(removals.count(), 0);
}

// The company strip's model: silent before "INIT", which may come again with
// the same record, and the chat count as the agent's chats over all chats.
TEST_F(ChatListsEdition4, CompanyInformationIsAnnouncedOnInitAndCountsTheAgentsChatsOverAll)
{
    UICompanyInfoModel info;
    ChatModels::RecordingObserver heard;
    info.Attach(&heard);
    emit Bus()->S_GetCurrentChatEnd();
    EXPECT_TRUE(heard.heard.isEmpty());

    info.InitCompanyInfo();
    ASSERT_EQ(heard.Types(), QStringList{"INIT"});
    MCompanyInfoData* record = info.GetCompanyInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetChatCount(), QStringLiteral("0"));
    info.InitCompanyInfo();
    EXPECT_EQ(heard.Types(), QStringList({"INIT", "INIT"}));
    EXPECT_EQ(info.GetCompanyInfo(), record);

    for (int i = 1; i <= 3; ++i)
        AddChat(Seed(QString::number(i)));
    ChatSeed colleagues = Seed(QStringLiteral("9"));
    colleagues.customerId = QStringLiteral("8009");
    ChatModels::StoreChat(colleagues);
    m_chatIds.append(colleagues.chatId);
    heard.Clear();
    emit Bus()->S_GetCurrentChatEnd();
    DbUiConversationService* chats = DbUiService::GetInstance()->ConversationService();
    EXPECT_EQ(record->GetChatCount(),
              QStringLiteral("%1/%2").arg(chats->GetChatSize()).arg(chats->GetALLCacheChatSize()));
    EXPECT_EQ(chats->GetALLCacheChatSize(), 4);
    EXPECT_EQ(heard.Types(), QStringList{"UPDATE"});
    info.Detach(&heard);
}

// The company strip on its model: "TextLabel" until "INIT", then every label
// from the record at once on each "UPDATE"; other words change nothing, and
// outside texts show as they are, never as markup.
TEST_F(ChatListsEdition4, CompanyInformationPanelShowsTheRecordAsPlainText)
{
    UICompanyInfoWidgetPanel panel;
    const QStringList labels = {"m_lCompanyID", "m_lLoginName",         "m_lUserName",        "m_lTodayVisitorNumber",
                                "m_lCurrentVisitorCount", "m_lCurrentChatCount", "m_lQueueCount", "m_lversion"};
    auto shown = [&panel, &labels] {
        QStringList texts;
        for (const QString& name : labels)
            texts << panel.findChild<QLabel*>(name)->text();
        return texts;
    };
    UICompanyInfoModel info;
    info.Attach(&panel);
    emit Bus()->S_GetCurrentChatEnd();
    for (const QString& text : shown())
        EXPECT_EQ(text, QStringLiteral("TextLabel"));

    // Three chats of the agent's own among seven in the company.
    QList<UIChatInfo*> all;
    for (int i = 1; i <= 7; ++i) {
        ChatSeed seed = Seed(QString::number(i));
        if (i > 3)
            seed.customerId = QStringLiteral("8009");
        else
            ChatModels::StoreChat(seed);
        m_chatIds.append(seed.chatId);
        all.append(ChatModels::MakeChat(seed));
    }
    DbUiService::GetInstance()->ConversationService()->TempCacheChatList(all);
    qDeleteAll(all);
    info.InitCompanyInfo();
    emit Bus()->S_GetCurrentChatEnd();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("m_lCurrentChatCount"))->text(), QStringLiteral("3/7"));
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("m_lQueueCount"))->text(), QStringLiteral("0"));
    info.Detach(&panel);

    // Every label comes from the record, in plain text.
    MCompanyInfoData record;
    record.SetCompanyId(QStringLiteral("<i>1001</i>"));
    record.SetUserId(QStringLiteral("8001"));
    record.SetRealName(QStringLiteral("<b>林晓</b>&amp;"));
    record.SetViewCount(QStringLiteral("12"));
    record.SetVisitorCount(QStringLiteral("4"));
    record.SetChatCount(QStringLiteral("3/7"));
    record.SetQueueCount(QStringLiteral("2"));
    record.SetCurrentVersion(QStringLiteral("5.0.2"));
    const QStringList expected = {"<i>1001</i>", "8001", "<b>林晓</b>&amp;", "12", "4", "3/7", "2", "5.0.2"};
    panel.UpdateObject(QStringLiteral("UPDATE"), &record);
    EXPECT_EQ(shown(), expected);
    for (const QString& name : labels)
        EXPECT_EQ(panel.findChild<QLabel*>(name)->textFormat(), Qt::PlainText) << name.toStdString();

    MCompanyInfoData other;
    other.SetChatCount(QStringLiteral("9/9"));
    for (const char* word : {"CLEAR", "ADD_CHATITEM", "update"})
        panel.UpdateObject(QLatin1String(word), &other);
    panel.UpdateObject(QStringLiteral("INIT"), nullptr);
    EXPECT_EQ(shown(), expected);
}

// The panel on the model as the window attaches it: past the cap the model
// frees its oldest item, and no row may keep it (a click would hand it on).
TEST_F(ChatListsEdition4, TheRecentPanelDropsTheRowOfAChatTrimmedPastTheCap)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    UIWSRecentChatTreePanel panel;
    recent.Attach(&panel);

    const int total = 60;
    for (int i = 1; i <= total; ++i)
        AddChat(Seed(QString::number(i)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ASSERT_EQ(panel.count(), UIWSRecentChatTreeModel::kLimit);
    const QList<MChatItemData*> items = recent.GetChatItemList();
    QSignalSpy chosen(&panel, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged);
    for (int row = 0; row < panel.count(); ++row) {
        panel.R_ChatItemClicked(panel.item(row));
        auto* sent = chosen.last().at(1).value<MChatItemData*>();
        ASSERT_TRUE(items.contains(sent)) << "row " << row << " hands on an item the model no longer holds";
    }
    // The latest 50 chats, the latest activity on top (chats added within
    // the same millisecond keep the order they came in).
    QStringList latest;
    for (int i = total - UIWSRecentChatTreeModel::kLimit + 1; i <= total; ++i)
        latest << QStringLiteral("v%1").arg(i);
    QStringList shown = panel.RowOrder();
    for (int row = 1; row < shown.size(); ++row) {
        EXPECT_FALSE(panel.Row(shown.at(row))->GetActiveMoment().IsAfter(panel.Row(shown.at(row - 1))->GetActiveMoment()))
            << "row " << row;
    }
    shown.sort();
    latest.sort();
    EXPECT_EQ(shown, latest);
    EXPECT_FALSE(panel.RowOrder().contains(QStringLiteral("v10")));
    recent.Detach(&panel);
}

// Rows are made on later turns before the chats come; a chat takes one and
// it looks as a row made for it would. A chat re-created into such a row
// keeps its unread count: the filling reports nothing to the records.
TEST_F(ChatListsEdition4, ArrivingChatsTakeRowsMadeOnLaterTurns)
{
    UIWSChatTreePanel panel;
    m_current.Attach(&panel);
    const auto rowsMade = [&panel] {
        return panel.viewport()->findChildren<UIWSChatTreeItemData*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    ASSERT_TRUE(NoLaterTurnsLeft());
    const int made = rowsMade();

    AddChat(Seed(QStringLiteral("1")));
    AddChat(Seed(QStringLiteral("2")));
    EXPECT_EQ(rowsMade(), made) << "rows were made as the chats came";
    ASSERT_EQ(panel.RowOrder().size(), 2);

    MChatItemData* second = m_current.GetChatItemByUserId(QStringLiteral("v2"));
    ASSERT_NE(second, nullptr);
    UIWSChatTreeItemData fresh;
    fresh.SetChatItemData(second);
    auto* row = static_cast<UIWSChatTreeItemData*>(panel.Row(QStringLiteral("v2")));
    EXPECT_EQ(RowLook(row), RowLook(&fresh));

    row->AddUnreadMessage(QStringLiteral("one"));
    row->AddUnreadMessage(QStringLiteral("two"));
    panel.RefreshChatItem(second);
    ASSERT_NE(panel.Row(QStringLiteral("v2")), nullptr);
    EXPECT_EQ(panel.Row(QStringLiteral("v2"))->GetUnreadNumber(), 2);
    EXPECT_EQ(panel.Record(QStringLiteral("v2"))->GetUnreadMessageNumber(), 2);
    m_current.Detach(&panel);
}

// A row the recent list sets aside for the next chat shows nothing of the
// chat it held: it looks as a row made for the new chat would.
TEST_F(ChatListsEdition4, ARowTakenOverShowsNothingOfItsPreviousChat)
{
    UIWSRecentChatTreePanel panel;
    panel.show();
    AddChat(Seed(QStringLiteral("1")));
    AddChat(Seed(QStringLiteral("2")));
    MChatItemData* first = m_current.GetChatItemByUserId(QStringLiteral("v1"));
    MChatItemData* second = m_current.GetChatItemByUserId(QStringLiteral("v2"));
    ASSERT_TRUE(first && second);
    first->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
    first->SetValueByKey(QStringLiteral("visitorCount"), QStringLiteral("3"));
    panel.AddChatItem(first, true);
    auto* row = static_cast<UIWSRecentChatTreeItemData*>(panel.Row(QStringLiteral("v1")));
    ASSERT_NE(row, nullptr);
    row->SetNoReplyState(true);
    row->SetUnreadNumber(4);
    row->SetStateIconStyle(QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)"));
    row->UpdateMessageTime();

    panel.UpdateValue(ObserverCmd::RemoveChat, QStringLiteral("v1"));
    panel.AddChatItem(second, true);
    ASSERT_EQ(panel.Row(QStringLiteral("v2")), row) << "the row set aside was not taken over";
    UIWSRecentChatTreeItemData fresh;
    fresh.SetChatItemData(second);
    fresh.show();
    EXPECT_EQ(RowLook(row), RowLook(&fresh));
    EXPECT_EQ(row->GetId(), QStringLiteral("v2"));
    EXPECT_EQ(row->GetUnreadNumber(), 0);
    EXPECT_EQ(panel.RowOrder(), QStringList{QStringLiteral("v2")});
    EXPECT_EQ(panel.Record(QStringLiteral("v1")), nullptr);
}

// The recent list stays hidden until the agent picks its tab: its rows make
// their forms only when they first show. A row given its chat while hidden
// then looks as one given it while showing, pixel for pixel.
TEST_F(ChatListsEdition4, ARecentRowMadeShownLooksAsOneShownThroughout)
{
    const struct
    {
        const char* device;
        ECHATITEMSTATE state;
        bool noReply;
        bool colleague;
    } cases[] = {{"phone", E_CHATITEM_CHAT, true, false},
                 {"wx", E_CHATITEM_CLOSED, false, true},
                 {"", E_CHATITEM_CHAT, false, false}};
    AddChat(Seed(QStringLiteral("1")));
    MChatItemData* item = m_current.GetChatItemByUserId(QStringLiteral("v1"));
    ASSERT_NE(item, nullptr);
    item->SetName(QStringLiteral("回头客"));
    item->SetValueByKey(QStringLiteral("visitorCount"), QStringLiteral("2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + "/" + std::to_string(int(c.state)) + "/" + std::to_string(c.noReply));
        item->SetValueByKey(QStringLiteral("Device"), QString::fromLatin1(c.device));
        item->SetChatState(c.state);
        const auto give = [&](UIWSRecentChatTreeItemData& row) {
            row.SetChatItemData(item);
            row.SetNoReplyState(c.noReply);
            if (c.colleague)
                row.SetStateIconStyle(QStringLiteral("image: url(:/Resources/Image/a_colleague_busy_state.png)"));
            row.UpdateMessageTime();
        };
        UIWSRecentChatTreeItemData throughout;
        throughout.resize(258, 60);
        throughout.show();
        give(throughout);
        UIWSRecentChatTreeItemData later;
        later.resize(258, 60);
        give(later);
        EXPECT_TRUE(later.findChildren<QWidget*>().isEmpty()) << "a row never shown made its form";
        later.show();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(RowLook(&later), RowLook(&throughout));
        EXPECT_EQ(later.grab().toImage(), throughout.grab().toImage());
    }
}

// Chats come, move and change while the recent list is hidden; once shown
// its rows are in the order and look of a list shown all along. A row makes
// its form once it comes in sight.
TEST_F(ChatListsEdition4, TheHiddenRecentListShowsItsChatsAsOneShownAllAlong)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    UIWSRecentChatTreePanel seen;
    UIWSRecentChatTreePanel hidden;
    seen.resize(260, 400);
    hidden.resize(260, 150);
    for (UIWSRecentChatTreePanel* panel : {&seen, &hidden}) {
        panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Whether a pointer rests over the shown one is no matter here.
        panel->Hold()->Pointer()->SetBypass(true);
        recent.Attach(panel);
    }
    seen.show();
    AddChat(Seed(QStringLiteral("1")));
    AddChat(Seed(QStringLiteral("2")));
    // The rows made ahead as well as those made as the chats come.
    ASSERT_TRUE(NoLaterTurnsLeft());
    AddChat(Seed(QStringLiteral("3")));
    AddChat(Seed(QStringLiteral("4")));
    MChatItemData* second = nullptr;
    MChatItemData* third = nullptr;
    for (MChatItemData* item : recent.GetChatItemList()) {
        if (item->GetUserId() == QLatin1String("v2"))
            second = item;
        else if (item->GetUserId() == QLatin1String("v3"))
            third = item;
    }
    ASSERT_TRUE(second && third);
    third->SetName(QStringLiteral("新名字"));
    third->SetValueByKey(ObserverCmd::ChatTreeChangeKey, ObserverCmd::VisitorNameChange);
    for (UIWSRecentChatTreePanel* panel : {&seen, &hidden}) {
        panel->UpdateObject(ObserverCmd::UpdateMessageTime, second);
        panel->UpdateObject(ObserverCmd::ModifyChatItem, third);
        panel->Row(QStringLiteral("v4"))->SetNoReplyState(true);
    }
    // The latest activity on top (chats touched within one millisecond
    // keep the order they came in).
    const QStringList order = hidden.RowOrder();
    ASSERT_EQ(order.size(), 4);
    for (int row = 1; row < order.size(); ++row)
        EXPECT_FALSE(hidden.Row(order.at(row))->GetActiveMoment().IsAfter(hidden.Row(order.at(row - 1))->GetActiveMoment()));
    EXPECT_LT(order.indexOf(QStringLiteral("v2")), order.indexOf(QStringLiteral("v1")));
    for (const QString& userId : order)
        EXPECT_TRUE(hidden.Row(userId)->findChildren<QWidget*>().isEmpty()) << userId.toStdString();

    hidden.show();
    // The lists place their rows at their next layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(hidden.RowOrder(), order);
    EXPECT_FALSE(hidden.Row(order.first())->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(hidden.Row(order.last())->findChildren<QWidget*>().isEmpty()) << "a row below the fold made its form";
    hidden.scrollToBottom();
    QCoreApplication::processEvents();
    for (const QString& userId : order) {
        SCOPED_TRACE(userId.toStdString());
        QWidget* shown = hidden.Row(userId);
        QWidget* along = seen.Row(userId);
        EXPECT_EQ(RowLook(shown), RowLook(along));
        EXPECT_EQ(shown->size(), along->size());
        EXPECT_EQ(shown->grab().toImage(), along->grab().toImage());
    }

    QSignalSpy chosen(&hidden, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged);
    hidden.R_ChatItemClicked(hidden.item(0));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(1).value<MChatItemData*>()->GetUserId(), order.first());
    for (UIWSRecentChatTreePanel* panel : {&seen, &hidden})
        recent.Detach(panel);
}

// Both lists hear every selection, so the recent list may hold as current an
// item of the current-chat list; once that list deletes it, the recent list
// holds none rather than a dangling one.
TEST_F(ChatListsEdition4, TheRecentListForgetsACurrentChatTheOtherListDeleted)
{
    UIWSRecentChatTreeModel recent;
    recent.Init();
    recent.SetUserId(kAgent);
    SetChatSetting({{"chatend", "2"}});
    m_current.UpdateChatSetting();
    AddChat(Seed(QStringLiteral("1")));
    MChatItemData* item = m_current.GetChatItemByUserId(QStringLiteral("v1"));
    ASSERT_NE(item, nullptr);
    emit Bus()->S_OnChatItemSelectChanged(nullptr, item);
    ASSERT_EQ(recent.GetCurrentChatItem(), item);

    Close(QStringLiteral("v1")); // "2": the ended chat leaves the current-chat list
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_current.GetChatItemByUserId(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(recent.GetCurrentChatItem(), nullptr);
}

// The agent closes a chat from its row while a line of the visitor is on its
// way: the line comes before the service tells the end. The closed chat's row
// does not come back, neither with the line nor marked ended with the end;
// only a new chat of the visitor gives him a row again.
TEST_F(ChatListsEdition4, ALineOnItsWayAsTheAgentClosesTheChatBringsNoRowBack)
{
    SetChatSetting({{"chatend", "1"}});
    m_current.UpdateChatSetting();
    UIWSChatTreePanel panel;
    m_current.Attach(&panel);
    AddChat(Seed(QStringLiteral("1")));
    AddChat(Seed(QStringLiteral("2")));
    ASSERT_EQ(panel.RowOrder().size(), 2);

    panel.R_ChatItemCloseClicked(QStringLiteral("v1"), E_USER_VISITOR, E_CHATITEM_CHAT);
    // The conversation controller sends the close of the running chat.
    ChatCloseWatch::GetInstance()->CloseSent(QStringLiteral("c1"));
    ASSERT_EQ(panel.RowOrder(), QStringList{QStringLiteral("v2")});
    const Im_Message line =
        ChatModels::VisitorMessage(QStringLiteral("c1"), QStringLiteral("v1"), E_MSG_MESSAGE, QStringLiteral("还在吗"));
    emit Bus()->S_ReceiveMessage(line);
    emit Bus()->S_DelChat(QStringLiteral("c1"), QStringLiteral("v1"));
    EXPECT_EQ(panel.RowOrder(), QStringList{QStringLiteral("v2")}) << panel.RowOrder().join(',').toStdString();
    EXPECT_EQ(m_current.GetChatItemByUserId(QStringLiteral("v1")), nullptr);

    ChatSeed next = Seed(QStringLiteral("1"));
    next.chatId = QStringLiteral("c9");
    AddChat(next);
    ASSERT_NE(panel.Row(QStringLiteral("v1")), nullptr);
    EXPECT_EQ(panel.Row(QStringLiteral("v1"))->GetChatState(), E_CHATITEM_CHAT);
    m_current.Detach(&panel);
    ChatCloseWatch::GetInstance()->Reset();
}

} // namespace
