#pragma once

#include "DbUiFacade.h"

#include <QList>
#include <QString>

class CommInfo;
class ConstructionData;
class DbUiSystemConfigServiceImpl;
class UILoginData;
class UISystemTipData;

class TVDATA_EXPORT DbUiSystemConfigService : public DbUiFacade<DbUiSystemConfigServiceImpl>
{
public:
    explicit DbUiSystemConfigService(DbUiService* owner);
    ~DbUiSystemConfigService();

    // No lock: they touch only the caller's record.
    UISystemTipData* CreateInfo(UISystemTipData* source);
    void FreeObj(UISystemTipData* record);

    // Loads the program files and the machine's saved accounts.
    void Init(const QString& programDir = QString());
    // The program files are read from programDir, by default (empty) the
    // program's folder.
    void LoadSystemConfig(const QString& programDir = QString());
    void SystemConfig(const CommInfo& config);
    CommInfo* SystemConfig();
    QString GetCurrentVersion();
    QString GetSystemConfigByKey(const QString& key, const QString& defaultValue);

    void LoadDefaultSystemTipSetting(const QString& programDir = QString());
    void LoadEngineData(const QString& programDir = QString());
    void DefaultSystemTipList(QList<UISystemTipData*> list);
    int DefaultSystemTipList(const QString& typeKey, ConstructionData* factory, void* container);
    void* GetSystemTipByKey(const QString& type, const QString& typeKey, ConstructionData* factory);
    QString GetEngineNameById(const QString& id);
    // The engine's name as people read it ("cname", else "name"); empty for
    // an id not listed.
    QString GetEngineShownNameById(const QString& id);

    void LoadLocalConfig();
    // True when "locSetting.conf" was written.
    bool SetLocalConfig(const CommInfo& config);
    void ModifyLocalSetting(UILoginData* data);
    void SaveLocalSetting();
    CommInfo* LocalConfig();
    QList<CommInfo*> GetAccountList();
    CommInfo* GetAccountById(QString userName);
    void DelectAccount(QString userName);

    // The login flags take no lock.
    bool RetryLoginTag() const;
    void RetryLoginTag(bool on);
    bool OKLoginTag() const;
    void OKLoginTag(bool on);
};
