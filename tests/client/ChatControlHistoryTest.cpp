// The history controller's local record and record requests, and the robot
// controller's forwards.
#include "ChatControlTestSupport.h"

#include "AIControl.h"
#include "CommonSignalController.h"
#include "MChatItemData.h"

#include "Im_Message.h"

#include <QDateTime>

namespace {

using ChatControlTest::ControlFixture;

// The tests drive the real controllers and read back what they leave behind: the records kept for
// a chat, and the commands that reached the protocol library, in sending order.
class ChatControlHistory : public ControlFixture
{
protected:
    // The body goes under a key chosen by the caller, because each message type carries it in a
    // different field: msg for text, fileName for a file, screenShotPic for a screenshot. Chat c1
    // and sender v1 are fixed, so all the records land in one chat.
    static Im_Message Message(const char* type, const char* colleague, const char* bodyKey, const char* body)
    {
        Im_Message message;
        message.SetValueByKey(QStringLiteral("type"), QLatin1String(type));
        message.SetValueByKey(QStringLiteral("chatId"), QStringLiteral("c1"));
        message.SetValueByKey(QStringLiteral("fromUserId"), QStringLiteral("v1"));
        message.SetValueByKey(QStringLiteral("colleagueMessage"), QLatin1String(colleague));
        message.SetValueByKey(QLatin1String(bodyKey), QString::fromUtf8(body));
        // A server time that must not become the record's time.
        message.SetValueByKey(QStringLiteral("time"), QStringLiteral("2001-01-01 00:00:00"));
        return message;
    }
};

// Each row goes through the same controller, and the kept bodies must equal the expected ones in
// order: 你好, a.pdf, shot.png. Comparing whole lists also catches a record stored twice. A
// colleague flag of 1 and an empty flag are both refused, so only an explicit 0 counts as the
// visitor's own message.
TEST_F(ChatControlHistory, StoresOnlyTheVisitorsTextFileAndScreenshotMessages)
{
    const struct
    {
        const char* type;
        const char* colleague;
        const char* bodyKey;
        const char* body;
        bool stored;
    } cases[] = {
        {"message", "0", "msg", "你好", true},
        {"file", "0", "fileName", "a.pdf", true},
        {"screenShots", "0", "screenShotPic", "shot.png", true},
        {"message", "1", "msg", "同事的话", false},
        {"message", "", "msg", "无标记", false},
        {"composing", "0", "msg", "输入中", false},
        {"close", "0", "msg", "", false},
    };
    HistoryMessageController* history = UISingleton<HistoryMessageController>::GetInstance();
    // Taken before the first message is stored, so a record that copied the 2001 time from its
    // message would fall below this bound.
    const QDateTime before = QDateTime::currentDateTime();
    QStringList expected;
    for (const auto& c : cases) {
        history->StoreReceivedMessage(Message(c.type, c.colleague, c.bodyKey, c.body));
        if (c.stored)
            expected << QString::fromUtf8(c.body);
    }
    QStringList bodies;
    for (UIHistoryInfo* record : History(QStringLiteral("c1"))) {
        bodies << record->Body();
        EXPECT_EQ(record->From(), QStringLiteral("v1"));
        EXPECT_GE(record->Time(), before); // stored at the client's own time
    }
    EXPECT_EQ(bodies, expected);
}

// Each request is caused by a row being announced on the bus, so the commands follow the order of
// the emits. The watched chat c1 asks at once, and the closed chats c3 and c4 ask whatever their
// new-chat flag says. The invitation c5 and the null row ask for nothing.
TEST_F(ChatControlHistory, AsksForRecordsOfWatchedAndEarlierChatsOnly)
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    MChatItemData watched;
    watched.SetBaseInfo(QStringLiteral("v1"), QString(), QStringLiteral("c1"), QString(), 4, E_CHATITEM_MONITOR);
    MChatItemData fresh;
    fresh.SetBaseInfo(QStringLiteral("v2"), QString(), QStringLiteral("c2"), QString(), 2, E_CHATITEM_CHAT);
    fresh.SetNewChat(true);
    // An ended chat gets a row only when the agent picks it from the recent
    // list: its new page shows its record, whether it began this session or before.
    MChatItemData closed;
    closed.SetBaseInfo(QStringLiteral("v3"), QString(), QStringLiteral("c3"), QString(), 2, E_CHATITEM_CLOSED);
    MChatItemData closedNew;
    closedNew.SetBaseInfo(QStringLiteral("v4"), QString(), QStringLiteral("c4"), QString(), 2, E_CHATITEM_CLOSED);
    closedNew.SetNewChat(true);
    MChatItemData invitation;
    invitation.SetBaseInfo(QStringLiteral("v5"), QString(), QStringLiteral("c5"), QString(), 2, E_CHATITEM_INVITE);

    emit bus->S_OnAddChatItemData(&watched);
    emit bus->S_OnAddChatItemData(&fresh);
    emit bus->S_OnAddChatItemData(&closed);
    emit bus->S_OnAddChatItemData(&closedNew);
    emit bus->S_OnAddChatItemData(&invitation);
    emit bus->S_OnAddChatItemData(nullptr);
    // The first emit of this row sent no request because the chat was still new. With the flag
    // cleared the same object does ask, which is why c2 comes last in the expected list although
    // it was added second.
    fresh.SetNewChat(false); // the same row added again later
    emit bus->S_OnAddChatItemData(&fresh);
    EXPECT_EQ(Commands(), QStringList({"GetCurrentChatRecord(chatId=c1)", "GetCurrentChatRecord(chatId=c3)",
                                       "GetCurrentChatRecord(chatId=c4)", "GetCurrentChatRecord(chatId=c2)"}));
}

// The four calls must give four commands in the same order with their arguments intact, including
// the non-Latin question and answer.
TEST_F(ChatControlHistory, RobotRequestsGoToTheProtocolLibraryUnchanged)
{
    AIControl* robot = AIControl::GetInstance();
    EXPECT_EQ(robot, AIControl::GetInstance());
    robot->GetAIChatSize();
    robot->AddRobotQuestion(QStringLiteral("退货？"), QStringLiteral("七天"));
    robot->AddRobotError(QStringLiteral("c1"), QStringLiteral("0"));
    robot->DoSendRobotStopByChatID(QStringLiteral("c1"));
    EXPECT_EQ(Commands(), QStringList({"GetAIChatSize()", "AddRobotQuestion(question=退货？, answer=七天)",
                                       "AddRobotError(chatId=c1, flag=0)", "DoSendRobotStopByChatID(chatId=c1)"}));
}

} // namespace
