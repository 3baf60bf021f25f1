// The framework's fan-out of protocol and data events, read from what each
// receiver got, in the order it got it: the edition window (through the main
// controller), the bus, the protocol stand-in's commands and the corner
// notices.
#include "ClientSingletons.h"
#include "ChatControlTestSupport.h"

#include "CommonSignalController.h"
#include "GToviraFramework.h"
#include "IUINoticePresenter.h"
#include "ToviraMainWnd.h"
#include "UIMainController.h"
#include "VisitorController.h"

#include "CommInfo.h"
#include "DbUiColleagueService.h"
#include "DbUiOtherService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "Im_Message.h"
#include "LogHelper.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UISummarizeInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using ChatControlTest::ControlFixture;

// The object is looked up on each call, not held in a global, so nothing here creates the
// framework before a test needs it.
GToviraFramework* Framework()
{
    return UISingleton<GToviraFramework>::GetInstance();
}

// The settings belong to a shared service and outlast the call, so a caller that turns hiding on
// has to turn it off again. The hidden time is set to 0 in both directions; only the hidden flag
// follows the argument.
void SetNumbersHidden(bool on)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    config->MobileHiddenTime(QStringLiteral("0"));
    config->MobileHidden(on ? QStringLiteral("1") : QStringLiteral("0"));
}

// The slot is found by name at run time, so a misspelt name or a wrong argument type shows up here
// as a failed assertion that prints the slot. The direct connection runs the slot before this
// returns, while the temporaries behind the arguments are still alive. The assertion leaves only
// this helper; the calling test goes on.
template <typename... Args>
void Invoke(const char* slot, Args... args)
{
    ASSERT_TRUE(QMetaObject::invokeMethod(Framework(), slot, Qt::DirectConnection, args...)) << slot;
}

// What the receivers heard, in order. A protocol command is entered when the
// next receiver hears something, or when the log is read.
class RouteLog
{
public:
    void Clear()
    {
        m_entries.clear();
        m_commandsSeen = TvprotoTesting::Commands().size();
    }
    // Pending commands are entered first, since they were sent before this receiver heard
    // anything. For an ended upload this puts command:DoExecSendMsgCmd ahead of bus:S_SendFileMsg.
    void Add(const QString& entry)
    {
        TakeCommands();
        m_entries << entry;
    }
    // The last take picks up commands sent after the final receiver, or with no receiver at all,
    // as when the AI size timer only sends GetAIChatSize.
    QStringList Entries()
    {
        TakeCommands();
        return m_entries;
    }

private:
    // Only the part of the list beyond the seen count is new. With 2 seen and 3 sent, the entry at
    // index 2 is added and the count becomes 3, so a second call adds nothing. Only the command's
    // name is logged, not its arguments.
    void TakeCommands()
    {
        const QList<TvprotoTesting::Command> commands = TvprotoTesting::Commands();
        for (int i = m_commandsSeen; i < commands.size(); ++i)
            m_entries << QStringLiteral("command:") + commands.at(i).name;
        m_commandsSeen = commands.size();
    }

    QStringList m_entries;
    int m_commandsSeen = 0;
};

// The window, the notices and the bus recorder all write to this one log, which is what makes
// their relative order visible. It lives for the whole run, so the fixture clears it before each
// test.
RouteLog& Log()
{
    static RouteLog log;
    return log;
}

// The edition window as the main controller sees it.
class RecordingWindow : public ToviraMainWnd
{
public:
    // Each override leaves one entry with the operation's name and the arguments worth checking.
    // The strings in the route table are compared with these entries exactly, so a change of
    // format here must be made there too.
    void GetCompanyInfoEnd() override { Heard("GetCompanyInfoEnd"); }
    void BeforeQuit() override { Heard("BeforeQuit"); }
    void SetDisconnectState(bool disconnected) override { Heard("SetDisconnectState", disconnected ? "1" : "0"); }
    void GetMoreCountEnd(CommInfo* counts) override { Heard("GetMoreCountEnd", Value(counts, "visitor")); }
    void GetWaitQueueEnd() override { Heard("GetWaitQueueEnd"); }
    void ShowColleagueList() override { Heard("ShowColleagueList"); }
    void GetCurrentChatEnd() override { Heard("GetCurrentChatEnd"); }
    void GetVisitorColsEnd() override { Heard("GetVisitorColsEnd"); }
    // The routes expect no entry from this one. It is recorded all the same, so that a call
    // reaching the window would break the expected empty list.
    void GetCurrentChatRecordListResult(QString code, QString, QString) override
    {
        Heard("GetCurrentChatRecordListResult", code);
    }
    void AddMonitorVisitorList() override { Heard("AddMonitorVisitorList"); }
    void TransChatSent(QString id, QString, int) override { Heard("TransChatSent", id); }
    void ReceiveMessage(CommInfo* message) override { Heard("ReceiveMessage", Value(message, "chatId")); }
    void VMVisitorTempRemove(QStringList ids) override { Heard("VMVisitorTempRemove", ids.join(',')); }
    void VMVisitorRemove(QStringList ids) override { Heard("VMVisitorRemove", ids.join(',')); }
    // Only the number of answers is logged, so the entries themselves are never read and may even
    // be the same pointer twice.
    void GetRebotResultEnd(QList<CommInfo*> answers) override
    {
        Heard("GetRebotResultEnd", QString::number(answers.size()));
    }
    void OtherSettingChanged() override { Heard("OtherSettingChanged"); }
    void ReceiveChatCloseMsg(QString chatId, QString visitorId, QString closeType) override
    {
        Heard("ReceiveChatCloseMsg", chatId + ',' + visitorId + ',' + closeType);
    }
    // A missing chat is logged as an empty id before the comma, so the test fails on a readable
    // difference instead of a crash.
    void CreateTransferChat(UIChatInfo* chat, QString value) override
    {
        Heard("CreateTransferChat", (chat ? chat->ChatId() : QString()) + ',' + value);
    }
    void CreateTempChat(UIChatInfo* chat) override { Heard("CreateTempChat", chat ? chat->ChatId() : QString()); }
    // The new state is logged as its number, so the online state appears as 8002,1. The previous
    // state is left out of the entry.
    void CustomerPresenceChanged(QString agentId, EPRESENCESTATUS newState, EPRESENCESTATUS) override
    {
        Heard("CustomerPresenceChanged", agentId + ',' + QString::number(newState));
    }
    void AddWaitQueueInfo(UIWaitVisitorInfo* visitor) override
    {
        Heard("AddWaitQueueInfo", visitor ? visitor->ViewVid() : QString());
    }
    void RemoveWaitQueueInfoByVid(QString visitorId) override { Heard("RemoveWaitQueueInfoByVid", visitorId); }
    void GetVisitorInfoResult(QString userId, UICardInfo*) override { Heard("GetVisitorInfoResult", userId); }
    void AddVisitor(UIVisitorInfo* visitor) override { Heard("AddVisitor", visitor ? visitor->Vid() : QString()); }
    void SetVisitorStatus(QString visitorId, EVISITORSTATUS newStatus, EVISITORSTATUS) override
    {
        Heard("SetVisitorStatus", visitorId + ',' + QString::number(newStatus));
    }
    void GetAIChatSizeFinished(QString body) override { Heard("GetAIChatSizeFinished", body); }
    // The table expects this event on the bus only; the entry exists to expose a window call that
    // should not happen.
    void ReceiveAIMessage(QString, QString visitorId, QString, QString) override
    {
        Heard("ReceiveAIMessage", visitorId);
    }
    void Received_Im_AI_Robot_Message(QString chatId) override { Heard("Received_Im_AI_Robot_Message", chatId); }

private:
    // A null object and a missing argument look alike in the log: both give empty parentheses.
    static QString Value(const CommInfo* info, const char* key)
    {
        return info ? info->GetValueByKey(QLatin1String(key)) : QString();
    }
    // Both placeholders are filled in a single step, so a percent sign followed by a digit inside
    // an argument is not expanded again. Without arguments the entry still ends in an empty pair
    // of parentheses.
    static void Heard(const char* operation, const QString& args = QString())
    {
        Log().Add(QStringLiteral("window:%1(%2)").arg(QLatin1String(operation), args));
    }
};

// The corner notices of the view services.
class RecordingNotices : public IUINoticePresenter
{
public:
    // Only the text is logged; the routes check the wording of the notice and none of its other
    // arguments.
    void ShowNotifyToast(const QString&, const QString& text, const QString&, const QString&) override
    {
        Log().Add(QStringLiteral("notice:") + text);
    }
    void ShowMessageTip(const QString&, const QString& text) override { Log().Add(QStringLiteral("tip:") + text); }
    // A box is told apart from a toast by its prefix, and is logged by title, not by text. The
    // null result means that no box object is handed back to the caller.
    QObject* ShowNotifyMessageBox(const QString& title, const QString&, const QString&, const QString&,
                                  const QString&, bool) override
    {
        Log().Add(QStringLiteral("notice box:") + title);
        return nullptr;
    }
};

// Every signal of the bus, by name, as it is emitted.
class BusRecorder : public QObject
{
    Q_OBJECT
public:
    // The signals are found through the meta-object, so a signal added to the bus later is
    // recorded without any change here. Starting at the method offset leaves out those inherited
    // from the base class, such as destroyed.
    BusRecorder()
    {
        const QMetaObject& bus = CommonSignalController::staticMetaObject;
        // One slot without parameters can be connected to signals of any signature, because a slot
        // may take fewer arguments than the signal sends. It is looked up by its text, so renaming
        // the slot means changing this string as well.
        const QMetaMethod heard = staticMetaObject.method(staticMetaObject.indexOfSlot("Heard()"));
        for (int i = bus.methodOffset(); i < bus.methodCount(); ++i) {
            if (bus.method(i).methodType() == QMetaMethod::Signal)
                connect(Bus(), bus.method(i), this, heard);
        }
    }

public slots:
    // The sender's signal index is valid only while a signal is calling this slot, so the slot
    // must not be called directly. The index belongs to the sender's class, and since the bus is
    // the only sender it is resolved there.
    void Heard()
    {
        const QMetaMethod signal = Bus()->metaObject()->method(senderSignalIndex());
        Log().Add(QStringLiteral("bus:") + QString::fromLatin1(signal.name()));
    }
};

// The type message and the colleague flag 0 make this a message that the history keeps, which the
// storing test relies on when it expects one record for c1.
Im_Message RoutedVisitorMessage()
{
    Im_Message message;
    message.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
    message.SetValueByKey(QStringLiteral("chatId"), QStringLiteral("c1"));
    message.SetValueByKey(QStringLiteral("fromUserId"), QStringLiteral("v1"));
    message.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("0"));
    message.SetValueByKey(QStringLiteral("msg"), QStringLiteral("你好"));
    return message;
}

// The id c9 differs from the c1 passed as plain text in other routes, so an entry with c9 shows
// that it was read from the chat object.
UIChatInfo Chat()
{
    UIChatInfo chat;
    chat.ChatId(QStringLiteral("c9"));
    return chat;
}

UIVisitorInfo Visitor()
{
    UIVisitorInfo visitor;
    visitor.Vid(QStringLiteral("v9"));
    return visitor;
}

UIWaitVisitorInfo Queued()
{
    UIWaitVisitorInfo queued;
    queued.ViewVid(QStringLiteral("v8"));
    return queued;
}

// The visitor count is the one value the window logs from this object, giving GetMoreCountEnd(12).
CommInfo Counts()
{
    CommInfo counts;
    counts.SetValueByKey(QStringLiteral("visitor"), QStringLiteral("12"));
    return counts;
}

// Puts recorders in the places of the window, the notice presenter and a bus listener, so one call
// on the framework leaves its whole trail in the shared log.
class ChatControlRouting : public ControlFixture
{
protected:
    // The base set-up runs first, and the recorders are attached after it.
    void SetUp() override
    {
        ControlFixture::SetUp();
        m_window = std::make_unique<RecordingWindow>();
        UISingleton<UIMainController>::GetInstance()->ConnectEditionWnd(m_window.get(), nullptr);
        UISingleton<IUIController>::GetInstance()->SetNoticePresenter(&m_notices);
        m_bus = std::make_unique<BusRecorder>();
        // Clearing comes last, so that nothing heard or sent while the receivers were being
        // attached counts as part of a test.
        Log().Clear();
    }
    // The receivers go before the base tears down what they listen to. The presenter is unset
    // because it is a member of this fixture and ends with it, while the controller holding its
    // address is shared between tests.
    void TearDown() override
    {
        m_bus.reset();
        UISingleton<IUIController>::GetInstance()->SetNoticePresenter(nullptr);
        m_window.reset();
        ControlFixture::TearDown();
    }

    // Owned here; the main controller is given only the plain pointer.
    std::unique_ptr<RecordingWindow> m_window;
    RecordingNotices m_notices;
    std::unique_ptr<BusRecorder> m_bus;
};

// One row of the table: a slot call and the complete trail it must leave.
struct Route
{
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores. Several rows for one slot therefore add a suffix, such as _zero or _hidden.
    const char* name;
    // Runs inside the test body, after the set-up, so the framework is not touched while the table
    // is being built.
    std::function<void()> fire;
    // The full list in order. An empty list is a real expectation: nobody may hear anything.
    QStringList heard;
};

// The test framework finds this by argument lookup, so it has to stay in the same namespace as the
// type. A failing case is then shown by its name instead of as raw bytes.
void PrintTo(const Route& route, std::ostream* os)
{
    *os << route.name;
}

// The parameter interface is added separately because the routing fixture serves plain tests too.
// Each row gets its own set-up and tear-down, and with them a cleared log.
class ChatControlRoutes : public ChatControlRouting, public ::testing::WithParamInterface<Route>
{
};

// Whole lists are compared, so an extra, missing, repeated or swapped entry fails the row.
TEST_P(ChatControlRoutes, EachReceiverHearsTheEventOnceInTheFixedOrder)
{
    GetParam().fire();
    EXPECT_EQ(Log().Entries(), GetParam().heard);
}

// The rows pin the order between receivers: where both hear an event, the window comes before the
// bus. Some events go to only one of them, and such a row fails if the other begins to hear it.
INSTANTIATE_TEST_SUITE_P(
    Slots, ChatControlRoutes,
    ::testing::Values(
        Route{"R_UploadFileEnd",
              [] {
                  // The command has to be sent before the bus is told that the file message went
                  // out.
                  Invoke("R_UploadFileEnd", Q_ARG(QString, "file"), Q_ARG(EUSERTYPE, E_USER_VISITOR),
                         Q_ARG(QString, "a.pdf"), Q_ARG(QString, "c1"), Q_ARG(EMESSAGETYPE, E_MSG_FILE));
              },
              {"command:DoExecSendMsgCmd", "bus:S_SendFileMsg"}},
        Route{"R_NotifyPopMessage",
              [] {
                  // The title comes from the second object; the first is passed empty and adds
                  // nothing to the notice.
                  CommInfo ex;
                  ex.SetValueByKey(QStringLiteral("title"), QStringLiteral("公告"));
                  Invoke("R_NotifyPopMessage", Q_ARG(CommInfo, CommInfo()), Q_ARG(CommInfo, ex));
              },
              {"notice box:公告"}},
        Route{"R_CreateTempChat", [] { Invoke("R_CreateTempChat", Q_ARG(UIChatInfo, Chat())); },
              {"window:CreateTempChat(c9)", "bus:S_CreateTempChat"}},
        Route{"R_ReceiveChatCloseMsg",
              [] {
                  Invoke("R_ReceiveChatCloseMsg", Q_ARG(QString, "c1"), Q_ARG(QString, "v1"), Q_ARG(QString, "close"));
              },
              {"window:ReceiveChatCloseMsg(c1,v1,close)", "bus:S_ReceiveChatCloseMsg"}},
        Route{"R_CreateTransferChat",
              [] { Invoke("R_CreateTransferChat", Q_ARG(UIChatInfo, Chat()), Q_ARG(QString, "data")); },
              {"window:CreateTransferChat(c9,data)", "bus:S_CreateTransferChat"}},
        Route{"R_ShowColleagueList", [] { Invoke("R_ShowColleagueList"); },
              {"window:ShowColleagueList()", "bus:S_ShowColleagueList"}},
        Route{"R_SetCommonWordinfo", [] { Invoke("R_SetCommonWordinfo", Q_ARG(QString, "w1")); },
              {"bus:S_SetCommonWordinfo"}},
        Route{"R_GetCompanyInfoEnd", [] { Invoke("R_GetCompanyInfoEnd"); },
              {"window:GetCompanyInfoEnd()", "bus:S_GetCompanyInfoEnd"}},
        Route{"R_GetCurrentChatEnd", [] { Invoke("R_GetCurrentChatEnd"); },
              {"window:GetCurrentChatEnd()", "bus:S_GetCurrentChatEnd"}},
        Route{"R_ParseGetCurrentChatList", [] { Invoke("R_ParseGetCurrentChatList"); },
              {"window:GetCurrentChatEnd()"}},
        Route{"R_GetCurrentChatRecordFinished",
              [] {
                  Invoke("R_GetCurrentChatRecordFinished", Q_ARG(QString, "200"), Q_ARG(QString, "ok"),
                         Q_ARG(QString, "[]"), Q_ARG(QString, "c1"));
              },
              {"bus:S_GetCurrentChatRecordFinished"}},
        // The standard and merchants windows keep no use for the list's answer.
        Route{"R_GetCurrentChatRecordListResult",
              [] {
                  Invoke("R_GetCurrentChatRecordListResult", Q_ARG(QString, "200"), Q_ARG(QString, "ok"),
                         Q_ARG(QString, "{}"), Q_ARG(QString, "c1,c2"));
              },
              {}},
        Route{"R_GetLeaveWordEnd_zero", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "0")); }, {}},
        Route{"R_GetLeaveWordEnd_double_zero", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "00")); },
              {"notice:您有客人留言未查看！"}},
        Route{"R_GetLeaveWordEnd_empty", [] { Invoke("R_GetLeaveWordEnd", Q_ARG(QString, "")); },
              {"notice:您有客人留言未查看！"}},
        Route{"R_GetMoreCountEnd", [] { Invoke("R_GetMoreCountEnd", Q_ARG(CommInfo, Counts())); },
              {"window:GetMoreCountEnd(12)"}},
        Route{"R_GetRebotResultEnd",
              [] {
                  // The same local object is listed twice, which is enough to show that the whole
                  // list arrives: the window logs a size of 2.
                  CommInfo answer;
                  // The extra parentheses keep the preprocessor from splitting the list at its
                  // comma into two macro arguments.
                  Invoke("R_GetRebotResultEnd", Q_ARG(QList<CommInfo*>, (QList<CommInfo*>{&answer, &answer})));
              },
              {"window:GetRebotResultEnd(2)"}},
        Route{"R_GetVisitorColsEnd", [] { Invoke("R_GetVisitorColsEnd"); },
              {"window:GetVisitorColsEnd()", "bus:S_GetVisitorColsEnd"}},
        Route{"R_GetVisitorInfoResult",
              [] { Invoke("R_GetVisitorInfoResult", Q_ARG(QString, "v1"), Q_ARG(UICardInfo, UICardInfo())); },
              {"window:GetVisitorInfoResult(v1)", "bus:S_GetVisitorInfoResult"}},
        Route{"R_GetWaitQueueEnd", [] { Invoke("R_GetWaitQueueEnd"); },
              {"window:GetWaitQueueEnd()", "bus:S_GetWaitQueueEnd"}},
        Route{"R_AddWaitQueueInfo", [] { Invoke("R_AddWaitQueueInfo", Q_ARG(UIWaitVisitorInfo, Queued())); },
              {"window:AddWaitQueueInfo(v8)", "bus:S_AddWaitQueueInfo"}},
        Route{"R_RemoveWaitQueueInfoByVid", [] { Invoke("R_RemoveWaitQueueInfoByVid", Q_ARG(QString, "v2")); },
              {"window:RemoveWaitQueueInfoByVid(v2)", "bus:S_RemoveWaitQueueInfoByVid"}},
        Route{"R_CustomerPresenceChanged",
              [] {
                  Invoke("R_CustomerPresenceChanged", Q_ARG(QString, "8002"), Q_ARG(EPRESENCESTATUS, E_PRESENCE_ONLINE),
                         Q_ARG(EPRESENCESTATUS, E_PRESENCE_OFFLINE));
              },
              {"window:CustomerPresenceChanged(8002,1)", "bus:S_CustomerPresenceChanged"}},
        Route{"R_AddMonitorVisitorList", [] { Invoke("R_AddMonitorVisitorList"); },
              {"window:AddMonitorVisitorList()"}},
        Route{"R_SetVisitorStatus",
              [] {
                  // The new status comes before the old one; the window logs the new one as 2.
                  Invoke("R_SetVisitorStatus", Q_ARG(QString, "v1"), Q_ARG(EVISITORSTATUS, E_VISITOR_STATUS_CHAT),
                         Q_ARG(EVISITORSTATUS, E_VISITOR_STATUS_BROWSE));
              },
              {"window:SetVisitorStatus(v1,2)", "bus:S_SetVisitorStatus"}},
        Route{"R_VMVisitorRemove", [] { Invoke("R_VMVisitorRemove", Q_ARG(QStringList, (QStringList{"v1", "v2"}))); },
              {"window:VMVisitorRemove(v1,v2)", "bus:S_RemoveVMVisitorList"}},
        Route{"R_VMVisitorTempRemove", [] { Invoke("R_VMVisitorTempRemove", Q_ARG(QStringList, {"v1"})); },
              {"window:VMVisitorTempRemove(v1)", "bus:S_RemoveTempVMVisitorList"}},
        Route{"R_ReceiveMessage", [] { Invoke("R_ReceiveMessage", Q_ARG(Im_Message, RoutedVisitorMessage())); },
              {"window:ReceiveMessage(c1)", "bus:S_ReceiveMessage"}},
        Route{"R_GetAIChatSizeFinished_200",
              [] {
                  // With code 200 the body is passed on, so the window logs 3. The next row sends
                  // 201 and must leave the log empty.
                  Invoke("R_GetAIChatSizeFinished", Q_ARG(QString, "200"), Q_ARG(QString, "ok"), Q_ARG(QString, "3"));
              },
              {"window:GetAIChatSizeFinished(3)"}},
        Route{"R_GetAIChatSizeFinished_201",
              [] {
                  Invoke("R_GetAIChatSizeFinished", Q_ARG(QString, "201"), Q_ARG(QString, "no"), Q_ARG(QString, ""));
              },
              {}},
        Route{"R_NotifyLeaveMessage",
              [] { Invoke("R_NotifyLeaveMessage", Q_ARG(CommInfo, CommInfo()), Q_ARG(CommInfo, CommInfo())); },
              {"notice:您有客人留言未查看！"}},
        Route{"R_NotifyFreePhoneMessage",
              [] {
                  CommInfo ex;
                  // With hiding off the number appears in the notice exactly as it was left.
                  ex.SetValueByKey(QStringLiteral("phone"), QStringLiteral("010-1234"));
                  Invoke("R_NotifyFreePhoneMessage", Q_ARG(CommInfo, CommInfo()), Q_ARG(CommInfo, ex));
              },
              {"notice:您有一条留电(010-1234)未回复！"}},
        // A mobile number the visitor left is masked while the company hides them.
        Route{"R_NotifyFreePhoneMessage_hidden",
              [] {
                  // Hiding must be on before the event, since the notice text is made while the
                  // slot runs. The number 13912345678 keeps its first three and last four digits
                  // and becomes 139****5678.
                  SetNumbersHidden(true);
                  CommInfo ex;
                  ex.SetValueByKey(QStringLiteral("phone"), QStringLiteral("13912345678"));
                  Invoke("R_NotifyFreePhoneMessage", Q_ARG(CommInfo, CommInfo()), Q_ARG(CommInfo, ex));
                  // The setting is shared, so it is switched back here to keep it from masking
                  // numbers in later tests.
                  SetNumbersHidden(false);
              },
              {"notice:您有一条留电(139****5678)未回复！"}},
        Route{"R_OnGetAISizeTimer", [] { Invoke("R_OnGetAISizeTimer"); }, {"command:GetAIChatSize"}},
        // The windows take the robot's messages from the bus alone.
        Route{"R_ReceiveAIMessage",
              [] {
                  Invoke("R_ReceiveAIMessage", Q_ARG(QString, "v1"), Q_ARG(QString, "c1"), Q_ARG(QString, "body"));
              },
              {"bus:S_ReceiveAIMessage"}},
        Route{"R_Received_Im_AI_Robot_Message",
              [] { Invoke("R_Received_Im_AI_Robot_Message", Q_ARG(QString, "c1")); },
              {"window:Received_Im_AI_Robot_Message(c1)", "bus:S_Received_Im_AI_Robot_Message"}},
        Route{"R_AddChat", [] { Invoke("R_AddChat", Q_ARG(UIChatInfo, Chat())); }, {"bus:S_AddChat"}},
        Route{"R_UpdateChat", [] { Invoke("R_UpdateChat", Q_ARG(UIChatInfo, Chat())); }, {"bus:S_UpdateChat"}},
        Route{"R_DelChat", [] { Invoke("R_DelChat", Q_ARG(QString, "c1"), Q_ARG(QString, "v1")); },
              {"bus:S_DelChat"}},
        Route{"R_AddVisitor", [] { Invoke("R_AddVisitor", Q_ARG(UIVisitorInfo, Visitor())); },
              {"window:AddVisitor(v9)", "bus:S_AddVisitor"}},
        Route{"R_UpdateVisitor", [] { Invoke("R_UpdateVisitor", Q_ARG(UIVisitorInfo, Visitor())); },
              {"bus:S_UpdateVisitor"}},
        Route{"R_DelVisitor", [] { Invoke("R_DelVisitor", Q_ARG(QString, "v1")); }, {"bus:S_DelVisitor"}},
        Route{"R_OtherSettingChanged_not_edition_4", [] { Invoke("R_OtherSettingChanged"); },
              {"window:OtherSettingChanged()", "bus:S_OtherSettingChanged"}},
        Route{"R_MessageTipSettingChanged", [] { Invoke("R_MessageTipSettingChanged"); },
              {"bus:S_MessageTipSettingChanged"}},
        Route{"R_ChatSettingChanged", [] { Invoke("R_ChatSettingChanged"); }, {"bus:S_ChatSettingChanged"}}),
    [](const ::testing::TestParamInfo<Route>& info) { return std::string(info.param.name); });

// Whoever shows or announces a message may look it up in the history at once, so the record has to
// exist by then. Each receiver reads the store at the moment it is called, because a check after
// the event could not tell the order.
TEST_F(ChatControlRouting, AReceivedMessageIsStoredBeforeTheWindowOrTheBusHearsOfIt)
{
    // Starting at -1 separates a receiver that was never called from one that was called and found
    // 0 records.
    int storedWhenShown = -1;
    int storedWhenAnnounced = -1;
    // The connection ends with this object. It is declared after the counters that the lambda
    // writes to, so it is destroyed before them and no later signal can reach them.
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_ReceiveMessage, &guard,
                     [&](Im_Message) { storedWhenAnnounced = History(QStringLiteral("c1")).size(); });
    // The window records the store as it hears the message.
    class StoreReadingWindow : public RecordingWindow
    {
    public:
        explicit StoreReadingWindow(int* stored)
            : m_stored(stored)
        {
        }
        // Replaces the logging version: the number of records at this moment is what matters, not
        // the entry.
        void ReceiveMessage(CommInfo*) override { *m_stored = History(QStringLiteral("c1")).size(); }

    private:
        int* m_stored;
    };
    StoreReadingWindow window(&storedWhenShown);
    // From here the controller passes events to this window instead of the fixture's own, so the
    // fixture's log gets no window entry for the message.
    UISingleton<UIMainController>::GetInstance()->ConnectEditionWnd(&window, nullptr);
    Invoke("R_ReceiveMessage", Q_ARG(Im_Message, RoutedVisitorMessage()));
    // Exactly 1 is expected: 0 would mean the window was told too early, and 2 that the message
    // was stored twice.
    EXPECT_EQ(storedWhenShown, 1);
    EXPECT_EQ(storedWhenAnnounced, 1);
}

// The route table shows the command ahead of the signal but cannot show the history. This test
// takes both inside the signal handler, so sending and storing must both be finished by then.
TEST_F(ChatControlRouting, AnEndedUploadIsSentAndStoredBeforeTheBusHearsOfIt)
{
    QStringList commandsWhenAnnounced;
    int storedWhenAnnounced = -1;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_SendFileMsg, &guard, [&] {
        commandsWhenAnnounced = Commands();
        storedWhenAnnounced = History(QStringLiteral("c1")).size();
    });
    Invoke("R_UploadFileEnd", Q_ARG(QString, "screenShots"), Q_ARG(EUSERTYPE, E_USER_VISITOR),
           Q_ARG(QString, "shot.png"), Q_ARG(QString, "c1"), Q_ARG(EMESSAGETYPE, E_MSG_SCREENSHOTS));
    // The full argument list is compared here, unlike in the route table. The screenshot type
    // appears as 10 and the visitor user type as 2, while text and recorder id stay empty.
    EXPECT_EQ(commandsWhenAnnounced,
              QStringList{"DoExecSendMsgCmd(text=, fileName=shot.png, chatId=c1, msgType=10, userType=2, recorderId=)"});
    // A fatal check, because the lookup below gives a null pointer when the list is empty and the
    // next lines use it.
    ASSERT_EQ(storedWhenAnnounced, 1);
    UIHistoryInfo* record = History(QStringLiteral("c1")).value(0);
    // The sender is the agent 8001, although the upload names the visitor user type: the file goes
    // out from the agent's side.
    EXPECT_EQ(record->From(), QStringLiteral("8001"));
    EXPECT_EQ(record->Body(), QStringLiteral("shot.png"));
}

// Addresses are compared, not contents, so each notice must be announced with the very object from
// the list. The null sits between two real entries to show that it is skipped and does not end the
// loop.
TEST_F(ChatControlRouting, NoticesSkipNullEntriesAndKeepTheirOrder)
{
    QList<CommInfo*> shown;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_ShowNotice, &guard, [&](CommInfo* notice) { shown << notice; });
    CommInfo first;
    CommInfo second;
    Invoke("R_GetNoticeEnd", Q_ARG(QList<CommInfo*>, (QList<CommInfo*>{&first, nullptr, &second})));
    EXPECT_EQ(shown, (QList<CommInfo*>{&first, &second}));
}

// With the default settings the same event reaches both the window and the bus, as its row in the
// table shows. Here the refresh setting is 0 and only the bus entry disappears.
TEST_F(ChatControlRouting, AVisitorReachesTheWindowEvenWhenTheBusIsFiltered)
{
    CommInfo system;
    // The current configuration is copied first, so that only one key changes. If there is none
    // yet, the test starts from an empty object.
    if (const CommInfo* current = Data()->SystemConfigService()->SystemConfig())
        system = *current;
    system.SetValueByKey(QStringLiteral("monitorvisitor_refresh"), QStringLiteral("0"));
    // Written back before the event, because the framework has to find the changed value while it
    // handles the visitor.
    Data()->SystemConfigService()->SystemConfig(system);

    Invoke("R_AddVisitor", Q_ARG(UIVisitorInfo, Visitor()));
    EXPECT_EQ(Log().Entries(), QStringList{"window:AddVisitor(v9)"});
}

// Two different states are sent in turn, so a fixed value or a state that is set only once cannot
// pass.
TEST_F(ChatControlRouting, TheKeepAliveStateBecomesTheAgentsOwnPresence)
{
    // The keep-alive event carries a state but no id. The agent's id is therefore handed out
    // first, and both checks look up the presence under 8001.
    UISingleton<UIMainController>::GetInstance()->HandOutUserId();
    Invoke("R_Received_KeepAlive_State", Q_ARG(EPRESENCESTATUS, E_PRESENCE_BUSY));
    EXPECT_EQ(Data()->ColleagueService()->GetPresenceStatusByID(QStringLiteral("8001")), E_PRESENCE_BUSY);
    Invoke("R_Received_KeepAlive_State", Q_ARG(EPRESENCESTATUS, E_PRESENCE_LEAVE));
    EXPECT_EQ(Data()->ColleagueService()->GetPresenceStatusByID(QStringLiteral("8001")), E_PRESENCE_LEAVE);
}

// A listener that looks up the announced tag id must find it already in the store. The lookup is
// made inside the signal handler, with the id the signal itself carries.
TEST_F(ChatControlRouting, AnAnsweredTagIsInTheStoreBeforeTheBusHearsOfIt)
{
    UISummarizeInfo tag;
    tag.Id(QStringLiteral("u-7"));
    tag.Title(QStringLiteral("回访"));
    // Puts the tag in place under the local id u-7, which the answer below names together with the
    // server's id srv-7.
    UISingleton<VisitorController>::GetInstance()->AddSummaryTag(tag);
    DbUiOtherService* other = Data()->OtherService();
    // Stays false if the signal never comes, so a missing announcement fails the test as well.
    bool storedWhenAnnounced = false;
    QObject guard;
    QObject::connect(Bus(), &CommonSignalController::S_AddTagFinished, &guard, [&](QString id, QString) {
        storedWhenAnnounced = other->findSummaryTagById(id, QString(), nullptr) != nullptr;
    });
    Invoke("R_AddTagFinished", Q_ARG(QString, "srv-7"), Q_ARG(QString, "u-7"));
    EXPECT_TRUE(storedWhenAnnounced);
    // The tag list belongs to a shared service, so it is emptied to keep this tag out of later
    // tests.
    other->ClearSummaryTagList();
}

} // namespace

#include "ChatControlRoutingTest.moc"
