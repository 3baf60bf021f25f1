// The standard chat list: items opened from the contact tree by clicks and
// by its menu.

#include "ClientSingletons.h"
#include "ChatListsFixture.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "UIChatTreeModel.h"
#include "UIContactTreeModel.h"

#include <gtest/gtest.h>

using namespace ChatLists;
using ChatModels::kAgent;

namespace {

// Drives a UIChatTreeModel through the signals the contact tree sends and reads the outcome from
// the model's items and a recording observer. A test makes a contact node, emits a click or menu
// signal with it, then looks the item up by the node's key. The agent's id and the monitoring
// right set here decide how a supervised chat opens. Events pile up in the observer, so a test
// clears it before a step whose exact events it compares.
class ChatListsStandard : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, and gtest then skips the test body.
        ASSERT_TRUE(m_home.IsValid());
        ResetData();
        Grant({QStringLiteral("MonitorVisitorChat")});
        m_model.Init();
        m_model.SetUserId(kAgent);
        // Attached last, so nothing the model reports during Init or SetUserId is recorded.
        m_model.Attach(&m_observer);
    }
    void TearDown() override
    {
        // m_observer is declared after m_model and so is destroyed first; without this the model
        // would outlive an observer it still knows.
        m_model.Detach(&m_observer);
        // Leaves no right behind for the next test.
        Grant({});
    }

    // The key doubles as the user id of the item that opens, so a test can find it with
    // GetChatItemByUserId. Without a chatId the node stands for someone who has no chat yet.
    MContactItemData* Node(const QString& key, int type, const QString& chatId = QString())
    {
        auto* node = new MContactItemData;
        node->SetNodeInfo(key, key, QStringLiteral("s-") + key, chatId, QStringLiteral("名") + key, QString(),
                          QString(), type);
        node->SetValueByKey(QStringLiteral("ip"), QStringLiteral("10.1.1.1"));
        // The fixture owns the node from here on; callers get a plain pointer that stays good
        // until the fixture is destroyed.
        m_nodes.emplace_back(node);
        return node;
    }
    // The owner decides the outcome of a click: another agent's id gives a supervised chat, kAgent
    // gives an ordinary one. Without an ownerName the item is named after the owner's id.
    MContactItemData* MonitoredNode(const QString& vid, const QString& chatId, const QString& owner,
                                    const QString& ownerName = QString())
    {
        MContactItemData* node = Node(vid, E_UI_MODEL_MONITOR_CHAT_VISITOR, chatId);
        node->SetValueByKey(QStringLiteral("CustomerID"), owner);
        node->SetValueByKey(QStringLiteral("CustomerName"), ownerName);
        return node;
    }

    // Declared first and therefore destroyed last, after the model.
    TestSupport::ScopedHome m_home;
    UIChatTreeModel m_model;
    ChatModels::RecordingObserver m_observer;
    // Holding pointers keeps a node's address unchanged when the vector grows, so nodes already
    // sent through a signal stay valid.
    std::vector<std::unique_ptr<MContactItemData>> m_nodes;
};

TEST_F(ChatListsStandard, ClicksOpenTheRightKindOfItem)
{
    struct Case
    {
        int nodeType;
        bool doubleClick;
        int itemType;  // 0: nothing opens
        // Not looked at when itemType is 0.
        int state;
    };
    // A colleague opens on a double click and a visitor on a single one; the opposite click must
    // do nothing. The row order matters, as the check after the loop reads the sixth row by its
    // key.
    const Case cases[] = {
        {E_UI_MODEL_COLLEAGUE_CUSTOMER, false, 0, 0},
        {E_UI_MODEL_COLLEAGUE_CUSTOMER, true, 1, E_CHATITEM_CHAT},
        {E_UI_MODEL_MONITOR_CHAT_COLLEAGUE, true, 1, E_CHATITEM_CHAT},
        {E_UI_MODEL_QUEUE_VISITOR, false, 2, E_CHATITEM_VISITOR},
        {E_UI_MODEL_QUEUE_VISITOR, true, 0, 0},
        {E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR, false, 2, E_CHATITEM_VISITOR},
        {E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR, false, 2, E_CHATITEM_VISITOR},
        {E_UI_MODEL_COLLEAGUE_GROUP, false, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh key for each row, "n1" to "n8", so that no row finds an item opened by an
        // earlier one.
        const QString key = QStringLiteral("n%1").arg(++n);
        MContactItemData* node = Node(key, c.nodeType);
        m_observer.Clear();
        if (c.doubleClick)
            emit Bus()->S_OnContactDoubleClick(node);
        else
            emit Bus()->S_OnContactSingleClick(node);
        MChatItemData* item = m_model.GetChatItemByUserId(key);
        // A click that opens nothing must also be silent: neither an item nor an event.
        if (c.itemType == 0) {
            EXPECT_EQ(item, nullptr) << c.nodeType;
            EXPECT_TRUE(m_observer.heard.isEmpty()) << c.nodeType;
            continue;
        }
        ASSERT_NE(item, nullptr) << c.nodeType;
        EXPECT_EQ(item->GetItemType(), c.itemType);
        EXPECT_EQ(item->GetChatState(), c.state);
        // Compares the whole list, so a wrong order or an additional event fails too.
        EXPECT_EQ(m_observer.Types(), (QStringList{"ADD_CHATITEM", "SELECT_CHATITEM"}));
        EXPECT_EQ(m_model.GetCurrentChatItem(), item);
    }
    // Online and offline visitors carry their address; a queued one opens as is.
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("n6"))->GetValueByKey(QStringLiteral("ip")),
              QStringLiteral("10.1.1.1"));
}

TEST_F(ChatListsStandard, AClickOnAVisitorWithAnItemSelectsItAndKeepsItsChat)
{
    ChatModels::ChatSeed seed;
    seed.chatId = QStringLiteral("c1");
    seed.vid = QStringLiteral("v1");
    seed.visitorMsgCount = QStringLiteral("2");
    QScopedPointer<UIChatInfo> chat(ChatModels::MakeChat(seed));
    ChatModels::SetOtherSettings({{QStringLiteral("noShowVisitor"), QStringLiteral("1")}});
    emit Bus()->S_AddChat(*chat);
    // The item has to exist before the click; otherwise the click would open a new one and prove
    // nothing about keeping the chat.
    ASSERT_NE(m_model.GetChatItemByUserId(QStringLiteral("v1")), nullptr);

    m_observer.Clear();
    // Without the existing item this click would add one, as in the table of clicks above. Here a
    // lone SELECT_CHATITEM is expected.
    emit Bus()->S_OnContactSingleClick(Node(QStringLiteral("v1"), E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR));
    EXPECT_EQ(m_observer.Types(), QStringList{"SELECT_CHATITEM"});
    // The browsing visitor's node has no chat: the item keeps its own.
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v1"))->GetChatId(), QStringLiteral("c1"));
}

// An owner's name that turns the writing direction keeps it to itself, on one line.
TEST_F(ChatListsStandard, ASupervisedChatsOwnerNameKeepsItsDirectionToItself)
{
    emit Bus()->S_OnContactSingleClick(MonitoredNode(QStringLiteral("v4"), QStringLiteral("chat-0000060"),
                                                     QStringLiteral("colleague1"),
                                                     QStringLiteral("王\u202Etxt.exe\u2028b")));
    ASSERT_NE(m_model.GetChatItemByUserId(QStringLiteral("v4")), nullptr);
    // The name sits between U+2068 and U+2069, which confines the override U+202E to it, and the
    // line separator U+2028 has become a space. The closing "0060" is the end of "chat-0000060".
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v4"))->GetName(),
              QStringLiteral("监控室\u2068王\u202Etxt.exe b\u20690060"));
}

TEST_F(ChatListsStandard, SupervisedChatsOpenUnderTheOwnersNameOrTurnAVisitorItemIntoOne)
{
    emit Bus()->S_OnContactSingleClick(MonitoredNode(QStringLiteral("v1"), QStringLiteral("chat-0001234"),
                                                     QStringLiteral("colleague1")));
    MChatItemData* unnamed = m_model.GetChatItemByUserId(QStringLiteral("v1"));
    ASSERT_NE(unnamed, nullptr);
    // The name is the prefix, the owner and the last four characters of the chat id: "colleague1"
    // and "1234" run together as "colleague11234".
    EXPECT_EQ(unnamed->GetName(), QStringLiteral("监控室colleague11234"));
    EXPECT_EQ(unnamed->GetChatState(), E_CHATITEM_MONITOR);
    EXPECT_EQ(unnamed->GetItemType(), 4);

    emit Bus()->S_OnContactSingleClick(MonitoredNode(QStringLiteral("v2"), QStringLiteral("chat-0005678"),
                                                     QStringLiteral("colleague1"), QStringLiteral("小王")));
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v2"))->GetName(), QStringLiteral("监控室小王5678"));

    // The agent's own chat opens as a chat, an own invitation as one.
    emit Bus()->S_OnContactSingleClick(MonitoredNode(QStringLiteral("v3"), QStringLiteral("c3"), kAgent));
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v3"))->GetChatState(), E_CHATITEM_CHAT);

    // A visitor item without a chat becomes the supervised chat, unselected.
    emit Bus()->S_OnContactSingleClick(Node(QStringLiteral("v4"), E_UI_MODEL_QUEUE_VISITOR));
    m_observer.Clear();
    emit Bus()->S_OnContactSingleClick(MonitoredNode(QStringLiteral("v4"), QStringLiteral("c4"),
                                                     QStringLiteral("colleague1")));
    // Fatal because heard[0] is read next. The single event also shows that the item was changed
    // in place, neither added again nor selected.
    ASSERT_EQ(m_observer.Types(), QStringList{"MODIFY_CHATITEM"});
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("oldState")), QStringLiteral("1"));
    EXPECT_EQ(m_observer.heard[0].Val(QStringLiteral("newState")), QStringLiteral("6"));
    // The queue click had opened it as type 2.
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("v4"))->GetItemType(), 4);
}

TEST_F(ChatListsStandard, MonitorMenuOnAColleagueOpensEachOfItsChatsAndNeedsTheRight)
{
    UIContactTreeModel* tree = UIContactTreeModel::GetInstance();
    // The tree has to be listening before the chats are announced, since the colleague's node and
    // its children come from those signals.
    tree->Init();
    ChatModels::SetOtherSettings({{QStringLiteral("noShowVisitor"), QStringLiteral("1")}});
    for (const char* vid : {"w1", "w2"}) {
        ChatModels::ChatSeed seed;
        seed.chatId = QStringLiteral("c-") + QLatin1String(vid);
        seed.vid = QLatin1String(vid);
        seed.customerId = QStringLiteral("colleague9");
        QScopedPointer<UIChatInfo> chat(ChatModels::MakeChat(seed));
        emit Bus()->S_AddChat(*chat);
    }
    MContactItemData* colleague = tree->FindContactItem(QStringLiteral("colleague9"), E_UI_MODEL_MONITOR_CHAT_COLLEAGUE);
    ASSERT_NE(colleague, nullptr);
    // The counts of two further down rest on this.
    ASSERT_EQ(tree->GetChildItems(QStringLiteral("colleague9")).size(), 2);

    Grant({});
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("MonitorVisitorChat"), colleague);
    // Also shows that announcing the colleague's chats put nothing into this list by itself.
    EXPECT_TRUE(m_model.GetChatItemList().isEmpty());

    Grant({QStringLiteral("MonitorVisitorChat")});
    // Spelled in lower case on purpose of the check: the command must work without its capitals.
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("monitorvisitorchat"), colleague);
    EXPECT_EQ(m_model.GetChatItemList().size(), 2);
    // The observer was not cleared in this test, so two means one selection per opened chat and
    // none from the refused click.
    EXPECT_EQ(m_observer.OfType(QStringLiteral("SELECT_CHATITEM")).size(), 2);
    // The last one opened ends up current.
    EXPECT_EQ(m_model.GetCurrentChatItem(), m_model.GetChatItemList().last());

    // Gives the same type 1 item as a double click on a colleague.
    emit Bus()->S_OnCommonTreeMenuClick(QStringLiteral("InnerContactChat"),
                                        Node(QStringLiteral("colleague7"), E_UI_MODEL_COLLEAGUE_CUSTOMER));
    EXPECT_EQ(m_model.GetChatItemByUserId(QStringLiteral("colleague7"))->GetItemType(), 1);
}

} // namespace
