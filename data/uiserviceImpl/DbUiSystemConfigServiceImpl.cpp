/*
 * Reads the program's settings and the machine's saved accounts, and writes the accounts back.
 * Init runs the four loaders, and a file that cannot be read ends only its own loader. Accounts
 * pass through AccountFromJson when read and AccountToJson when written; both apply Normalise, so
 * the password and idle-minutes rules hold on either side. The current account lives in
 * m_localConfig, the list read at start in m_accounts. Saves and removals go through
 * WriteLocalConfigFile, which merges this client's account into the file's present contents.
 */
#include "DbUiSystemConfigServiceImpl.h"

#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "EngineInfo.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "UILoginData.h"
#include "UISystemTipData.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QLockFile>
#include <QSet>

namespace {

const char kSystemConfigSource[] = "uiserviceImpl/DbUiSystemConfigServiceImpl";
const char kPassword[] = "password";
const char kUserName[] = "username";
const char kAutoLeave[] = "autoleavestate";
// The file holds the current account and at most eight others.
const int kMaxSavedAccounts = 9;
// The lock beside "locSetting.conf" that the clients of one machine share.
const char kLockSuffix[] = ".lock";
// In milliseconds, as QLockFile takes them: a save can hold up its caller for ten seconds while
// another client has the lock.
constexpr int kLockWaitMs = 10000;
constexpr int kLockStaleMs = 5000;

// A place for the program's folder, as QString::arg fills one: "%" and a
// digit. Looked for by hand: a regular expression here would be compiled
// before the login window shows.
bool HasPlaceMarker(const QString& text)
{
    // A "%" at the very end, as in "100%", has no next character and ends the search. The search
    // resumes at i + 1, so in "%%1" the second "%" is still looked at and its "1" counts.
    for (int i = text.indexOf(QLatin1Char('%')); i >= 0 && i + 1 < text.size();
         i = text.indexOf(QLatin1Char('%'), i + 1)) {
        const QChar next = text.at(i + 1);
        if (next >= QLatin1Char('0') && next <= QLatin1Char('9'))
            return true;
    }
    return false;
}

void LogSystemConfigError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kSystemConfigSource), line, message);
}

// The password is kept only while the account logs in automatically or
// remembers it.
bool KeepsPassword(const QMap<QString, QString>& account)
{
    return account.value(QStringLiteral("autologin")) == QLatin1String("1")
           || account.value(QStringLiteral("rememberpassword")) == QLatin1String("1");
}

bool IsWholeNumberAtLeast(const QString& text, int minimum)
{
    // Text that toInt refuses, such as "abc", "5.5" or a number too large for int, leaves ok
    // false; blanks around a number are accepted.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= minimum;
}

// Rules every account map follows, in memory and on disk.
void Normalise(QMap<QString, QString>& account)
{
    if (!KeepsPassword(account))
        account.remove(QLatin1String(kPassword));
    // Idle minutes that are no number would mean "leave at once": off instead.
    const QString autoLeave = account.value(QLatin1String(kAutoLeave));
    // Empty is the stored form of off and passes silently. With a minimum of 1, "0", "-3" and
    // "abc" are logged and emptied, while "15" stays.
    if (!autoLeave.isEmpty() && !IsWholeNumberAtLeast(autoLeave, 1)) {
        LogSystemConfigError(__LINE__, QStringLiteral("自动离开分钟数无效, 已关闭: %1").arg(autoLeave));
        account.insert(QLatin1String(kAutoLeave), QString());
    }
}

QMap<QString, QString> AccountFromJson(const Json::Value& object)
{
    QMap<QString, QString> account;
    JsonHelper::ToMap(object, account);
    auto password = account.find(QLatin1String(kPassword));
    // The file holds the password as Base64 of its UTF-8 bytes: "YWJj" becomes "abc" here.
    // Decoding comes before Normalise, which may remove the entry this iterator points to.
    if (password != account.end())
        *password = QString::fromUtf8(QByteArray::fromBase64(password->toUtf8()));
    Normalise(account);
    return account;
}

// Takes the map by value so that Normalise changes a copy and not the caller's account. The rules
// are applied again because values may have been set since the last Normalise, as
// ModifyLocalSetting does.
Json::Value AccountToJson(QMap<QString, QString> account)
{
    Normalise(account);
    Json::Value object(Json::objectValue);
    for (auto it = account.cbegin(); it != account.cend(); ++it) {
        const QString value = it.key() == QLatin1String(kPassword) ? QString::fromLatin1(it.value().toUtf8().toBase64())
                                                                  : it.value();
        object[it.key().toStdString()] = value.toStdString();
    }
    return object;
}

CommInfo* NewCommInfo(const QMap<QString, QString>& values)
{
    auto* info = new CommInfo;
    info->AddCommInfo(values);
    return info;
}

} // namespace

// The version set here stands until SystemConfig builds another, with m_buildNumber as its last
// part.
DbUiSystemConfigServiceImpl::DbUiSystemConfigServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_currentVersion(QStringLiteral("5.0.2.14"))
    , m_buildNumber(QStringLiteral("14"))
    , m_files(kSystemConfigSource)
{
}

DbUiSystemConfigServiceImpl::~DbUiSystemConfigServiceImpl()
{
    delete m_systemConfig;
    delete m_localConfig;
    RecordOwnership::DeleteAll(m_accounts);
    RecordOwnership::DeleteAll(m_defaultTips);
    RecordOwnership::DeleteAll(m_engines);
}

void DbUiSystemConfigServiceImpl::Init(const QString& programDir)
{
    // The system settings come first because they set up the log, which Normalise may write to
    // while LoadLocalConfig runs.
    LoadSystemConfig(programDir);
    LoadEngineData(programDir);
    LoadDefaultSystemTipSetting(programDir);
    LoadLocalConfig();
}

// ---- system settings ----

QString DbUiSystemConfigServiceImpl::ProgramDir(const QString& given)
{
    return given.isEmpty() ? UtilsHelper::GetAppDirPath() : given;
}

void DbUiSystemConfigServiceImpl::LoadSystemConfig(const QString& programDir)
{
    Json::Value root;
    // On failure SystemConfig is not called, so the version and any settings already held stay.
    if (!m_files.ReadObject(ProgramDir(programDir) + QStringLiteral("/system.conf"), root))
        return;
    QMap<QString, QString> values;
    JsonHelper::ToMap(root, values);
    CommInfo config;
    config.AddCommInfo(values);
    SystemConfig(config);
}

void DbUiSystemConfigServiceImpl::SystemConfig(const CommInfo& config)
{
    delete m_systemConfig;
    m_systemConfig = new CommInfo(config);
    const QString version = GetSystemConfigByKey(QStringLiteral("version"), QStringLiteral("3.0.0"));
    m_currentVersion = QStringLiteral("%1.%2").arg(version, m_buildNumber);
    LogHelper::GetInstance()->Init(config.GetValueByKey(QStringLiteral("islog")));
}

QString DbUiSystemConfigServiceImpl::GetSystemConfigByKey(const QString& key, const QString& defaultValue) const
{
    if (!m_systemConfig)
        return defaultValue;
    const QString value = m_systemConfig->GetValueByKey(key);
    return value.isEmpty() ? defaultValue : value;
}

// ---- default tips and engines ----

bool DbUiSystemConfigServiceImpl::ReadProgramArray(const QString& folder, const QString& name,
                                                   QList<QMap<QString, QString>>& elements)
{
    Json::Value root;
    // The two-argument arg fills both places in one pass, so a "%2" in the folder's own name is
    // not taken for a place.
    if (!m_files.ReadArray(QStringLiteral("%1/%2").arg(folder, name), root))
        return false;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        QMap<QString, QString> element;
        JsonHelper::ToMap(root[i], element);
        elements.append(element);
    }
    return true;
}

void DbUiSystemConfigServiceImpl::LoadDefaultSystemTipSetting(const QString& programDir)
{
    const QString folder = ProgramDir(programDir);
    QList<QMap<QString, QString>> elements;
    if (!ReadProgramArray(folder, QStringLiteral("tipsetting.conf"), elements))
        return;
    const QString one = QStringLiteral("1");
    for (const auto& element : qAsConst(elements)) {
        auto* tip = new UISystemTipData;
        tip->SetType(element.value(QStringLiteral("type")));
        tip->SetVoiceType(element.value(QStringLiteral("voiceType")));
        QString voiceFile = element.value(QStringLiteral("voiceFileName"));
        // Calling arg on a text without a place only prints a Qt warning. With the folder
        // "C:/App", "%1/msg.wav" becomes "C:/App/msg.wav".
        if (HasPlaceMarker(voiceFile))
            voiceFile = voiceFile.arg(folder);
        tip->SetVoiceFileName(voiceFile);
        // Only the exact text "1" switches a flag on; a missing key reads as off.
        tip->IsBubbleTip(element.value(QStringLiteral("isBubbleTip")) == one);
        tip->IsShowMainWndTip(element.value(QStringLiteral("isShowMainWndTip")) == one);
        tip->IsEnable(element.value(QStringLiteral("isEnable")) == one);
        m_defaultTips.append(tip);
    }
}

void DbUiSystemConfigServiceImpl::LoadEngineData(const QString& programDir)
{
    QList<QMap<QString, QString>> elements;
    if (!ReadProgramArray(ProgramDir(programDir), QStringLiteral("engines.conf"), elements))
        return;
    for (const auto& element : qAsConst(elements)) {
        auto* engine = new EngineInfo;
        engine->Id = element.value(QStringLiteral("id"));
        engine->Name = element.value(QStringLiteral("name"));
        engine->CName = element.value(QStringLiteral("cname"));
        engine->Url = element.value(QStringLiteral("url"));
        m_engines.append(engine);
    }
}

void DbUiSystemConfigServiceImpl::DefaultSystemTipList(QList<UISystemTipData*> list)
{
    // Records the caller hands back must survive the swap: with a and b held and b and c given,
    // only a is deleted. It goes at once, so pointers to it read earlier end here.
    const QSet<UISystemTipData*> kept(list.cbegin(), list.cend());
    for (UISystemTipData* old : qAsConst(m_defaultTips)) {
        if (!kept.contains(old))
            delete old;
    }
    m_defaultTips = list;
}

UISystemTipData* DbUiSystemConfigServiceImpl::GetSystemTipByKey(const QString& type) const
{
    // A list given to DefaultSystemTipList may contain nulls, so they are skipped; the first tip
    // of the type wins.
    for (UISystemTipData* tip : m_defaultTips) {
        if (tip && tip->GetType() == type)
            return tip;
    }
    return nullptr;
}

UISystemTipData* DbUiSystemConfigServiceImpl::CreateInfo(UISystemTipData* source) const
{
    return new UISystemTipData(source);
}

void DbUiSystemConfigServiceImpl::FreeObj(UISystemTipData* record) const
{
    // For records that are not in m_defaultTips: the destructor would delete a listed one a second
    // time.
    delete record;
}

const EngineInfo* DbUiSystemConfigServiceImpl::FindEngine(const QString& id) const
{
    // An engine read without an "id" has an empty one; this check keeps an empty id from finding
    // it.
    if (id.isEmpty())
        return nullptr;
    for (const EngineInfo* engine : m_engines) {
        if (engine->Id == id)
            return engine;
    }
    return nullptr;
}

QString DbUiSystemConfigServiceImpl::GetEngineNameById(const QString& id) const
{
    const EngineInfo* engine = FindEngine(id);
    return engine ? engine->Name : QString();
}

QString DbUiSystemConfigServiceImpl::GetEngineShownNameById(const QString& id) const
{
    const EngineInfo* engine = FindEngine(id);
    if (!engine)
        return QString();
    return engine->CName.isEmpty() ? engine->Name : engine->CName;
}

// ---- machine-local settings and saved accounts ----

QString DbUiSystemConfigServiceImpl::LocalConfigPath() const
{
    return QStringLiteral("%1/%2").arg(UtilsHelper::GetAppDataDir(), QStringLiteral("locSetting.conf"));
}

void DbUiSystemConfigServiceImpl::LoadLocalConfig()
{
    Json::Value root;
    // On a first start without the file m_localConfig stays null, and SetLocalConfig and
    // SaveAccountLocConfig then write nothing.
    if (!m_files.ReadObject(LocalConfigPath(), root))
        return;
    delete m_localConfig;
    m_localConfig = NewCommInfo(AccountFromJson(root["currentaccount"]));
    const Json::Value& list = root["accountlist"];
    if (!list.isArray())
        return;
    // This is the list as of loading: saves do not add to it, and only DelectAccount takes from
    // it.
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        m_accounts.append(NewCommInfo(AccountFromJson(list[i])));
}

bool DbUiSystemConfigServiceImpl::SetLocalConfig(const CommInfo& config)
{
    if (!m_localConfig) {
        LogSystemConfigError(__LINE__, QStringLiteral("尚无本地账号设置, 忽略本地设置的修改"));
        return false;
    }
    // The values are copied before the delete below, since config may be the very object
    // LocalConfig returned.
    QMap<QString, QString> values = config.InfoMap();
    Normalise(values);
    delete m_localConfig;
    m_localConfig = NewCommInfo(values);
    return SaveAccountLocConfig();
}

void DbUiSystemConfigServiceImpl::ModifyLocalSetting(UILoginData* data)
{
    if (!data)
        return;
    // Without settings from the file, start with automatic leaving off so that there is a map to
    // fill.
    if (!m_localConfig)
        m_localConfig = NewCommInfo({{QLatin1String(kAutoLeave), QString()}});
    // Starting from the stored values keeps the entries the login data does not supply, such as
    // the idle minutes.
    QMap<QString, QString> values = m_localConfig->InfoMap();
    values.insert(QLatin1String(kUserName), data->UserName());
    values.insert(QStringLiteral("state"), QString::number(data->UserState()));
    const bool autoLogin = data->IsAutoLogin();
    // Automatic login implies remembering: with IsAutoLogin true and IsRemember false, both flags
    // become "1" and the password is kept.
    const bool remember = autoLogin || data->IsRemember();
    values.insert(QStringLiteral("autologin"), autoLogin ? QStringLiteral("1") : QStringLiteral("0"));
    values.insert(QStringLiteral("rememberpassword"), remember ? QStringLiteral("1") : QStringLiteral("0"));
    if (remember)
        values.insert(QLatin1String(kPassword), data->Password());
    else
        values.remove(QLatin1String(kPassword));
    delete m_localConfig;
    m_localConfig = NewCommInfo(values);
}

void DbUiSystemConfigServiceImpl::SaveLocalSetting()
{
    DbUiUserInfoService* users = Owner() ? Owner()->UserInfoService() : nullptr;
    UILoginData* data = users ? users->LoginData() : nullptr;
    if (data) {
        // Must come first: it replaces m_localConfig, creating it if needed, so the values set
        // below go into the object that is saved.
        ModifyLocalSetting(data);
        m_localConfig->SetValueByKey(QStringLiteral("userpicture"), QString());
        if (UIUserInfo* user = users->UserInfo())
            m_localConfig->SetValueByKey(QStringLiteral("nickname"), user->GetDisplayName());
    }
    SaveAccountLocConfig();
}

bool DbUiSystemConfigServiceImpl::SaveAccountLocConfig()
{
    return m_localConfig && WriteLocalConfigFile();
}

bool DbUiSystemConfigServiceImpl::WriteLocalConfigFile(const QString& removed)
{
    const QString path = LocalConfigPath();
    // The lock lasts until the function returns and so covers reading, merging and writing. Were
    // the file read before it, two clients could start from the same contents and the later write
    // would drop what the earlier one saved.
    QLockFile lock(path + QLatin1String(kLockSuffix));
    // A lock left by a killed client is taken over at once (one killed before
    // it wrote its process id, once it is a few seconds old): a writer holds
    // it only for one read and one write.
    lock.setStaleLockTime(kLockStaleMs);
    if (!lock.tryLock(kLockWaitMs))
        LogSystemConfigError(__LINE__, QStringLiteral("账号列表文件被占用, 未加锁写入: %1").arg(path));

    // What the file holds now: other clients may have saved since this one
    // read it. An unreadable file gives what this client read at start.
    QList<QMap<QString, QString>> accounts;
    QMap<QString, QString> diskCurrent;
    Json::Value disk;
    if (m_files.ReadObject(path, disk)) {
        if (disk.isMember("currentaccount"))
            diskCurrent = AccountFromJson(disk["currentaccount"]);
        const Json::Value& list = disk["accountlist"];
        // The isArray test guards the indexing, which JsonCpp allows only on arrays and null; a
        // missing list adds nothing.
        for (Json::ArrayIndex i = 0; list.isArray() && i < list.size(); ++i)
            accounts.append(AccountFromJson(list[i]));
    } else {
        for (const CommInfo* account : qAsConst(m_accounts)) {
            if (account)
                accounts.append(account->InfoMap());
        }
    }

    Json::Value root(Json::objectValue);
    Json::Value list(Json::arrayValue);
    QString currentName = removed;
    QMap<QString, QString> current;
    // m_localConfig is null here only when DelectAccount calls. Removing "b" while the file names
    // "a" as current keeps "a"; if the file names "b", no current account is written.
    if (m_localConfig)
        current = m_localConfig->InfoMap();
    else if (!diskCurrent.isEmpty() && diskCurrent.value(QLatin1String(kUserName)) != removed)
        current = diskCurrent; // another client's current account stays current
    // The current account also heads the list, so the limit below cannot push it out. Without one,
    // currentName stays the removed name.
    if (!current.isEmpty() || m_localConfig) {
        currentName = current.value(QLatin1String(kUserName));
        root["currentaccount"] = AccountToJson(current);
        list.append(root["currentaccount"]);
    }
    // The current account is already listed with its new values, so its old entry is skipped, as
    // is the removed one. When b saves into a file listing a, b, c, the result is b, a, c.
    for (const auto& account : qAsConst(accounts)) {
        const QString name = account.value(QLatin1String(kUserName));
        if (name == currentName || (!removed.isEmpty() && name == removed))
            continue;
        // Each save puts its own account in front, so the cut at the end falls on accounts that
        // have not been current for longest.
        if (int(list.size()) >= kMaxSavedAccounts)
            break;
        list.append(AccountToJson(account));
    }
    root["accountlist"] = list;
    return m_files.Write(path, root, SettingsFile::OwnerOnly);
}

// Null when no saved account has the name. The record stays the store's, and DelectAccount for
// that name deletes it.
CommInfo* DbUiSystemConfigServiceImpl::GetAccountById(QString userName) const
{
    for (CommInfo* account : m_accounts) {
        if (account && account->GetValueByKey(QLatin1String(kUserName)) == userName)
            return account;
    }
    return nullptr;
}

void DbUiSystemConfigServiceImpl::DelectAccount(QString userName)
{
    // The removal is written at once: a removed account, and its password,
    // must not come back at the next start. Removing the current account
    // ends its automatic login too.
    CommInfo* account = GetAccountById(userName);
    // Checked apart from m_accounts, which may lack the current account, for example after its
    // first login here. A name found in neither place leaves the file untouched.
    const bool isCurrent =
        m_localConfig && m_localConfig->GetValueByKey(QLatin1String(kUserName)) == userName;
    if (!account && !isCurrent)
        return;
    if (account) {
        m_accounts.removeOne(account);
        delete account;
    }
    // Must be cleared before the write: WriteLocalConfigFile puts m_localConfig at the head of the
    // list whatever name is being removed.
    if (isCurrent) {
        delete m_localConfig;
        m_localConfig = nullptr;
    }
    WriteLocalConfigFile(userName);
}
