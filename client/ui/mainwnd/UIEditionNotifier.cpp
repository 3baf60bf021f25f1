/*
 * Turns events of an edition window into balloons, sounds, taskbar flashing, reminders and state
 * requests. The window calls in with a tip key, a visitor id or a connection state; settings
 * decide what happens, and results leave as signals or through the corner tip function. Two kinds
 * of timer carry state between calls: one repeating flash timer, which runs until StopFlashing,
 * and a single-shot timer for each waiting visitor, kept by visitor id. Nothing here checks
 * idleness by itself, so the owner has to call LeaveIfIdle regularly.
 */
#include "UIEditionNotifier.h"

#include "ClientEnums.h"
#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IIdleTime.h"
#include "IUIController.h"
#include "UILoginData.h"
#include "UIMessageBox.h"
#include "UISingleton.h"
#include "UISystemTipData.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
const char kEditionTipTitle[] = "提示";
const int kFlashMs = 500;

IUIController* EditionController()
{
    return UISingleton<IUIController>::GetInstance();
}

DbUiService* EditionData()
{
    return DbUiService::GetInstance();
}

// Balloon texts of the notification kinds that show one.
QString BalloonText(const QString& key)
{
    static const QMap<QString, QString> texts = {
        {QStringLiteral("visitOnline"), QStringLiteral("新到一个访客！")},
        {QStringLiteral("creatchat"), QStringLiteral("新创建一个会话！")},
        {QStringLiteral("receiveMessage"), QStringLiteral("收到一个消息！")},
        {QStringLiteral("receiveTransferMessage"), QStringLiteral("收到一个转移的会话！")},
        {QStringLiteral("innerContact"), QStringLiteral("收到一个同事好友的会话！")},
        {QStringLiteral("waitQueueVisitor"), QStringLiteral("新到一个排队访客！")},
    };
    // An unknown key gives an empty text, which ShowTip takes as "no balloon for this kind".
    return texts.value(key);
}
} // namespace

UIEditionNotifier::UIEditionNotifier(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_flashTimer = new QTimer(this);
    m_flashTimer->setInterval(kFlashMs);
    connect(m_flashTimer, &QTimer::timeout, this, &UIEditionNotifier::Alert);
}

UIEditionNotifier::~UIEditionNotifier()
{
    m_flashTimer->stop();
    // The timers are also children of this object; deleting them here takes them off the child
    // list, so QObject does not delete them again.
    qDeleteAll(m_queueTimers);
}

void UIEditionNotifier::ShowTip(const QString& key)
{
    const UISystemTipData* tip = EditionController()->GetSystemTipByKey(key);
    if (!tip || !tip->IsEnable())
        return;
    if (tip->IsBubbleTip() && !BalloonText(key).isEmpty())
        emit S_BubbleTipShowMessage(QString::fromUtf8(kEditionTipTitle), BalloonText(key));
    // Either the window is brought forward or it flashes, not both. Starting a timer that already
    // runs only restarts its interval, so several tips share one flashing.
    if (tip->IsShowMainWndTip())
        emit S_OpenMainwnd();
    else
        m_flashTimer->start();
    if (tip->GetVoiceType() != QLatin1String("0"))
        EditionController()->PlaySound(QStringLiteral("SystemTip"), tip->GetVoiceFileName());
}

bool UIEditionNotifier::IsFlashing() const
{
    return m_flashTimer->isActive();
}

void UIEditionNotifier::StopFlashing()
{
    m_flashTimer->stop();
}

void UIEditionNotifier::Alert()
{
    // The pointer clears itself when the window is destroyed. While the window is active the beat
    // is skipped, but the timer goes on until StopFlashing.
    if (!m_window || m_window->isActiveWindow())
        return;
    if (QWidget* frame = m_window->window())
        QApplication::alert(frame);
}

void UIEditionNotifier::LeaveIfIdle()
{
    // An agent already on leave is not asked again at every check.
    if (EditionData()->UserInfoService()->UserInfo()
        && EditionData()->ColleagueService()->GetPresenceStatusByID(m_userId) == E_PRESENCE_LEAVE)
        return;
    const CommInfo* local = EditionData()->SystemConfigService()->LocalConfig();
    if (!local)
        return;
    const QString value = local->GetValueByKey(QStringLiteral("autoleavestate"));
    bool ok = false;
    const int minutes = value.toInt(&ok);
    // Off when empty; a value that is not a positive number never leaves at once.
    if (value.isEmpty() || !ok || minutes <= 0)
        return;
    // With 10 minutes set, 600 idle seconds do nothing yet and 601 ask for leave. The request goes
    // out as a signal; the state is not changed here.
    if (IIdleTime::Instance().IdleSeconds() > quint32(minutes) * 60u)
        emit UISingleton<CommonSignalController>::GetInstance()->S_DoSetState(E_PRESENCE_LEAVE);
}

// Repeating the current state returns false and plays nothing, so callers may report it as often
// as they like.
bool UIEditionNotifier::SetDisconnected(bool disconnected, bool voice)
{
    // A flag, not a notice's visibility: the notice may sit in a hidden bar.
    if (disconnected == m_disconnected)
        return false;
    m_disconnected = disconnected;
    if (!voice)
        return true;
    if (disconnected)
        PlayVoice(QStringLiteral("offlinevoiceFileName"), QStringLiteral("offlinevoice"));
    else
        PlayVoice(QStringLiteral("onlinevoiceFileName"), QStringLiteral("onlinevoice"));
    return true;
}

void UIEditionNotifier::PlayVoice(const QString& settingKey, const QString& soundType)
{
    const QString file = EditionController()->GetConfigValue(settingKey, QString());
    if (file.isEmpty())
        return;
    EditionController()->PlaySound(soundType, QString(file).replace(QLatin1String("%1"), UtilsHelper::GetAppDirPath()));
}

void UIEditionNotifier::AddQueueVisitor(const QString& visitorId)
{
    // A visitor announced twice keeps the first timer, so the waiting time is not started over.
    if (m_queueTimers.contains(visitorId))
        return;
    bool ok = false;
    int seconds = EditionController()->GetConfigValue(QStringLiteral("queuetimetip"), QStringLiteral("60")).toInt(&ok);
    // A missing, non-numeric or negative setting falls back to 60 seconds; 0 is accepted and
    // reminds on the next turn of the event loop.
    if (!ok || seconds < 0)
        seconds = 60;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] { QueueTimeOut(timer); });
    timer->start(seconds * 1000);
    m_queueTimers.insert(visitorId, timer);
}

void UIEditionNotifier::RemoveQueueVisitor(const QString& visitorId)
{
    // take() removes the entry and gives null for an unknown id, so removing a visitor whose
    // reminder has already fired is harmless.
    QTimer* timer = m_queueTimers.take(visitorId);
    if (!timer)
        return;
    timer->stop();
    timer->deleteLater();
}

void UIEditionNotifier::QueueTimeOut(QTimer* timer)
{
    if (m_cornerTip)
        m_cornerTip(QString::fromUtf8(kEditionTipTitle), QStringLiteral("有排队访客, 排队等待时间过长, 请及时关注。"));
    // The map is keyed by visitor, so the entry is searched by its timer. The loop must end after
    // erase, which invalidates the iterator.
    for (auto it = m_queueTimers.begin(); it != m_queueTimers.end(); ++it) {
        if (it.value() == timer) {
            m_queueTimers.erase(it);
            break;
        }
    }
    // Deleted later because this runs inside the timer's own timeout signal.
    if (timer)
        timer->deleteLater();
}

void UIEditionNotifier::CheckWeakPassword()
{
    const UILoginData* login = EditionData()->UserInfoService()->LoginData();
    if (!login || login->Password() != QLatin1String("470391"))
        return;
    auto* box = new UIMessageBox(nullptr);
    // The box frees itself on closing, so it must not be touched after exec.
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &UIMessageBox::S_ResultOK, this, &UIEditionNotifier::S_PasswordResultOK);
    box->setWindowTitle(QString::fromUtf8(kEditionTipTitle));
    box->SetContent(QStringLiteral("您的密码太简单，为了您的数据安全请立即重置密码。"));
    box->SetCancelBtnVisible(false);
    box->exec();
}
