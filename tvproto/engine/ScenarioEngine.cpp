#include "ScenarioEngine.h"

#include "AnswerDispatcher.h"
#include "ChatRecordBook.h"
#include "CommandRecord.h"
#include "DataSink.h"
#include "EventDispatcher.h"
#include "PasswordStore.h"
#include "RecordBuilder.h"
#include "ServiceCards.h"
#include "ServiceCommands.h"
#include "ServiceHosts.h"
#include "ServiceNotices.h"
#include "ServiceSite.h"
#include "ServiceState.h"
#include "ServiceTracks.h"
#include "StoryClock.h"

#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"

#include "LogHelper.h"
#include "UIUserInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcScenario, "tvproto.scenario")

constexpr int kTimedEventsTurnMs = 5;

// Every login fails on an empty scenario; the reason goes to standard error
// and to the error log.
void ReportBadScenario(const QString& text)
{
    qCWarning(lcScenario).noquote() << text;
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("tvproto/ScenarioEngine"), __LINE__, text);
}

// What the service holds at login, its times moved to this login.
QList<CommInfo> Moved(const QList<CommInfo>& list)
{
    QList<CommInfo> moved;
    moved.reserve(list.size());
    for (const CommInfo& data : list)
        moved.append(StoryClock::GetInstance()->Moved(data));
    return moved;
}

} // namespace

ScenarioEngine* ScenarioEngine::GetInstance()
{
    static ScenarioEngine* instance = new ScenarioEngine();
    return instance;
}

void ScenarioEngine::LoadDefaultSoon()
{
    {
        QMutexLocker lock(&m_loading);
        m_defaultDue = true;
    }
    // After the window the program shows first: parsing it is work the
    // window does not wait for.
    QTimer::singleShot(0, this, [this]() { LoadIfDue(); });
}

void ScenarioEngine::LoadIfDue()
{
    if (!m_defaultDue)
        return;
    QMutexLocker lock(&m_loading);
    // Every way through it leaves a scenario, the empty one at worst.
    if (m_defaultDue)
        LoadDefault();
}

const Scenario& ScenarioEngine::Current()
{
    LoadIfDue();
    return m_scenario;
}

void ScenarioEngine::LoadDefault()
{
    QString path = qEnvironmentVariable("TVPROTO_SCENARIO");
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath() + QStringLiteral("/scenario/demo.json");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ReportBadScenario(QStringLiteral("cannot read the scenario %1: %2; every login fails until it can be read")
                              .arg(path, file.errorString()));
        LoadFromText("{}", nullptr);
        return;
    }
    QString error;
    if (!LoadFromText(file.readAll(), &error)) {
        ReportBadScenario(QStringLiteral("the scenario %1 is not usable (%2); every login fails until it is fixed")
                              .arg(path, error));
        LoadFromText("{}", nullptr);
    }
}

bool ScenarioEngine::LoadFromText(const QByteArray& json, QString* error)
{
    Scenario parsed;
    if (!Scenario::Parse(json, &parsed, error))
        return false;
    {
        // A caller waiting for the default scenario finds this one whole; one
        // given replaces the default one still due.
        QMutexLocker lock(&m_loading);
        Reset();
        m_scenario = parsed;
        m_defaultDue = false;
    }
    DataSink::GetInstance()->ForgetBuiltChats();
    for (const QString& problem : qAsConst(m_scenario.problems))
        ReportBadScenario(QStringLiteral("scenario value left out: %1").arg(problem));
    StartSite();
    return true;
}

void ScenarioEngine::StartSite()
{
    const ServiceWebSettings web = m_scenario.service.web;
    if (QThread::currentThread() == thread())
        ServiceSite::GetInstance()->Start(web);
    else
        QMetaObject::invokeMethod(this, [web]() { ServiceSite::GetInstance()->Start(web); }, Qt::QueuedConnection);
}

void ScenarioEngine::Submit(const ProtoCommand& command)
{
    LoadIfDue();
    CommandRecord::GetInstance()->Add(command);
    ServiceState::GetInstance()->NoteSubmitted(command);
    Later(m_scenario.answerDelayMs, [this, command]() {
        NoteSentRecord(command);
        const ScenarioAnswer answer = m_scenario.AnswerFor(command.name);
        AnswerDispatcher::Deliver(command, answer, &m_scenario);
        const bool accepting = answer.code == QLatin1String("200")
            && (command.name == QLatin1String("DoExecSendAcceptActionCmd")
                || command.name == QLatin1String("DoExecRandomSendAcceptActionCmd"));
        for (const QString& name : answer.fire) {
            if (accepting)
                FireAccepted(name);
            else
                FireEvent(name);
        }
    });
}

void ScenarioEngine::StartLogin(ELOGINSTATUS previous, const QString& user, const QString& password)
{
    LoadIfDue();
    CommandRecord::GetInstance()->Add(ProtoCommand(QStringLiteral("Login")).Add(QStringLiteral("user"), user));
    StopTimedEvents();
    Later(0, [previous]() {
        emit SessionService::GetInstance()->LoginSignal()->S_LoginStateChanged(previous, E_LOGIN_LOGGING_IN);
    });
    Later(m_scenario.loginDelayMs, [this, user, password]() { FinishLogin(user, password); });
}

void ScenarioEngine::FinishLogin(const QString& user, const QString& password)
{
    const ScenarioAccount* found = m_scenario.FindAccount(user);
    if (!found) {
        RefuseLogin();
        return;
    }
    // The check takes about a second: the engine's thread (the client's GUI
    // thread) turns on meanwhile. A reset drops the outcome.
    const quint64 generation = m_generation;
    const QString id = found->id;
    PasswordStore::GetInstance()->Check(*found, password, this, [this, generation, id](bool right) {
        if (generation != m_generation)
            return;
        const ScenarioAccount* account = m_scenario.FindAccount(id);
        if (right && account)
            AcceptLogin(*account);
        else
            RefuseLogin();
    });
}

void ScenarioEngine::RefuseLogin()
{
    SessionService* session = SessionService::GetInstance();
    session->SetErrorMsg(m_scenario.loginError);
    session->ChangeStatus(E_LOGIN_OFFLINE);
}

void ScenarioEngine::AcceptLogin(const ScenarioAccount& found)
{
    SessionService* session = SessionService::GetInstance();
    // The company's addresses as the service hands them out: where its pages are served now.
    const ScenarioAccount served = ServiceSite::GetInstance()->Served(found);
    const ScenarioAccount* account = &served;
    UIUserInfo* userInfo = RecordBuilder::UserInfo(*account);
    session->SetErrorMsg(QString());
    StoryClock::GetInstance()->Start(m_scenario.loginTime);
    session->SetToken(account->token);
    session->SetUserInfo(userInfo);

    const QMap<QString, QString> config = account->companyConfig.InfoMap();
    for (const QString& address : config)
        ServiceHosts::GetInstance()->AddHostsOfAddress(address);

    // What the real library hands the data library after a login, in its order.
    DataSink* sink = DataSink::GetInstance();
    sink->BeginSession(account->id);
    sink->StoreUser(*userInfo, session->LoginData());
    sink->SaveLocalSetting();
    sink->InitPersonalConfig(account->id);
    sink->LoadServerSettings(*account);
    sink->LoadMenuIcons(m_scenario.menuIcons);
    sink->LoadCommonWords(m_scenario.companyPhrases);
    sink->LoadEmotions();
    sink->FillColleagues(m_scenario.departments, m_scenario.colleagues);
    sink->FillSites(m_scenario.sites);
    sink->FillSummaryTags(m_scenario.summaryTags);
    sink->FillSummaryCategories(m_scenario.summaryCategories);

    session->ChangeStatus(E_LOGIN_ONLINE);
    Later(0, [this]() { AnnounceInitialData(); });
    StartTimedEvents();
}

void ScenarioEngine::AnnounceInitialData()
{
    // Each end signal follows the filling of its store.
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    DataSink* sink = DataSink::GetInstance();
    emit agent->S_GetCompanyInfoEnd();
    emit agent->S_ShowColleagueList();
    // The company's phrases were stored with the login; the client builds its tree now.
    if (!m_scenario.companyPhrases.isEmpty())
        emit agent->S_SetCommonWordinfo(QStringLiteral("-1"));
    sink->FillVisitorColumns(m_scenario.visitorColumns);
    emit agent->S_GetVisitorColsEnd();
    sink->FillWaitQueue(Moved(m_scenario.queue));
    emit agent->S_GetWaitQueueEnd();
    // The visitors first: a chat held at login then finds its visitor, and
    // its row the visitor's name, the one the tree shows.
    const QList<CommInfo> visitors = Moved(m_scenario.visitors);
    sink->FillVisitors(visitors);
    emit agent->S_AddMonitorVisitorList();
    AnnounceCurrentChats(visitors, Moved(m_scenario.chats));
    const QList<CommInfo> pastChats = Moved(m_scenario.pastChats);
    sink->FillChatRecords(pastChats);
    // The service keeps the lines of the agent's earlier chats too.
    for (const CommInfo& chat : pastChats)
        ChatRecordBook::GetInstance()->AddPastChat(
            chat, Moved(m_scenario.service.history.value(chat.GetValueByKey(QStringLiteral("staticId")))));
    emit agent->S_GetChatHistoryRecordFinished();
    ServiceNotices::Announce(m_scenario.notices);
}

void ScenarioEngine::AnnounceCurrentChats(const QList<CommInfo>& visitors, const QList<CommInfo>& chats)
{
    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    // The visitors' pages are tracked before their chats show: a chat's page
    // tells what the visitor searched for.
    ServiceTracks* tracks = ServiceTracks::GetInstance();
    for (const CommInfo& visitor : visitors)
        tracks->VisitorOnPage(visitor, m_scenario.service);
    for (const CommInfo& chat : chats)
        tracks->VisitorOnPage(chat, m_scenario.service);
    ChatRecordBook* records = ChatRecordBook::GetInstance();
    records->Begin(chats);
    DataSink::GetInstance()->FillCurrentChats(chats);
    emit agent->S_ParseGetCurrentChatList();
    emit agent->S_GetCurrentChatEnd();
    // The records of the listed chats follow the list.
    QStringList chatIds;
    for (const CommInfo& chat : chats) {
        const QString chatId = chat.GetValueByKey(QStringLiteral("chatId"));
        if (!chatId.isEmpty())
            chatIds << chatId;
    }
    emit agent->S_GetCurrentChatRecordListResult(QStringLiteral("200"), QStringLiteral("ok"),
                                                 records->RecordListOf(chatIds), chatIds.join(QLatin1Char(',')));
    for (const CommInfo& chat : chats)
        PushVisitorCard(chat.GetValueByKey(QStringLiteral("staticId")));
}

bool ScenarioEngine::FireEvent(const QString& name)
{
    LoadIfDue();
    const ScenarioEvent* event = m_scenario.FindEvent(name);
    if (!event) {
        qCWarning(lcScenario) << "no scenario event named" << name;
        return false;
    }
    return EventDispatcher::Run(*event);
}

void ScenarioEngine::FireAccepted(const QString& name)
{
    const ScenarioEvent* event = m_scenario.FindEvent(name);
    if (!event) {
        qCWarning(lcScenario) << "no scenario event named" << name;
        return;
    }
    const ScenarioEvent accepted = ServiceCommands::AcceptedEvent(*event, m_scenario);
    const bool played = ServiceState::GetInstance()->RefusalOf(accepted).isEmpty();
    if (EventDispatcher::Run(accepted) && played)
        ServiceCommands::AcceptedChatOpened(accepted);
}

void ScenarioEngine::PushVisitorCard(const QString& staticId)
{
    LoadIfDue();
    if (!m_scenario.service.cards.contains(staticId))
        return;
    Later(m_scenario.answerDelayMs,
          [this, staticId]() { ServiceCards::Deliver(staticId, ScenarioAnswer(), m_scenario); });
}

void ScenarioEngine::Reset()
{
    ++m_generation;
    StoryClock::GetInstance()->Start(QString());
    StopTimedEvents();
    ChatRecordBook::GetInstance()->Reset();
}

void ScenarioEngine::NoteSentRecord(const ProtoCommand& command)
{
    const UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    if (user)
        ChatRecordBook::GetInstance()->NoteCommand(command, user->UserId());
}

void ScenarioEngine::Later(int delayMs, std::function<void()> work)
{
    if (QThread::currentThread() != thread()) {
        // A store may call the agent from another thread: the timer belongs on ours.
        QMetaObject::invokeMethod(this, [this, delayMs, work]() { Later(delayMs, work); }, Qt::QueuedConnection);
        return;
    }
    const quint64 generation = m_generation;
    QTimer::singleShot(delayMs, this, [this, generation, work]() {
        if (generation == m_generation)
            work();
    });
}

void ScenarioEngine::StartTimedEvents()
{
    StopTimedEvents();
    for (const ScenarioEvent& event : m_scenario.events) {
        if (event.atMs >= 0)
            m_timedEvents.append(event);
    }
    std::stable_sort(m_timedEvents.begin(), m_timedEvents.end(),
                     [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.atMs < b.atMs; });
    if (!m_eventTimer) {
        m_eventTimer = new QTimer(this);
        m_eventTimer->setSingleShot(true);
        m_eventTimer->setTimerType(Qt::PreciseTimer);
        connect(m_eventTimer, &QTimer::timeout, this, &ScenarioEngine::RunDueEvents);
    }
    m_sinceLogin.start();
    RunDueEvents();
}

void ScenarioEngine::StopTimedEvents()
{
    ++m_timedGeneration;
    if (m_eventTimer)
        m_eventTimer->stop();
    m_timedEvents.clear();
    m_nextTimedEvent = 0;
}

void ScenarioEngine::RunDueEvents()
{
    // An event may stop or restart the timed events (a forced logout, a new login).
    const quint64 generation = m_timedGeneration;
    QElapsedTimer running;
    running.start();
    // The events due together get one chat list after the last of them.
    struct HeldLists
    {
        HeldLists() { DataSink::GetInstance()->HoldChatLists(true); }
        ~HeldLists() { DataSink::GetInstance()->HoldChatLists(false); }
    } held;
    while (generation == m_timedGeneration && m_nextTimedEvent < m_timedEvents.size()) {
        const qint64 due = m_timedEvents.at(m_nextTimedEvent).atMs;
        const qint64 now = m_sinceLogin.elapsed();
        // Many events due at once leave the event loop a turn now and then.
        if (due > now || running.elapsed() >= kTimedEventsTurnMs) {
            m_eventTimer->start(static_cast<int>(std::max<qint64>(due - now, 0)));
            return;
        }
        const ScenarioEvent event = m_timedEvents.at(m_nextTimedEvent++);
        EventDispatcher::Run(event);
    }
}
