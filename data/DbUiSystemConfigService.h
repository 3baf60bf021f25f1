#pragma once

#include "DbUiFacade.h"
#include "DbUiSystemConfigServiceImpl.h"

class ConstructionData;

class TVDATA_EXPORT DbUiSystemConfigService : public DbUiFacade<DbUiSystemConfigServiceImpl>
{
public:
    explicit DbUiSystemConfigService(DbUiService* owner);

    // No lock: they touch only the caller's record.
    UISystemTipData* CreateInfo(UISystemTipData* source);
    void FreeObj(UISystemTipData* record);

    void Init();
    void LoadSystemConfig();
    void SystemConfig(const CommInfo& config);
    CommInfo* SystemConfig();
    QString GetCurrentVersion();
    QString GetSystemConfigByKey(const QString& key, const QString& defaultValue);

    void LoadDefaultSystemTipSetting();
    void LoadEngineData();
    void DefaultSystemTipList(QList<UISystemTipData*> list);
    int DefaultSystemTipList(const QString& typeKey, ConstructionData* factory, void* container);
    void* GetSystemTipByKey(const QString& type, const QString& typeKey, ConstructionData* factory);
    QString GetEngineNameById(const QString& id);

    void LoadLocalConfig();
    void SetLocalConfig(const CommInfo& config);
    void ModifyLocalSetting(UILoginData* data);
    void SaveLocalSetting();
    CommInfo* LocalConfig();
    QList<CommInfo*> GetAccountList();
    CommInfo* GetAccountById(QString userName);
    void DelectAccount(QString userName);

    // The login flags take no lock.
    bool RetryLoginTag() const { return m_store->RetryLoginTag(); }
    void RetryLoginTag(bool on) { m_store->RetryLoginTag(on); }
    bool OKLoginTag() const { return m_store->OKLoginTag(); }
    void OKLoginTag(bool on) { m_store->OKLoginTag(on); }
};
