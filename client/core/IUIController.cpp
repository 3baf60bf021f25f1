/*
 * Resolves settings from several stores, sends request XML to neighbouring processes, shows
 * notices through a presenter, plays sounds and carries out password changes. Settings come from
 * the services behind DbUiService, with the agent's own value ahead of system or server values. A
 * password change takes two steps: ModifyPassword parks the new password in m_pendingPassword, and
 * only a "200" answer from the protocol agent has it written to the login data, the session and,
 * where it applies, the local configuration. Notices need m_noticePresenter and sounds need a
 * player factory; without them nothing is shown or played.
 */
#include "IUIController.h"

#include "AutoReplaySetting.h"
#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "GlobalConfig.h"
#include "IUICommonData.h"
#include "IProtocolAgent.h"
#include "IUINoticePresenter.h"
#include "IUISoundPlayer.h"
#include "LogHelper.h"
#include "MFontData.h"
#include "PhononSoundPlayer.h"
#include "RequestGotoUrl.h"
#include "RequestLoginInfo.h"
#include "RequestWxGetAdaptStatus.h"
#include "ServiceAddressManager.h"
#include "SessionService.h"
#include "UIChatInfo.h"
#include "UILoginData.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QDateTime>
#include <QUrl>

namespace {

// Sentinel for "no value", needed because an empty text is a valid automatic reply: an agent may
// have cleared a message deliberately.
const QString kNotSet = QStringLiteral("##");
const QString kPhoneHelper = QStringLiteral("ViVivuzOra");
const QString kDefaultLoginHost = QStringLiteral("127.0.0.1");
const QString kDefaultLoginPort = QStringLiteral("1890");
const QString kSystemTipSound = QStringLiteral("SystemTip");
const QString kNoticeTitle = QStringLiteral("提示");
const QString kViewButton = QStringLiteral("查看");

DbUiPersonalConfigService* PersonalConfig()
{
    return DbUiService::GetInstance()->PersonalConfigService();
}

DbUiSystemConfigService* SystemConfig()
{
    return DbUiService::GetInstance()->SystemConfigService();
}

// The caller passes __LINE__ because the macro expands where it is written; used in here it would
// give the same line for every message.
void Log(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), line, message);
}

// Ignores case, as ServerAutoReplyValue does, so a key spelled differently in case cannot skip the
// number check.
bool IsTimerKey(const QString& key)
{
    return key.compare(QLatin1String("replyTimerOfCustomer"), Qt::CaseInsensitive) == 0
        || key.compare(QLatin1String("replyTimerOfVisitor"), Qt::CaseInsensitive) == 0;
}

// Server minutes as seconds; "" for a value that is no positive number.
QString MinutesToSeconds(const QString& minutes)
{
    bool ok = false;
    const qlonglong value = minutes.trimmed().toLongLong(&ok);
    // Accepts 1 to 1440 minutes, which keeps the result within the 86400 seconds that
    // IsUsableSeconds allows. " 5" gives "300"; "0", "1441", "1.5" and "abc" give "".
    if (!ok || value <= 0 || value > 24 * 60)
        return QString();
    return QString::number(value * 60);
}

// Checks timers that are already in seconds: 1 to 86400 pass, while "", "0", "-5" and "86401"
// fail.
bool IsUsableSeconds(const QString& seconds)
{
    bool ok = false;
    const qlonglong value = seconds.trimmed().toLongLong(&ok);
    return ok && value > 0 && value <= 24 * 60 * 60;
}

// The server's value for a key of the automatic-reply table; kNotSet for any
// other key or an unusable timer.
QString ServerAutoReplyValue(const AutoReplaySetting& server, const QString& key)
{
    const auto is = [&key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // A key that matches no branch below keeps the sentinel, so the caller goes on to its own
    // default.
    QString value = kNotSet;
    if (is("replyTimerOfCustomer"))
        value = MinutesToSeconds(server.ReplyTimerOfCustomer());
    else if (is("replyTimerOfVisitor"))
        value = MinutesToSeconds(server.ReplyTimerOfVisitor());
    else if (is("autoReplyAtConnected"))
        value = server.AutoReplyAtConnected();
    else if (is("replyMsgAtConnected"))
        value = server.ReplyMsgAtConnected();
    else if (is("replyMsgOfVisitor"))
        value = server.ReplyMsgOfVisitor();
    else if (is("replyMsgOfCustomer"))
        value = server.ReplyMsgOfCustomer();
    // Only a timer turns an empty value into "not set". An empty reply message from the server is
    // returned as it is and takes precedence over the caller's default.
    if (IsTimerKey(key) && value.isEmpty())
        return kNotSet;
    return value;
}

} // namespace

IUIController::IUIController() = default;

IUIController::~IUIController() = default;

void IUIController::Init()
{
    // The unique connection lets Init run again without a second connection, which would save
    // every font change twice.
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_OnFontChanged, this,
            &IUIController::R_OnFontChanged, Qt::UniqueConnection);
}

// ---- settings ----

QString IUIController::GetConfigValue(const QString& key, const QString& defaultValue)
{
    // An empty personal value counts as unset here, so a personal "" with a system "0" yields "0".
    // GetAutoReplyConfigValue differs: it keeps an empty text.
    QString value = PersonalConfig()->GetOtherConfigByKey(key, QString());
    if (value.isEmpty())
        value = SystemConfig()->GetSystemConfigByKey(key, defaultValue);
    return value;
}

QString IUIController::GetAutoReplyConfigValue(const QString& key, const QString& defaultValue)
{
    // The order is stored value, server table, caller's default. A stored "0" for
    // replyTimerOfVisitor is discarded, and a server value of "3" minutes then gives "180". An
    // empty reply message from the store is kept and returned as "".
    QString value = PersonalConfig()->GetOtherConfigByKey(key, kNotSet);
    // A stored timer that is no positive number would fire at once.
    if (value != kNotSet && IsTimerKey(key) && !IsUsableSeconds(value)) {
        Log(__LINE__, QStringLiteral("automatic-reply timer \"%1\" is not a usable number: %2").arg(key, value));
        value = kNotSet;
    }
    if (value == kNotSet) {
        // Without a server table the sentinel stays in place and the default is returned below.
        if (const AutoReplaySetting* server = PersonalConfig()->GetAutoReplaySetting())
            value = ServerAutoReplyValue(*server, key);
    }
    return value == kNotSet ? defaultValue : value;
}

// ---- process messages ----

void IUIController::SendLoginInfo()
{
    // Reads the login data at the moment of sending, so a caller that changes the password must
    // store it there first, as KeepNewPassword does.
    const UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    if (!login) {
        Log(__LINE__, QStringLiteral("no login data: login information not sent"));
        return;
    }
    RequestLoginInfo request;
    request.UserName(login->UserName());
    request.Password(login->Password());
    if (const S_ADDRESSINFO* address = ServiceAddressManager::GetInstance()->GetAddressInfo()) {
        request.ConnectService(address->host);
        request.Port(address->port);
    } else {
        request.ConnectService(SystemConfig()->GetSystemConfigByKey(QStringLiteral("loginurl"), kDefaultLoginHost));
        request.Port(SystemConfig()->GetSystemConfigByKey(QStringLiteral("loginport"), kDefaultLoginPort));
    }
    UtilsHelper::SendToCorvane(request.MakeXml());
}

void IUIController::SendWxAdaptStatusRequest()
{
    RequestWxGetAdaptStatus request;
    request.SetReq(UtilsHelper::CreateUuid());
    UtilsHelper::SendToRelay(kPhoneHelper, request.MakeXml());
}

void IUIController::SendGotoUrl(const QString& processName, const QString& url)
{
    RequestGotoUrl request;
    request.SetUrl(url);
    request.SetWidth(QStringLiteral("1024"));
    request.SetHeight(QStringLiteral("768"));
    UtilsHelper::SendToRelay(processName, request.MakeXml());
}

// ---- notices ----

QString IUIController::CrmAddress() const
{
    // Without the company-wide settings the address would begin at "?", so the notice methods test
    // GetGlobalConfig() before calling this. A missing user only leaves userName and check empty.
    const GlobalConfig* global = PersonalConfig()->GetGlobalConfig();
    const UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    const QString crm = global ? global->GetValueByKey(QStringLiteral("crmLoginURL")) : QString();
    // One arg() call with all values substitutes in a single pass. Chained calls would search the
    // values already inserted, and an escape such as %2F in one of them could be taken for a
    // placeholder.
    return QStringLiteral("%1?userName=%2&check=%3&version=%4&s=%5")
        .arg(crm, UtilsHelper::UrlEncode(user ? user->UserId() : QString()),
             UtilsHelper::UrlEncode(user ? user->Token() : QString()),
             UtilsHelper::UrlEncode(SystemConfig()->GetCurrentVersion()),
             QString::number(QDateTime::currentMSecsSinceEpoch()));
}

void IUIController::ShowToast(const QString& text, const QString& url)
{
    if (!m_noticePresenter) {
        // The address carries the agent's token: only the text is logged.
        Log(__LINE__, QStringLiteral("notice not shown, no presenter: %1").arg(text));
        return;
    }
    m_noticePresenter->ShowNotifyToast(kNoticeTitle, text, kViewButton, url);
}

void IUIController::ShowFreePhoneNotice(const CommInfo& /*attr*/, const CommInfo& ex)
{
    // Before the company-wide settings arrive there is no CRM to open, but
    // the agent still hears of the request.
    QString url;
    if (PersonalConfig()->GetGlobalConfig()) {
        const UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
        // Here arg() applies to its own literal before the parts are joined, so percent escapes
        // inside CrmAddress() are left alone.
        url = CrmAddress() + QStringLiteral("&url=freePhoneMan")
            + QStringLiteral("&c=%1").arg(UtilsHelper::UrlEncode(user ? user->CompanyId() : QString()));
    }
    const QString phone = ex.GetValueByKey(QStringLiteral("phone"));
    const QString text = phone.isEmpty() ? QStringLiteral("您有一条留电未回复！")
                                         : QStringLiteral("您有一条留电(%1)未回复！").arg(phone);
    ShowToast(text, url);
}

void IUIController::ShowLeaveMessageNotice()
{
    const UIUserInfo* user = SessionService::GetInstance()->UserInfo();
    // Stricter than ShowFreePhoneNotice, which still shows its text with an empty address: without
    // settings or a user this notice is not shown at all.
    if (!PersonalConfig()->GetGlobalConfig() || !user)
        return;
    const QString url = CrmAddress() + QStringLiteral("&url=leaveMsgMan")
        + QStringLiteral("&c=%1").arg(UtilsHelper::UrlEncode(user->CompanyId()));
    ShowToast(QStringLiteral("您有客人留言未查看！"), url);
}

void IUIController::ShowPopMessage(const CommInfo& attr, const CommInfo& ex)
{
    // Only an explicit "0" makes the box non-closeable; a missing or different value leaves it
    // closeable.
    const bool closeable = ex.GetValueByKey(QStringLiteral("closeable")) != QLatin1String("0");
    // An empty category skips the check below, so several notices without a category can be open
    // together.
    const QString category = ex.GetValueByKey(QStringLiteral("category"));
    if (!category.isEmpty() && m_notifyBoxes.value(category))
        return; // one open notice per category
    if (!m_noticePresenter) {
        Log(__LINE__, QStringLiteral("notice not shown, no presenter: %1")
                          .arg(ex.GetValueByKey(QStringLiteral("title"))));
        return;
    }
    QObject* box = m_noticePresenter->ShowNotifyMessageBox(
        ex.GetValueByKey(QStringLiteral("title")), attr.GetValueByKey(QStringLiteral("message")),
        ex.GetValueByKey(QStringLiteral("url")), kViewButton, category, closeable);
    // A box without a category is neither recorded nor connected, as there is no entry to release
    // when it closes.
    if (!box || category.isEmpty())
        return;
    m_notifyBoxes.insert(category, box);
    // The box's own signal names the category; the guard also frees a
    // category whose box goes away without signalling.
    connect(box, SIGNAL(S_GotoUrlBegin(QString)), this, SLOT(R_UINotifyMessageBoxClosed(QString)));
}

// Connected by text in ShowPopMessage, so the name and the QString parameter must match the SLOT()
// there; a mismatch shows only at run time. Removing a category that is not in the map does
// nothing.
void IUIController::R_UINotifyMessageBoxClosed(QString strcategory)
{
    m_notifyBoxes.remove(strcategory);
}

// ---- records and settings ----

UISystemTipData* IUIController::GetSystemTipByKey(const QString& key)
{
    // The slot can be empty, and the result is then null, so callers have to test it.
    IUICommonData* common = UIServiceSlot<IUICommonData>::Get();
    return common ? common->GetSystemTipByKey(key) : nullptr;
}

bool IUIController::SetCustomSystemTipList(const QList<UISystemTipData*>& list)
{
    return PersonalConfig()->CustomSystemTipList(list);
}

bool IUIController::HasChatRecord(const QString& chatId, const QString& userId)
{
    // The stored history is asked first. A chat not found there still counts when the shared cache
    // holds it with a visitor message count other than the text "0".
    if (DbUiService::GetInstance()->HistoryService()->HasRecordHistoryByChatId(chatId, userId))
        return true;
    IUICommonData* common = UIServiceSlot<IUICommonData>::Get();
    const UIChatInfo* chat = common ? common->GetChatInfoByChatId(chatId) : nullptr;
    return chat && chat->VisitorMsgCount() != QLatin1String("0");
}

void IUIController::SetBubbleMode(bool on)
{
    PersonalConfig()->SetUserOtherValue(QStringLiteral("isBubble"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void IUIController::R_OnFontChanged(MFontData* obj)
{
    if (!obj)
        return;
    // Type 2 is the visitor's font and type 1 the agent's own; any other type changes nothing. The
    // colour is kept by name, so pure red is stored as "#ff0000".
    if (obj->GetFontType() == 2) {
        PersonalConfig()->SetVisitorFontStyle(obj->GetFont());
        PersonalConfig()->SetVisitorColor(obj->GetColor().name());
    } else if (obj->GetFontType() == 1) {
        PersonalConfig()->SetUserFontStyle(obj->GetFont());
        PersonalConfig()->SetUserColor(obj->GetColor().name());
    }
}

// ---- sounds ----

void IUIController::SetSoundPlayerFactory(SoundPlayerFactory factory)
{
    m_soundPlayerFactory = std::move(factory);
}

IUISoundPlayer* IUIController::PhononPlayer(const QString& filePath)
{
    // Makes a new player on each call. When PlaySound uses it as the factory, R_OnPlayFinished
    // disposes of the player.
    return new PhononSoundPlayer(filePath);
}

void IUIController::PlaySound(const QString& type, const QString& filePath)
{
    // A message tip never interrupts or overlaps another sound.
    if (type == kSystemTipSound && m_playing)
        return;
    // An absent factory and one that returns null are treated alike: the sound is skipped and
    // m_playing keeps its value.
    IUISoundPlayer* player = m_soundPlayerFactory ? m_soundPlayerFactory(filePath) : nullptr;
    if (!player)
        return;
    connect(player, &IUISoundPlayer::S_Finished, this, &IUIController::R_OnPlayFinished);
    player->Play();
    m_playing = true;
}

void IUIController::R_OnPlayFinished()
{
    m_playing = false;
    if (auto* player = qobject_cast<IUISoundPlayer*>(sender())) {
        player->Stop();
        // The slot runs inside a signal of this very player, so deleting it directly would destroy
        // the object while its code is still on the stack. deleteLater waits for the event loop.
        player->deleteLater();
    }
}

// ---- protocol forwards ----

void IUIController::GetCommonWord(const QString& id)
{
    IProtocolAgent::GetInstance()->GetCommonWord(id);
}

void IUIController::GetRebotResultByKey(const QString& text)
{
    IProtocolAgent::GetInstance()->GetRebotResultByKey(text);
}

void IUIController::ModifyPassword(const QString& oldPassword, const QString& newPassword)
{
    // Set before the request goes out, because the answer handler treats an empty pending password
    // as an answer nobody asked for. The unique connection below keeps repeated attempts from
    // handling one answer several times.
    m_pendingPassword = newPassword;
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_ModifyPasswordFinished, this,
            &IUIController::R_OnModifyPasswordFinished, Qt::UniqueConnection);
    IProtocolAgent::GetInstance()->ModifyPassword(oldPassword, newPassword);
}

void IUIController::R_OnModifyPasswordFinished(QString code, QString reason)
{
    // Copied and cleared before any branch, so that success and refusal alike leave nothing
    // pending and a repeated answer ends in the ignored case below.
    const QString password = m_pendingPassword;
    m_pendingPassword.clear();
    if (password.isEmpty()) {
        Log(__LINE__, QStringLiteral("password change answer without a request: ignored"));
        return;
    }
    if (code != QLatin1String("200")) {
        Log(__LINE__, QStringLiteral("password change refused: %1 %2").arg(code, reason));
        ShowMessageTip(QStringLiteral("密码修改失败!"));
        emit S_ModifyPasswordFinished(false);
        return;
    }
    // Stored before the tip and the signal, so a listener of S_ModifyPasswordFinished(true)
    // already finds the new password in place.
    KeepNewPassword(password);
    ShowMessageTip(QStringLiteral("密码修改成功!"));
    emit S_ModifyPasswordFinished(true);
}

void IUIController::ShowMessageTip(const QString& text)
{
    if (!m_noticePresenter) {
        Log(__LINE__, QStringLiteral("no notice presenter: tip not shown: %1").arg(text));
        return;
    }
    m_noticePresenter->ShowMessageTip(kNoticeTitle, text);
}

// The next automatic login, and Corvane's restart of the client, must use the
// password the server now holds.
void IUIController::KeepNewPassword(const QString& password)
{
    UILoginData* login = DbUiService::GetInstance()->UserInfoService()->LoginData();
    if (!login) {
        Log(__LINE__, QStringLiteral("no login data: new password not kept"));
        return;
    }
    // Has to precede SendLoginInfo at the end, which reads the password back from this same
    // record.
    login->Password(password);
    SessionService::GetInstance()->SetUserPass(login->UserName(), password);
    const CommInfo* local = SystemConfig()->LocalConfig();
    // The lambda dereferences local without a test. That holds because the condition below checks
    // local first and stops there when it is null.
    const auto on = [local](const char* key) { return local->GetValueByKey(QLatin1String(key)) == QLatin1String("1"); };
    if (local && local->GetValueByKey(QStringLiteral("username")) == login->UserName()
        && (on("autologin") || on("rememberpassword"))) {
        // Reached only when the local configuration belongs to this user and has automatic login
        // or the remembered password on; another account's saved password stays untouched.
        // LocalConfig() gives read-only access, so a copy is changed and handed back whole.
        CommInfo copy(*local);
        copy.SetValueByKey(QStringLiteral("password"), password);
        SystemConfig()->SetLocalConfig(copy);
    }
    SendLoginInfo();
}
