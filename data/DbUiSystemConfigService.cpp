/*
 * Gives locked access to the program's configuration, default tips, engine names and the accounts
 * saved on this machine. Calls that reach shared data run as lambdas inside Locked; the login
 * flags and the making and freeing of tip records go straight to the store. Tips leave as copies
 * made through CopyOut, whereas configuration and account getters return the store's pointers.
 * Nothing is signalled from here when a setting changes.
 */
#include "DbUiSystemConfigService.h"

#include "CopyOut.h"
#include "DbUiSystemConfigServiceImpl.h"
#include "UISystemTipData.h"

DbUiSystemConfigService::DbUiSystemConfigService(DbUiService* owner)
    : DbUiFacade<DbUiSystemConfigServiceImpl>(owner)
{
}

DbUiSystemConfigService::~DbUiSystemConfigService() = default;

bool DbUiSystemConfigService::RetryLoginTag() const
{
    return m_store->RetryLoginTag();
}

// Both login flags skip the lock, so they can be read or set while a long load holds it.
void DbUiSystemConfigService::RetryLoginTag(bool on)
{
    m_store->RetryLoginTag(on);
}

bool DbUiSystemConfigService::OKLoginTag() const
{
    return m_store->OKLoginTag();
}

void DbUiSystemConfigService::OKLoginTag(bool on)
{
    m_store->OKLoginTag(on);
}

// Pairs with FreeObj: both go through the store, so the same class that made the record also
// disposes of it.
UISystemTipData* DbUiSystemConfigService::CreateInfo(UISystemTipData* source)
{
    return m_store->CreateInfo(source);
}

void DbUiSystemConfigService::FreeObj(UISystemTipData* record)
{
    m_store->FreeObj(record);
}

// Loads everything in one locked span; other locked calls wait until it is complete. An empty
// programDir is passed on unchanged for the store to resolve.
void DbUiSystemConfigService::Init(const QString& programDir)
{
    Locked([&](Store* store) { store->Init(programDir); });
}

void DbUiSystemConfigService::LoadSystemConfig(const QString& programDir)
{
    Locked([&](Store* store) { store->LoadSystemConfig(programDir); });
}

void DbUiSystemConfigService::SystemConfig(const CommInfo& config)
{
    Locked([&](Store* store) { store->SystemConfig(config); });
}

CommInfo* DbUiSystemConfigService::SystemConfig()
{
    return Locked([](Store* store) { return store->SystemConfig(); });
}

QString DbUiSystemConfigService::GetCurrentVersion()
{
    return Locked([](Store* store) { return store->GetCurrentVersion(); });
}

// The default travels with the key, so lookup and fallback are settled in the same locked call.
QString DbUiSystemConfigService::GetSystemConfigByKey(const QString& key, const QString& defaultValue)
{
    return Locked([&](Store* store) { return store->GetSystemConfigByKey(key, defaultValue); });
}

void DbUiSystemConfigService::LoadDefaultSystemTipSetting(const QString& programDir)
{
    Locked([&](Store* store) { store->LoadDefaultSystemTipSetting(programDir); });
}

void DbUiSystemConfigService::LoadEngineData(const QString& programDir)
{
    Locked([&](Store* store) { store->LoadEngineData(programDir); });
}

// Only the list is copied; the record pointers in it are the caller's own.
void DbUiSystemConfigService::DefaultSystemTipList(QList<UISystemTipData*> list)
{
    Locked([&](Store* store) { store->DefaultSystemTipList(list); });
}

// The copy into container is finished before the lock is released, so a reload of the tips cannot
// change the list under it.
int DbUiSystemConfigService::DefaultSystemTipList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* store) {
        return CopyOut::List(store->DefaultSystemTipList(), typeKey, factory, container);
    });
}

// Here type names the tip wanted, while typeKey and factory only go to CopyOut.
void* DbUiSystemConfigService::GetSystemTipByKey(const QString& type, const QString& typeKey,
                                                 ConstructionData* factory)
{
    return Locked([&](Store* store) { return CopyOut::ByKey(store->GetSystemTipByKey(type), typeKey, factory); });
}

QString DbUiSystemConfigService::GetEngineNameById(const QString& id)
{
    return Locked([&](Store* store) { return store->GetEngineNameById(id); });
}

QString DbUiSystemConfigService::GetEngineShownNameById(const QString& id)
{
    return Locked([&](Store* store) { return store->GetEngineShownNameById(id); });
}

void DbUiSystemConfigService::LoadLocalConfig()
{
    Locked([](Store* store) { store->LoadLocalConfig(); });
}

// The result reports the file write and should be checked, since no signal or other notice follows
// a failure here.
bool DbUiSystemConfigService::SetLocalConfig(const CommInfo& config)
{
    return Locked([&](Store* store) { return store->SetLocalConfig(config); });
}

void DbUiSystemConfigService::ModifyLocalSetting(UILoginData* data)
{
    Locked([&](Store* store) { store->ModifyLocalSetting(data); });
}

void DbUiSystemConfigService::SaveLocalSetting()
{
    Locked([](Store* store) { store->SaveLocalSetting(); });
}

CommInfo* DbUiSystemConfigService::LocalConfig()
{
    return Locked([](Store* store) { return store->LocalConfig(); });
}

// The returned list belongs to the caller, but its elements are the pointers the store supplied,
// and the lock is free again by the time they are used.
QList<CommInfo*> DbUiSystemConfigService::GetAccountList()
{
    return Locked([](Store* store) { return store->GetAccountList(); });
}

CommInfo* DbUiSystemConfigService::GetAccountById(QString userName)
{
    return Locked([&](Store* store) { return store->GetAccountById(userName); });
}

// Takes the account by user name, the same key as GetAccountById.
void DbUiSystemConfigService::DelectAccount(QString userName)
{
    Locked([&](Store* store) { store->DelectAccount(userName); });
}
