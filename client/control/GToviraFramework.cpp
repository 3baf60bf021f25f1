/*
 * Starts the client and wires its event sources to the hub. Init works in a fixed order: the
 * settings come first, because the edition read from them picks the application name and the model
 * set; models, style, protocol connections and the signal bus follow, and the login window comes
 * last. Events from the protocol agent, the login service and the data services do not run the
 * hub's slots directly but pass through the main window controller's held events. The edition,
 * stored during Init, later also decides page addresses and scroll bar handling.
 */
#include "GToviraFramework.h"

#include "AIControl.h"
#include "BaseWnd.h"
#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "ConversionController.h"
#include "HistoryMessageController.h"
#include "IUIController.h"
#include "ProcessUiLazyCall.h"
#include "QueueVisitorController.h"
#include "SettingsDamageNotice.h"
#include "DiskWriteNotice.h"
#include "UICardDataModel.h"
#include "UIChatCommonWordListModel.h"
#include "UIChatHistoryModel.h"
#include "UIChatRecordModel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordTreeModel.h"
#include "UIChatTreeModel.h"
#include "UICommNoticePresenter.h"
#include "UISettingsOpener.h"
#include "UIContactTreeModel.h"
#include "UIMainController.h"
#include "UIMatchRuleModel.h"
#include "UIRobotModel.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSMonitorChatCardDataModel.h"
#include "UIWSMonitorChatRecordModel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UICustomerMonitorModel.h"
#include "UIFontModel.h"
#include "UIToolBarModel.h"
#include "UIVisitorTrackHistoryModel.h"
#include "UIWSMonitorChatHistoryModel.h"
#include "UIWSMonitorChatTrackHistoryModel.h"
#include "UIWSMonitorVisitorTrackHistoryModel.h"
#include "UIWSToolBarModel.h"
#include "UIWSMonitorVisitorCardDataModel.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "UICommUtilsHelper.h"
#include "UIIeWnd.h"
#include "UIWebEngineLoader.h"
#include "UIWSRecentChatTreeModel.h"
#include "UIWSRobotModel.h"
#include "VisitorController.h"

#include "DbUiChatService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiVisitorService.h"
#include "GlobalConfig.h"
#include "IDumpTool.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "LoginController.h"
#include "LoginHandover.h"
#include "LoginService.h"
#include "UICommonDataModel.h"
#include "SessionService.h"
#include "UIModalHand.h"
#include "UIPressGuard.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProxyStyle>
#include <QSharedPointer>
#include <QStyleFactory>

#include <memory>
#include <type_traits>

namespace {

// The value under this key is no plain yes or no, whatever the name suggests: ParseEdition reads
// it as an edition number.
const char kEditionKey[] = "ismedical";
const char kStyleSheet[] = ":/Resources/Image/css.qss";

// Creates a model through its accessor and runs its initialisation. Models
// join an edition's table below as they are written, one line each.
template <class Model>
void InitModel(void (Model::*init)())
{
    (UISingleton<Model>::GetInstance()->*init)();
}

} // namespace

bool LoadDumpTool()
{
    return IDumpTool::Instance().Load();
}

namespace {
// The service's events reach the hub through the main window's held events,
// so none is lost or overtaken while the window is being built.
template <typename Sender, typename... Args>
void RouteHeld(GToviraFramework* hub, Sender* sender, void (Sender::*signal)(Args...),
               void (GToviraFramework::*slot)(std::decay_t<Args>...))
{
    // Args is deduced from the signal alone, since the slot's parameters are decayed: a signal
    // passing const QString& fits a slot taking QString, while a slot with fewer parameters than
    // its signal does not compile. hub is the context object, so the connection ends when hub is
    // destroyed.
    QObject::connect(sender, signal, hub, [hub, slot](std::decay_t<Args>... args) {
        // The arguments are captured by value, because a held event may run after the emission has
        // returned and references into it would dangle. The held events are looked up at each
        // emission, so connecting does not itself need the main window controller.
        UIMainController::GetInstance()->Held()->Pass([hub, slot, args...] { (hub->*slot)(args...); });
    });
}

// Records the sender keeps until its next announcement: while they wait they
// are copied, and the copies kept as long.
void RouteHeldRecords(GToviraFramework* hub, IProtocolAgent* agent,
                      void (IProtocolAgent::*signal)(QList<CommInfo*>),
                      void (GToviraFramework::*slot)(QList<CommInfo*>))
{
    // One holder for each call of this function, shared by the connection and the closures it
    // passes on. It owns the copies played last, and the next held announcement of the same signal
    // replaces them. Notices and robot answers have separate holders, so neither frees the other's
    // records.
    auto kept = std::make_shared<QList<QSharedPointer<CommInfo>>>();
    QObject::connect(agent, signal, hub, [hub, slot, kept](QList<CommInfo*> records) {
        HeldEvents* held = UIMainController::GetInstance()->Held();
        // The uncopied pointers may go straight to the slot only while nothing is being held;
        // otherwise this announcement would overtake the events that wait before it.
        if (!held->Holding()) {
            (hub->*slot)(records);
            return;
        }
        // A null record stays a null entry, so the list played later keeps its length and
        // positions: a, null, b becomes copy of a, null, copy of b. The slot therefore has to
        // expect nulls whether or not the event was held.
        QList<QSharedPointer<CommInfo>> copies;
        for (CommInfo* record : records)
            copies << (record ? QSharedPointer<CommInfo>::create(*record) : QSharedPointer<CommInfo>());
        // The closure owns the copies while the event waits. Storing them in kept before the slot
        // runs lets them outlive the closure, for receivers that still hold the pointers after the
        // slot has returned.
        held->Pass([hub, slot, kept, copies] {
            *kept = copies;
            QList<CommInfo*> played;
            for (const QSharedPointer<CommInfo>& copy : copies)
                played << copy.data();
            (hub->*slot)(played);
        });
    });
}

// A signal the bus takes over as it is, after the events waiting before it.
void RelayHeld(IProtocolAgent* agent, void (IProtocolAgent::*signal)(), CommonSignalController* bus,
               void (CommonSignalController::*relayed)())
{
    // The bus is the context object here, not the hub, so the connection ends with the bus.
    // Calling a signal through its member pointer emits it. The parameter types admit only signals
    // without arguments.
    QObject::connect(agent, signal, bus, [bus, relayed] {
        UIMainController::GetInstance()->Held()->Pass([bus, relayed] { (bus->*relayed)(); });
    });
}

// Each controller connects its own bus slots, in the order conversation,
// history, main window, view services, visitor, queue, login; the visitor
// card controller joins in its place. The contact tree's deferred calls start
// with the view services.
void InitControllers()
{
    // Qt runs the slots of one signal in the order they were connected, so moving a line here
    // changes which controller hears a shared bus signal first.
    UISingleton<ConversionController>::GetInstance()->Init();
    UISingleton<HistoryMessageController>::GetInstance()->Init();
    UISingleton<UIMainController>::GetInstance()->Init();
    ProcessUiLazyCall::GetInstance()->Start();
    UISingleton<IUIController>::GetInstance()->Init();
    UISingleton<VisitorController>::GetInstance()->Init();
    UISingleton<QueueVisitorController>::GetInstance()->Init();
    UISingleton<LoginController>::GetInstance()->Init();
}

// The bus and the views below reach the framework and its controllers only
// through what is installed here.
const bool kControllersInstalled = (CommonSignalController::SetControllersInit(&InitControllers), true);
// Both constants exist for the side effect of their initialisers, which run during static
// initialisation. In the one above, the comma operator drops the result of the call and yields
// true; InitControllers is handed over as an address there, not called. The language does not fix
// the order against statics of other source files, so neither initialiser may count on those.
const bool kPageHostInstalled = UIServiceSlot<IUIPageHost>::InstallSingleton<GToviraFramework>();
} // namespace

GToviraFramework::GToviraFramework()
    : QObject(nullptr)
{
}

void GToviraFramework::Init()
{
    // Stands ahead of the connections made below, because a queued delivery in Qt needs the
    // argument types to be registered with the meta-type system.
    ClientMetaTypes::Register();
    SettingsDamageNotice::Install();
    DiskWriteNotice::Install();
    DbUiService* data = DbUiService::GetInstance();
    data->SystemConfigService()->Init();
    data->ExtendConfigService()->Init();

    // Reads from the configuration service initialised just above, and what depends on the edition
    // has to come after this line. The fallback text "0" parses to 3, which leads to the name
    // ToviraIM_EP and the standard model set.
    m_edition = ParseEdition(data->SystemConfigService()->GetSystemConfigByKey(kEditionKey, "0"));
    SetApplicationNameByEdition(m_edition);
    // The models reach these controllers only through their interfaces.
    IVisitorCardSaver::Install(UISingleton<VisitorController>::GetInstance());
    // One AIControl object serves both interfaces. The installs come before InitModels, so a model
    // can find them from its own Init on.
    IRobotStopper::Install(AIControl::GetInstance());
    IRobotTeacher::Install(AIControl::GetInstance());
    InitModels(m_edition);
    // Until a login succeeds, closing the last window ends the client.
    QApplication::setQuitOnLastWindowClosed(true);
    InitDump();
    InitStyle();
    LoadStyleSheet();
    // No press acts on a row that has just moved under the pointer.
    UIPressGuard::Install();
    // A box of the program's own opening over the rows is no hand leaving them.
    UIModalHand::Install();
    InitProtocolAgent();
    // InitProtocolAgent has called the agent's Init by now, so the service is handed an
    // initialised agent; swapping the two lines would hand it over too early.
    data->ExtendConfigService()->ProtocolAgent(IProtocolAgent::GetInstance());
    ConnectSessionAndSettings();
    // Static because the controller is given only the address: a plain local would be destroyed
    // when Init returns and leave that pointer dangling.
    static UICommNoticePresenter notices;
    UISingleton<IUIController>::GetInstance()->SetNoticePresenter(&notices);
    UISingleton<IUIController>::GetInstance()->SetSoundPlayerFactory(&IUIController::PhononPlayer);
    UISingleton<CommonSignalController>::GetInstance()->Init();
    // UniqueConnection makes a repeated connect of the same signal and slot fail instead of
    // doubling the delivery. Qt supports it for member function pointers but not for lambdas, so
    // the routed connections cannot use it.
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OpenSettingWindow, this,
            &GToviraFramework::R_OpenSettingWindow, Qt::UniqueConnection);
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OnShowPersonalSetting, this,
            &GToviraFramework::R_ShowPersonalSetting, Qt::UniqueConnection);
    // The TLS defaults are prepared with the web engine once this window
    // has painted (UISslDefaults); a request before then waits for them.
    ShowLoginWnd();
}

// The text is compared exactly: "1", "2" and "4" give their own number, and anything else, such as
// "3", "0", an empty text or " 4" with a space, gives 3. The result is thus limited to 1, 2, 3 or
// 4.
int GToviraFramework::ParseEdition(const QString& value)
{
    if (value == "1")
        return 1;
    if (value == "2")
        return 2;
    if (value == "4")
        return 4;
    return 3;
}

// Only editions 1 and 2 have names of their own. Editions 3 and 4 share the default name, so the
// application name cannot be used to tell them apart.
QString GToviraFramework::ApplicationNameOfEdition(int edition)
{
    switch (edition) {
    case 1:
        return QStringLiteral("ToviraIM");
    case 2:
        return QStringLiteral("ToviraIM_Talk");
    default:
        return QStringLiteral("ToviraIM_EP");
    }
}

// Sets the name for the whole process. Qt builds the default QSettings location and some
// QStandardPaths folders from it, so changing a name also changes where such data is looked for.
void GToviraFramework::SetApplicationNameByEdition(int edition)
{
    QCoreApplication::setApplicationName(ApplicationNameOfEdition(edition));
}

// Some entries name the template argument of InitModel. That is needed when Init is inherited:
// &Derived::Init then has the base class's type, and deduction would pick the base's accessor
// instead of the model's own.
QList<GToviraFramework::ModelStep> GToviraFramework::ModelSteps(int edition)
{
    // In this order: a step may hand one model to another made before it.
    static const QList<ModelStep> standardSet = {
        {"UIRobotModel", [] { InitModel<UIRobotModel>(&UIRobotModel::Init); }},
        {"UIMatchRuleModel", [] { InitModel(&UIMatchRuleModel::Init); }},
        {"UIChatRecordModel", [] { UIChatRecordModel::GetInstance()->Init(); }},
        {"UICommonWordTreeModel", [] { InitModel(&UICommonWordTreeModel::Init); }},
        {"UICommonWordListModel", [] { InitModel<UICommonWordListModel>(&UICommonWordListModel::Init); }},
        {"UICardDataModel", [] { InitModel(&UICardDataModel::Init); }},
        {"UIChatHistoryModel", [] { InitModel(&UIChatHistoryModel::Init); }},
        {"UICommonDataModel", [] { InitModel(&UICommonDataModel::Init); }},
        {"UIVisitorTrackHistoryModel", [] { InitModel(&UIVisitorTrackHistoryModel::Init); }},
        {"UIFontModel", [] { InitModel(&UIFontModel::Init); }},
        {"UIToolBarModel", [] { InitModel(&UIToolBarModel::Init); }},
        {"UIContactTreeModel", [] { InitModel(&UIContactTreeModel::Init); }},
        {"UIChatTreeModel",
         [] {
             // The tree model is initialised before its pointer is given out. The record and robot
             // models that receive it get their own Init in steps above, so this step has to stay
             // behind both.
             InitModel(&UIChatTreeModel::Init);
             UIChatRecordModel::GetInstance()->SetChatListModel(UIChatTreeModel::GetInstance());
             UIRobotModel::GetInstance()->SetChatListModel(UIChatTreeModel::GetInstance());
         }},
    };
    static const QList<ModelStep> edition4Set = {
        {"UIToolBarModel", [] { InitModel(&UIToolBarModel::Init); }},
        {"UIMatchRuleModel", [] { InitModel(&UIMatchRuleModel::Init); }},
        {"UICommonWordTreeModel", [] { InitModel(&UICommonWordTreeModel::Init); }},
        {"UICommonWordListModel", [] { InitModel<UICommonWordListModel>(&UICommonWordListModel::Init); }},
        {"UICardDataModel", [] { InitModel(&UICardDataModel::Init); }},
        {"UIChatHistoryModel", [] { InitModel(&UIChatHistoryModel::Init); }},
        {"UICommonDataModel", [] { InitModel(&UICommonDataModel::Init); }},
        {"UIVisitorTrackHistoryModel", [] { InitModel(&UIVisitorTrackHistoryModel::Init); }},
        {"UIFontModel", [] { InitModel(&UIFontModel::Init); }},
        {"UICustomerMonitorModel", [] { InitModel(&UICustomerMonitorModel::Init); }},
        {"UIWSRobotModel", [] { InitModel<UIWSRobotModel>(&UIWSRobotModel::Init); }},
        {"UIWSChatRecordModel", [] { UIWSChatRecordModel::GetInstance()->Init(); }},
        {"UIWSChatTreeModel",
         [] {
             // The same rule as in the standard set, with this edition's models: the
             // UIWSRobotModel and UIWSChatRecordModel steps must stay above this one.
             InitModel(&UIWSChatTreeModel::Init);
             UIWSChatRecordModel::GetInstance()->SetChatListModel(UIWSChatTreeModel::GetInstance());
             UIWSRobotModel::GetInstance()->SetChatListModel(UIWSChatTreeModel::GetInstance());
         }},
        {"UIWSRecentChatTreeModel", [] { InitModel(&UIWSRecentChatTreeModel::Init); }},
        {"UIWSMonitorVisitorTableModel",
         [] {
             InitModel(&UIWSMonitorVisitorTableModel::Init);
             // The message function is set after Init, so the table model's Init cannot count on
             // having it.
             UIWSMonitorVisitorTableModel::GetInstance()->SetMessageFunction(&UICommUtilsHelper::ShowMessageBox);
         }},
        {"UIWSMonitorChatTableModel", [] { InitModel(&UIWSMonitorChatTableModel::Init); }},
        {"UIWSMonitorChatRecordModel", [] { UIWSMonitorChatRecordModel::GetInstance()->Init(); }},
        {"UIWSMonitorChatCardDataModel", [] { InitModel(&UIWSMonitorChatCardDataModel::Init); }},
        {"UIWSMonitorVisitorCardDataModel", [] { InitModel(&UIWSMonitorVisitorCardDataModel::Init); }},
        {"UIWSMonitorChatHistoryModel", [] { InitModel(&UIWSMonitorChatHistoryModel::Init); }},
        {"UIWSMonitorVisitorTrackHistoryModel", [] { InitModel(&UIWSMonitorVisitorTrackHistoryModel::Init); }},
        {"UIWSMonitorChatTrackHistoryModel", [] { InitModel(&UIWSMonitorChatTrackHistoryModel::Init); }},
        {"UIWSToolBarModel", [] { InitModel(&UIWSToolBarModel::Init); }},
        {"UIChatCommonWordListModel",
         [] { InitModel<UIChatCommonWordListModel>(&UIChatCommonWordListModel::Init); }},
    };
    // Both lists are built on the first call and only describe the work; no model is created until
    // the steps are run. Editions 1, 2 and 3 share the standard set. Returning by value is cheap,
    // as QList shares its data until one side changes it.
    return edition == 4 ? edition4Set : standardSet;
}

void GToviraFramework::RunModelSteps(const QList<ModelStep>& steps)
{
    // The steps run one after another on the calling thread, and an exception from one leaves the
    // rest undone. Every step needs a callable init, since calling an empty std::function throws
    // std::bad_function_call.
    for (const ModelStep& step : steps)
        step.init();
}

void GToviraFramework::InitModels(int edition)
{
    RunModelSteps(ModelSteps(edition));
}

void GToviraFramework::InitDump()
{
    // Start-up goes on without crash dumps when loading fails: the failure is logged and the step
    // ends before anything else is asked of the tool.
    if (!LoadDumpTool()) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, "dump init error!");
        return;
    }
    IDumpTool& dump = IDumpTool::Instance();
    dump.SetDumpLevel(0);
    // The version becomes part of the dump name, so version 5.1 gives minidump_5.1. Init has to
    // have initialised the system configuration before this step, as it does near its start.
    const QString version = DbUiService::GetInstance()->SystemConfigService()->GetCurrentVersion();
    dump.Enable(QStringLiteral("minidump_%1").arg(version), 1, UtilsHelper::GetDumpDir());
}

void GToviraFramework::InitStyle()
{
    // The second style the platform offers, as the client always took it,
    // behind a proxy so the client can adjust it in one place.
    const QStringList keys = QStyleFactory::keys();
    // Takes the key at index 1, so of the keys A, B, C it creates B. With fewer than two keys base
    // stays null, and QProxyStyle falls back to the platform's default style.
    QStyle* base = keys.size() > 1 ? QStyleFactory::create(keys.at(1)) : nullptr;
    // The proxy takes ownership of base, and QApplication takes ownership of the proxy in
    // setStyle, so neither is deleted here.
    auto* style = new QProxyStyle(base);
    QApplication::setStyle(style);
    QApplication::setPalette(style->standardPalette());
}

void GToviraFramework::LoadStyleSheet()
{
    QFile file(kStyleSheet);
    // If the sheet cannot be opened, the style and palette set by InitStyle simply stay as they
    // are.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Latin-1 turns each byte into one character, so the sheet has to stay within that encoding: a
    // letter stored as two UTF-8 bytes would arrive as two characters.
    qApp->setStyleSheet(QString::fromLatin1(file.readAll()));
    file.close();
}

// To be called once. The routes are lambda connections, which Qt cannot recognise as repeats, so a
// second call would deliver each routed event twice.
void GToviraFramework::InitProtocolAgent()
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    // Runs before the connections are made, so a signal emitted during the agent's Init itself
    // would not reach the slots below.
    agent->Init();
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    LoginService* login = SessionService::GetInstance()->LoginSignal();

    // The slots are private, so their addresses have to be taken here, inside a member; RouteHeld
    // then calls them through the pointer. A new event needs a slot with the same decayed
    // parameter list as its signal, which the compiler checks.
    RouteHeld(this, login, &LoginService::S_ForceLogout, &GToviraFramework::R_ForceLogout);
    RouteHeld(this, agent, &IProtocolAgent::S_ParseGetCurrentChatList, &GToviraFramework::R_ParseGetCurrentChatList);
    RouteHeld(this, agent, &IProtocolAgent::S_UploadFileEnd, &GToviraFramework::R_UploadFileEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_NotifyPopMessage, &GToviraFramework::R_NotifyPopMessage);
    RouteHeld(this, agent, &IProtocolAgent::S_CreateTempChat, &GToviraFramework::R_CreateTempChat);
    RouteHeld(this, agent, &IProtocolAgent::S_ReceiveChatCloseMsg, &GToviraFramework::R_ReceiveChatCloseMsg);
    RouteHeld(this, agent, &IProtocolAgent::S_CreateTransferChat, &GToviraFramework::R_CreateTransferChat);
    RouteHeld(this, agent, &IProtocolAgent::S_ShowColleagueList, &GToviraFramework::R_ShowColleagueList);
    RouteHeld(this, agent, &IProtocolAgent::S_SetCommonWordinfo, &GToviraFramework::R_SetCommonWordinfo);
    RouteHeld(this, agent, &IProtocolAgent::S_GetCompanyInfoEnd, &GToviraFramework::R_GetCompanyInfoEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_GetCurrentChatEnd, &GToviraFramework::R_GetCurrentChatEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_GetCurrentChatRecordFinished, &GToviraFramework::R_GetCurrentChatRecordFinished);
    RouteHeld(this, agent, &IProtocolAgent::S_GetLeaveWordEnd, &GToviraFramework::R_GetLeaveWordEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_GetMoreCountEnd, &GToviraFramework::R_GetMoreCountEnd);
    // These two signals carry raw record pointers. Plain RouteHeld would capture only the
    // pointers, which might no longer be valid when a held event is played, so the records
    // themselves are copied.
    RouteHeldRecords(this, agent, &IProtocolAgent::S_GetNoticeEnd, &GToviraFramework::R_GetNoticeEnd);
    RouteHeldRecords(this, agent, &IProtocolAgent::S_GetRebotResultEnd, &GToviraFramework::R_GetRebotResultEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_GetVisitorColsEnd, &GToviraFramework::R_GetVisitorColsEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_GetVisitorInfoResult, &GToviraFramework::R_GetVisitorInfoResult);
    RouteHeld(this, agent, &IProtocolAgent::S_GetWaitQueueEnd, &GToviraFramework::R_GetWaitQueueEnd);
    RouteHeld(this, agent, &IProtocolAgent::S_AddWaitQueueInfo, &GToviraFramework::R_AddWaitQueueInfo);
    RouteHeld(this, agent, &IProtocolAgent::S_RemoveWaitQueueInfoByVid, &GToviraFramework::R_RemoveWaitQueueInfoByVid);
    RouteHeld(this, agent, &IProtocolAgent::S_CustomerPresenceChanged, &GToviraFramework::R_CustomerPresenceChanged);
    RouteHeld(this, agent, &IProtocolAgent::S_AddMonitorVisitorList, &GToviraFramework::R_AddMonitorVisitorList);
    RouteHeld(this, agent, &IProtocolAgent::S_SetVisitorStatus, &GToviraFramework::R_SetVisitorStatus);
    RouteHeld(this, agent, &IProtocolAgent::S_VMVisitorRemove, &GToviraFramework::R_VMVisitorRemove);
    RouteHeld(this, agent, &IProtocolAgent::S_ReceiveMessage, &GToviraFramework::R_ReceiveMessage);
    RouteHeld(this, agent, &IProtocolAgent::S_GetAIChatSizeFinished, &GToviraFramework::R_GetAIChatSizeFinished);
    RouteHeld(this, agent, &IProtocolAgent::S_NotifyLeaveMessage, &GToviraFramework::R_NotifyLeaveMessage);
    RouteHeld(this, agent, &IProtocolAgent::S_NotifyFreePhoneMessage, &GToviraFramework::R_NotifyFreePhoneMessage);
    RouteHeld(this, agent, &IProtocolAgent::S_OnGetAISizeTimer, &GToviraFramework::R_OnGetAISizeTimer);
    RouteHeld(this, agent, &IProtocolAgent::S_HeartPaceTimeOut, &GToviraFramework::R_HeartPaceTimeOut);
    RouteHeld(this, agent, &IProtocolAgent::S_VMVisitorTempRemove, &GToviraFramework::R_VMVisitorTempRemove);
    RouteHeld(this, agent, &IProtocolAgent::S_ReceiveAIMessage, &GToviraFramework::R_ReceiveAIMessage);
    RouteHeld(this, agent, &IProtocolAgent::S_AddTagFinished, &GToviraFramework::R_AddTagFinished);
    RouteHeld(this, agent, &IProtocolAgent::S_Received_Im_AI_Robot_Message, &GToviraFramework::R_Received_Im_AI_Robot_Message);
    RouteHeld(this, agent, &IProtocolAgent::S_Received_KeepAlive_State, &GToviraFramework::R_Received_KeepAlive_State);
    RouteHeld(this, agent, &IProtocolAgent::S_GetCurrentChatRecordListResult, &GToviraFramework::R_GetCurrentChatRecordListResult);
    // These two are passed on as bus signals without a slot of the framework in between, yet they
    // still wait their turn among the held events.
    RelayHeld(agent, &IProtocolAgent::S_SaveCommonWordToLocal, bus, &CommonSignalController::S_SaveCommonWordToLocal);
    RelayHeld(agent, &IProtocolAgent::S_GetChatHistoryRecordFinished, bus,
              &CommonSignalController::S_GetChatHistoryRecordFinished);

    // Chat and visitor changes from the data library take the same held path as the protocol
    // events, so the two kinds keep their order relative to each other while events are waiting.
    DbUiChatSignal* chats = DbUiService::GetInstance()->ChatService()->Signal();
    RouteHeld(this, chats, &DbUiChatSignal::S_AddChat, &GToviraFramework::R_AddChat);
    RouteHeld(this, chats, &DbUiChatSignal::S_UpdateChat, &GToviraFramework::R_UpdateChat);
    RouteHeld(this, chats, &DbUiChatSignal::S_DelChat, &GToviraFramework::R_DelChat);
    DbUiVisitorSignal* visitors = DbUiService::GetInstance()->VisitorService()->Signal();
    RouteHeld(this, visitors, &DbUiVisitorSignal::S_AddVisitor, &GToviraFramework::R_AddVisitor);
    RouteHeld(this, visitors, &DbUiVisitorSignal::S_UpdateVisitor, &GToviraFramework::R_UpdateVisitor);
    RouteHeld(this, visitors, &DbUiVisitorSignal::S_DelVisitor, &GToviraFramework::R_DelVisitor);
}

void GToviraFramework::R_OpenSettingWindow(QString key)
{
    UISettingsOpener::OpenByKey(key);
}

void GToviraFramework::R_ShowPersonalSetting()
{
    UISettingsOpener::OpenPersonalSetting();
}

// Adds routes of the same lambda kind as InitProtocolAgent, so it too must run only once. The
// login service's forced logout is already connected there; this adds its state changes.
void GToviraFramework::ConnectSessionAndSettings()
{
    RouteHeld(this, SessionService::GetInstance()->LoginSignal(), &LoginService::S_LoginStateChanged, &GToviraFramework::R_LoginStateChanged);
    DbPersonalConfigSign* sign = DbUiService::GetInstance()->PersonalConfigService()->PersonalConfigSign();
    RouteHeld(this, sign, &DbPersonalConfigSign::S_ChatSettingChanged, &GToviraFramework::R_ChatSettingChanged);
    RouteHeld(this, sign, &DbPersonalConfigSign::S_OtherSettingChanged, &GToviraFramework::R_OtherSettingChanged);
    RouteHeld(this, sign, &DbPersonalConfigSign::S_MessageTipSettingChanged, &GToviraFramework::R_MessageTipSettingChanged);
}

void GToviraFramework::ShowLoginWnd()
{
    UISingleton<LoginController>::GetInstance()->ShowLoginWnd(LoginArguments());
}

QStringList GToviraFramework::LoginArguments()
{
    // Corvane's restart hands the login values over through a pipe, as the
    // command line would carry them; values typed on the command line win.
    const QStringList arguments = QCoreApplication::arguments();
    if (!LoginHandover::Problem().isEmpty())
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__, LoginHandover::Problem());
    const QStringList handed = LoginHandover::Received();
    // A size of 1 means that only the program's own path is present. With arguments {client} and
    // handed values {a, b} the result is {client, a, b}; with {client, x} the handed values are
    // left out. A handover problem is logged above but does not stop the login window.
    if (arguments.size() == 1 && !handed.isEmpty())
        return QStringList{arguments.first()} + handed;
    return arguments;
}

QString GToviraFramework::GetHtmlPagePath(const QString& page)
{
    const QString htmlDir = QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), "html");
    // Both values are passed on as functions, so the configuration is read at the moment a page
    // needs it and not for the plain local pages.
    const auto isLoc = [] { return UISingleton<IUIController>::GetInstance()->GetConfigValue("isLoc", "0"); };
    const auto apiUrl = [] {
        GlobalConfig* global = DbUiService::GetInstance()->PersonalConfigService()->GetGlobalConfig();
        // Without a global configuration the API address is an empty text, which spares
        // HtmlPagePath a null check.
        return global ? global->GetValueByKey("clientApiURL") : QString();
    };
    return HtmlPagePath(page, m_edition, htmlDir, isLoc, apiUrl);
}

QString GToviraFramework::HtmlPagePath(const QString& page, int edition, const QString& htmlDir,
                                       const std::function<QString()>& isLoc,
                                       const std::function<QString()>& apiUrl)
{
    if (page == "chat")
        return QStringLiteral("%1/chat.html").arg(htmlDir);
    if (page == "userinfo")
        return QStringLiteral("%1/userinfo.html").arg(htmlDir);
    if (page == "track")
        return QStringLiteral("%1/track.html").arg(htmlDir);
    if (page == "history")
        return QStringLiteral("%1/history.html").arg(htmlDir);
    // Unlike its neighbours this is a folder, with a trailing slash, so a file name can be
    // appended directly.
    if (page == "images")
        return QStringLiteral("%1/images/").arg(htmlDir);

    struct Served
    {
        const char* page;
        const char* localFile;
        const char* edition4Path; // after the API base
        const char* otherQuery;   // after the whole API address; null: as edition 4
    };
    // A further served page needs only a row here. The null query in the last row makes
    // NewCustomerMonitor use the edition 4 path in every edition.
    static const Served served[] = {
        {"newtrack", "vistorTrack.html", "/html/Investment/vistorTrack.html", "?cmd=getVisitorTrack"},
        {"newhistory", "messageRecordAll.html", "/html/Investment/messageRecordAll.html", "?cmd=getVisitorRecord"},
        {"NewCustomerMonitor", "customerMonitoring.html", "/html/Investment/customerMonitoring.html", nullptr},
    };
    for (const Served& entry : served) {
        if (page != QLatin1String(entry.page))
            continue;
        // The local file wins in every edition, and the API address is then not asked for at all.
        if (isLoc() == "1")
            return QStringLiteral("%1/%2").arg(htmlDir, entry.localFile);
        const QString url = apiUrl();
        const int slash = url.lastIndexOf('/');
        // Cuts off the last path segment: base/api becomes base, and edition 4 then gets
        // base/html/Investment/vistorTrack.html for newtrack. The table's paths start with a slash
        // because the cut removes it. An address without any slash is used whole.
        const QString apiBase = slash < 0 ? url : url.left(slash);
        if (edition == 4 || !entry.otherQuery)
            return apiBase + QLatin1String(entry.edition4Path);
        // Here the query follows the uncut address: base/api gives base/api?cmd=getVisitorTrack.
        // The configured address must therefore not carry a query of its own.
        return url + QLatin1String(entry.otherQuery);
    }
    return QString();
}

void GToviraFramework::SetWebViewScrollBar(QWidget* view)
{
    // Other editions leave the page's bar as it is, and a null view is accepted and ignored.
    // Without a loaded engine the call does nothing.
    if (m_edition != 4 || !view)
        return;
    // Without its bar the page cannot be scrolled by the agent any more: the
    // engine scrolls it for the agent.
    if (IUIWebEngine* engine = UIWebEngineLoader::GetInstance()->Engine())
        engine->HideVerticalScrollBar(view);
}

void GToviraFramework::OpenWebWindow(const QString& url)
{
    auto* window = new UIIeWnd();
    window->LoadUrl(url);
    window->showMaximized();
}
