/*
 * Puts the agent's settings store behind one locked door. Methods mostly hand a lambda to Locked,
 * which runs it on the store with the lock held and passes its result back; the protocol agent and
 * the adapt flag go to the store directly. The setters near the end hold the lock for the store
 * call alone and then emit on m_sign, so listeners are told once it is free. Lists and keyed
 * records are copied out through CopyOut inside the lock, while the other object getters return
 * the pointer the store gave.
 */
#include "DbUiPersonalConfigService.h"

#include "AutoReplaySetting.h"
#include "CommInfo.h"
#include "CopyOut.h"
#include "CTabItemInfo.h"
#include "DbUiPersonalConfigServiceImpl.h"
#include "GlobalConfig.h"
#include "PermissionsSetting.h"
#include "UISystemTipData.h"

// The base class and m_sign are both built before this body runs, so both ends of the connection
// exist here. Forwarding signal to signal lets listeners connect to m_sign alone and still hear of
// changes that did not come through a setter of this class.
DbUiPersonalConfigService::DbUiPersonalConfigService(DbUiService* owner)
    : DbUiFacade<DbUiPersonalConfigServiceImpl>(owner)
{
    // A settings copy taken over from the server is announced by the store.
    QObject::connect(m_store, &Store::S_OtherSettingChanged, &m_sign, &DbPersonalConfigSign::S_OtherSettingChanged);
}

DbUiPersonalConfigService::~DbUiPersonalConfigService() = default;

void DbUiPersonalConfigService::ProtocolAgent(IBaseProtocolAgent* agent)
{
    m_store->ProtocolAgent(agent);
}

bool DbUiPersonalConfigService::IsAdaptResult() const
{
    return m_store->IsAdaptResult();
}

// Set and read without the lock, so neither waits for a load or save that is running under it.
void DbUiPersonalConfigService::IsAdaptResult(bool on)
{
    m_store->IsAdaptResult(on);
}

// The whole initialisation runs in one locked span, so other locked calls see the settings before
// it or after it, not halfway through.
void DbUiPersonalConfigService::InitPersonalConfig()
{
    Locked([](Store* store) { store->InitPersonalConfig(); });
}

void DbUiPersonalConfigService::LoadOtherSetting()
{
    Locked([](Store* store) { store->LoadOtherSetting(); });
}

void DbUiPersonalConfigService::SaveOtherSetting()
{
    Locked([](Store* store) { store->SaveOtherSetting(); });
}

void DbUiPersonalConfigService::SaveSettingToServer()
{
    Locked([](Store* store) { store->SaveSettingToServer(); });
}

// Takes the three parts of a server reply to the store in one locked step. Nothing is emitted
// here: when the store takes over the server's copy it signals that itself, and the connection
// made in the constructor passes it on.
void DbUiPersonalConfigService::DoGetSettingFinished(QString code, QString reason, QString body)
{
    Locked([&](Store* store) { store->DoGetSettingFinished(code, reason, body); });
}

QString DbUiPersonalConfigService::GetOtherConfigByKey(const QString& key, const QString& defaultValue)
{
    return Locked([&](Store* store) { return store->GetOtherConfigByKey(key, defaultValue); });
}

// The lock covers fetching the pointer, not what the caller does with it afterwards. To change
// single values use SetUserOtherValues, which reads, merges and stores in one locked step and also
// allows for a null result from this getter.
CommInfo* DbUiPersonalConfigService::GetUserOtherSetting()
{
    return Locked([](Store* store) { return store->GetUserOtherSetting(); });
}

void DbUiPersonalConfigService::CurrentUserId(QString id)
{
    Locked([&](Store* store) { store->CurrentUserId(id); });
}

QString DbUiPersonalConfigService::CurrentUserId()
{
    return Locked([](Store* store) { return store->CurrentUserId(); });
}

QFont DbUiPersonalConfigService::GetUserFontStyle()
{
    return Locked([](Store* store) { return store->GetUserFontStyle(); });
}

QFont DbUiPersonalConfigService::GetVisitorFontStyle()
{
    return Locked([](Store* store) { return store->GetVisitorFontStyle(); });
}

// Sends no signal through m_sign, unlike the notifying setters further down. Loading and saving
// the font are separate calls, each with its own locked span.
void DbUiPersonalConfigService::SetUserFontStyle(QFont font)
{
    Locked([&](Store* store) { store->SetUserFontStyle(font); });
}

void DbUiPersonalConfigService::SetVisitorFontStyle(QFont font)
{
    Locked([&](Store* store) { store->SetVisitorFontStyle(font); });
}

void DbUiPersonalConfigService::LoadUserFontStyle()
{
    Locked([](Store* store) { store->LoadUserFontStyle(); });
}

void DbUiPersonalConfigService::LoadVisitorFontStyle()
{
    Locked([](Store* store) { store->LoadVisitorFontStyle(); });
}

void DbUiPersonalConfigService::SaveUserFontStyle()
{
    Locked([](Store* store) { store->SaveUserFontStyle(); });
}

void DbUiPersonalConfigService::SaveVisitorFontStyle()
{
    Locked([](Store* store) { store->SaveVisitorFontStyle(); });
}

QString DbUiPersonalConfigService::GetUserColor()
{
    return Locked([](Store* store) { return store->GetUserColor(); });
}

QString DbUiPersonalConfigService::GetVisitorColor()
{
    return Locked([](Store* store) { return store->GetVisitorColor(); });
}

// The colour travels as plain text; its format is not checked on the way to the store.
void DbUiPersonalConfigService::SetUserColor(QString color)
{
    Locked([&](Store* store) { store->SetUserColor(color); });
}

void DbUiPersonalConfigService::SetVisitorColor(QString color)
{
    Locked([&](Store* store) { store->SetVisitorColor(color); });
}

void DbUiPersonalConfigService::LoadCustomSystemTipSetting()
{
    Locked([](Store* store) { store->LoadCustomSystemTipSetting(); });
}

void DbUiPersonalConfigService::ClearCustomList()
{
    Locked([](Store* store) { store->ClearCustomList(); });
}

void DbUiPersonalConfigService::SaveCustomSystemTipSetting()
{
    Locked([](Store* store) { store->SaveCustomSystemTipSetting(); });
}

GlobalConfig* DbUiPersonalConfigService::GetGlobalConfig()
{
    return Locked([](Store* store) { return store->GetGlobalConfig(); });
}

// The parameter is the caller's copy, made before the lock is taken, so the store does not read
// the caller's own object while it holds the lock.
void DbUiPersonalConfigService::CreateGlobalConfig(GlobalConfig config)
{
    Locked([&](Store* store) { store->CreateGlobalConfig(config); });
}

PermissionsSetting* DbUiPersonalConfigService::GetPermissionsSetting()
{
    return Locked([](Store* store) { return store->GetPermissionsSetting(); });
}

void DbUiPersonalConfigService::SetPermissionsSetting(PermissionsSetting setting)
{
    Locked([&](Store* store) { store->SetPermissionsSetting(setting); });
}

// Asked under the lock that SetPermissionsSetting also takes, so a check falls either before or
// after a replacement of the permissions.
bool DbUiPersonalConfigService::HasPermissionByKey(QString key)
{
    return Locked([&](Store* store) { return store->HasPermissionByKey(key); });
}

AutoReplaySetting* DbUiPersonalConfigService::GetAutoReplaySetting()
{
    return Locked([](Store* store) { return store->GetAutoReplaySetting(); });
}

void DbUiPersonalConfigService::SetAutoReplaySetting(AutoReplaySetting setting)
{
    Locked([&](Store* store) { store->SetAutoReplaySetting(setting); });
}

// The list is read by reference while the lock is held. GetTabInfoList is the way back out, and it
// delivers copies rather than this type.
void DbUiPersonalConfigService::SetTabInfoList(const QList<CTabItemInfo>& list)
{
    Locked([&](Store* store) { store->SetTabInfoList(list); });
}

void DbUiPersonalConfigService::ClearTabInfoList()
{
    Locked([](Store* store) { store->ClearTabInfoList(); });
}

void DbUiPersonalConfigService::SetIcon2String(const QString& text)
{
    Locked([&](Store* store) { store->SetIcon2String(text); });
}

void DbUiPersonalConfigService::SummarizeStatus(ESUMMARIZEONCLOSE status)
{
    Locked([&](Store* store) { store->SummarizeStatus(status); });
}

ESUMMARIZEONCLOSE DbUiPersonalConfigService::SummarizeStatus()
{
    return Locked([](Store* store) { return store->SummarizeStatus(); });
}

CommInfo* DbUiPersonalConfigService::GetCompanyInfoSetting()
{
    return Locked([](Store* store) { return store->GetCompanyInfoSetting(); });
}

void DbUiPersonalConfigService::SetCompanyInfoSetting(const CommInfo& info)
{
    Locked([&](Store* store) { store->SetCompanyInfoSetting(info); });
}

void DbUiPersonalConfigService::SetExtString(QString text)
{
    Locked([&](Store* store) { store->SetExtString(text); });
}

QString DbUiPersonalConfigService::GetExtNameByKey(QString key)
{
    return Locked([&](Store* store) { return store->GetExtNameByKey(key); });
}

// Each call locks for one pair only. When several pairs are added in a row, another caller may
// read between two of them.
void DbUiPersonalConfigService::AddExtendMap(QString key, QString value)
{
    Locked([&](Store* store) { store->AddExtendMap(key, value); });
}

QString DbUiPersonalConfigService::GetExtendInitDataByKey(const QString& key)
{
    return Locked([&](Store* store) { return store->GetExtendInitDataByKey(key); });
}

QString DbUiPersonalConfigService::MobileHiddenTime()
{
    return Locked([](Store* store) { return store->MobileHiddenTime(); });
}

QString DbUiPersonalConfigService::MobileHidden()
{
    return Locked([](Store* store) { return store->MobileHidden(); });
}

void DbUiPersonalConfigService::MobileHiddenTime(QString value)
{
    Locked([&](Store* store) { store->MobileHiddenTime(value); });
}

void DbUiPersonalConfigService::MobileHidden(QString value)
{
    Locked([&](Store* store) { store->MobileHidden(value); });
}

CommInfo* DbUiPersonalConfigService::GetChatSetting()
{
    return Locked([](Store* store) { return store->GetChatSetting(); });
}

CommInfo* DbUiPersonalConfigService::GetMonitorVisitorFilterSetting()
{
    return Locked([](Store* store) { return store->GetMonitorVisitorFilterSetting(); });
}

CommInfo* DbUiPersonalConfigService::GetMonitorCustomerFilterSetting()
{
    return Locked([](Store* store) { return store->GetMonitorCustomerFilterSetting(); });
}

CommInfo* DbUiPersonalConfigService::GetMonitorChatFilterSetting()
{
    return Locked([](Store* store) { return store->GetMonitorChatFilterSetting(); });
}

// Notifying setters: the store call under the lock, the announcement after it.

bool DbUiPersonalConfigService::SetUserOtherSetting(const CommInfo& setting)
{
    // The result is kept in a local because the signal must go out between the store call and the
    // return.
    const bool written = Locked([&](Store* store) { return store->SetUserOtherSetting(setting); });
    // Emitted whether or not the file was written: listeners hear of the call, and only the caller
    // learns of a failed write.
    m_sign.EmitOtherSettingChanged();
    return written;
}

bool DbUiPersonalConfigService::SetUserOtherValue(const QString& key, const QString& value)
{
    // Wraps the pair in a map with one entry, so a single value takes the same merge, lock and
    // signal path as several.
    return SetUserOtherValues({{key, value}});
}

// Changes some values without the caller supplying the rest. With a=1 stored and b=2 passed in,
// the store is handed a map holding both. An empty map still goes through the store call and the
// signal.
bool DbUiPersonalConfigService::SetUserOtherValues(const QMap<QString, QString>& values)
{
    // Reading, merging and storing share one locked span. With separate calls, two callers could
    // start from the same old map and the later one would drop the other's change.
    const bool written = Locked([&](Store* store) {
        CommInfo setting;
        // With nothing stored yet the pointer is null, setting stays default-built, and the new
        // values are added to that.
        if (const CommInfo* current = store->GetUserOtherSetting())
            setting = *current;
        setting.AddCommInfo(values);
        // Calls the store's setter, not this class's own, which would emit its signal while the
        // outer lock is still held.
        return store->SetUserOtherSetting(setting);
    });
    m_sign.EmitOtherSettingChanged();
    return written;
}

// No result tells the caller about a write here. A directly connected slot may call
// GetChatSetting, since this call has already let go of the lock.
void DbUiPersonalConfigService::SetChatSetting(const CommInfo& setting)
{
    Locked([&](Store* store) { store->SetChatSetting(setting); });
    m_sign.EmitChatSettingChanged();
}

// The visitor, customer and chat filters each have their own signal, so a change to one is not
// announced to listeners of the other two.
void DbUiPersonalConfigService::SetMonitorVisitorFilterSetting(const CommInfo& setting)
{
    Locked([&](Store* store) { store->SetMonitorVisitorFilterSetting(setting); });
    m_sign.EmitMonitorVisitorFilterSettingChanged();
}

void DbUiPersonalConfigService::SetMonitorCustomerFilterSetting(const CommInfo& setting)
{
    Locked([&](Store* store) { store->SetMonitorCustomerFilterSetting(setting); });
    m_sign.EmitMonitorCustomerFilterSettingChanged();
}

void DbUiPersonalConfigService::SetMonitorChatFilterSetting(const CommInfo& setting)
{
    Locked([&](Store* store) { store->SetMonitorChatFilterSetting(setting); });
    m_sign.EmitMonitorChatFilterSettingChanged();
}

// The list is copied but its elements are pointers, so the store is handed the caller's own
// records. ClearCustomList and LoadCustomSystemTipSetting do not emit this signal from here.
bool DbUiPersonalConfigService::CustomSystemTipList(QList<UISystemTipData*> list)
{
    const bool written = Locked([&](Store* store) { return store->CustomSystemTipList(list); });
    m_sign.EmitMessageTipSettingChanged();
    return written;
}

// Reads the tips into the caller's container. Fetching the store's list and copying it happen in
// the same lambda, so no other locked call can alter the list in between; whatever the factory
// does during the copy also runs under the lock.
int DbUiPersonalConfigService::CustomSystemTipList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* store) { return CopyOut::List(store->CustomSystemTipList(), typeKey, factory, container); });
}

// Two keys with different jobs: type picks the record in the store, typeKey goes to CopyOut
// together with the factory.
void* DbUiPersonalConfigService::GetSystemTipByKey(const QString& type, const QString& typeKey,
                                                   ConstructionData* factory)
{
    return Locked([&](Store* store) { return CopyOut::ByKey(store->GetSystemTipByKey(type), typeKey, factory); });
}

int DbUiPersonalConfigService::GetTabInfoList(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* store) { return CopyOut::List(store->GetTabInfoList(), typeKey, factory, container); });
}

// Here menuId selects the entry and typeKey only steers the copy, which is finished before the
// lock is released.
void* DbUiPersonalConfigService::GetIconInfoByKey(QString menuId, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* store) { return CopyOut::ByKey(store->GetIconInfoByKey(menuId), typeKey, factory); });
}
