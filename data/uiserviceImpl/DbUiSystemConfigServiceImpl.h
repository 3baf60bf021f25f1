#pragma once

#include "DbUiStoreBase.h"
#include "SettingsFile.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>

class CommInfo;
class EngineInfo;
class UILoginData;
class UISystemTipData;

// What belongs to the installation and the machine rather than to one agent:
// "system.conf", "engines.conf" and the default "tipsetting.conf" beside the
// program (read only), and the saved accounts of "locSetting.conf" in the
// application-data root.
class TVDATA_EXPORT DbUiSystemConfigServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiSystemConfigServiceImpl(DbUiService* owner);
    ~DbUiSystemConfigServiceImpl() override;

    void Init(const QString& programDir = QString());

    // The program files ("system.conf", "engines.conf", "tipsetting.conf") are
    // read from programDir, by default (empty) the program's folder.

    // System settings.
    void LoadSystemConfig(const QString& programDir = QString());
    void SystemConfig(const CommInfo& config);
    CommInfo* SystemConfig() const { return m_systemConfig; }
    QString GetCurrentVersion() const { return m_currentVersion; }
    // The default when there are no system settings or the value is absent or empty.
    QString GetSystemConfigByKey(const QString& key, const QString& defaultValue) const;

    // Default notification settings and search engines.
    void LoadDefaultSystemTipSetting(const QString& programDir = QString());
    void LoadEngineData(const QString& programDir = QString());
    QList<UISystemTipData*> DefaultSystemTipList() const { return m_defaultTips; }
    // The store owns the given records from now on.
    void DefaultSystemTipList(QList<UISystemTipData*> list);
    UISystemTipData* GetSystemTipByKey(const QString& type) const;
    UISystemTipData* CreateInfo(UISystemTipData* source) const;
    void FreeObj(UISystemTipData* record) const;
    QString GetEngineNameById(const QString& id) const;
    QString GetEngineShownNameById(const QString& id) const;

    // Machine-local settings of the current account and the saved accounts.
    void LoadLocalConfig();
    CommInfo* LocalConfig() const { return m_localConfig; }
    bool SetLocalConfig(const CommInfo& config);
    void ModifyLocalSetting(UILoginData* data);
    void SaveLocalSetting();
    bool SaveAccountLocConfig();
    QList<CommInfo*> GetAccountList() const { return m_accounts; }
    CommInfo* GetAccountById(QString userName) const;
    // Removes the saved account (and the current account when it is that
    // one) and writes "locSetting.conf" at once.
    // Clients of several agents share "locSetting.conf": a save changes only
    // this client's own account (or removes the one asked) in what the file
    // holds at that moment, so what another client saved stays.
    void DelectAccount(QString userName);

    bool RetryLoginTag() const { return m_retryLogin; }
    void RetryLoginTag(bool on) { m_retryLogin = on; }
    bool OKLoginTag() const { return m_okLogin; }
    void OKLoginTag(bool on) { m_okLogin = on; }

    QString LocalConfigPath() const;

private:
    const EngineInfo* FindEngine(const QString& id) const;
    // The folder given, or the program's folder.
    static QString ProgramDir(const QString& given);
    // Writes this client's local settings into the file as it is on disk now
    // (removed: an account this client removes), under a lock other clients
    // take too.
    bool WriteLocalConfigFile(const QString& removed = QString());
    bool ReadProgramArray(const QString& folder, const QString& name, QList<QMap<QString, QString>>& elements);

    CommInfo* m_systemConfig = nullptr;
    QList<CommInfo*> m_accounts;
    CommInfo* m_localConfig = nullptr;
    QString m_currentVersion;
    QString m_buildNumber;
    std::atomic<bool> m_retryLogin{false};
    std::atomic<bool> m_okLogin{false};
    QList<UISystemTipData*> m_defaultTips;
    QList<EngineInfo*> m_engines;
    SettingsFile m_files;
};
