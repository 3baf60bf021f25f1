#pragma once

#include "DataEnums.h"
#include "DbPersonalConfigSign.h"
#include "DbUiFacade.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QString>

class AutoReplaySetting;
class CTabItemInfo;
class CommInfo;
class ConstructionData;
class DbUiPersonalConfigServiceImpl;
class GlobalConfig;
class IBaseProtocolAgent;
class PermissionsSetting;
class UISystemTipData;

// The logged-in agent's settings. Setters that change what the client shows
// announce it through the sign once the lock is released.
class TVDATA_EXPORT DbUiPersonalConfigService : public DbUiFacade<DbUiPersonalConfigServiceImpl>
{
public:
    explicit DbUiPersonalConfigService(DbUiService* owner);
    ~DbUiPersonalConfigService();

    // No lock for these four.
    void ProtocolAgent(IBaseProtocolAgent* agent);
    DbPersonalConfigSign* PersonalConfigSign() { return &m_sign; }
    bool IsAdaptResult() const;
    void IsAdaptResult(bool on);

    void InitPersonalConfig();
    void LoadOtherSetting();
    void SaveOtherSetting();
    void SaveSettingToServer();
    void DoGetSettingFinished(QString code, QString reason, QString body);
    QString GetOtherConfigByKey(const QString& key, const QString& defaultValue);
    CommInfo* GetUserOtherSetting();
    // True when the settings file was written.
    bool SetUserOtherSetting(const CommInfo& setting);
    // One value of the agent's other settings, changed under the store's lock;
    // true when the settings file was written.
    bool SetUserOtherValue(const QString& key, const QString& value);
    // Merges the values into the map under the store's lock; true when the
    // settings file was written.
    bool SetUserOtherValues(const QMap<QString, QString>& values);
    void CurrentUserId(QString id);
    QString CurrentUserId();

    QFont GetUserFontStyle();
    QFont GetVisitorFontStyle();
    void SetUserFontStyle(QFont font);
    void SetVisitorFontStyle(QFont font);
    void LoadUserFontStyle();
    void LoadVisitorFontStyle();
    void SaveUserFontStyle();
    void SaveVisitorFontStyle();
    QString GetUserColor();
    QString GetVisitorColor();
    void SetUserColor(QString color);
    void SetVisitorColor(QString color);

    void LoadCustomSystemTipSetting();
    // True when the notification settings file was written.
    bool CustomSystemTipList(QList<UISystemTipData*> list);
    int CustomSystemTipList(const QString& typeKey, ConstructionData* factory, void* container);
    void ClearCustomList();
    void SaveCustomSystemTipSetting();
    void* GetSystemTipByKey(const QString& type, const QString& typeKey, ConstructionData* factory);

    GlobalConfig* GetGlobalConfig();
    void CreateGlobalConfig(GlobalConfig config);
    PermissionsSetting* GetPermissionsSetting();
    void SetPermissionsSetting(PermissionsSetting setting);
    bool HasPermissionByKey(QString key);
    AutoReplaySetting* GetAutoReplaySetting();
    void SetAutoReplaySetting(AutoReplaySetting setting);
    int GetTabInfoList(const QString& typeKey, ConstructionData* factory, void* container);
    void SetTabInfoList(const QList<CTabItemInfo>& list);
    void ClearTabInfoList();
    void* GetIconInfoByKey(QString menuId, const QString& typeKey, ConstructionData* factory);
    void SetIcon2String(const QString& text);
    void SummarizeStatus(ESUMMARIZEONCLOSE status);
    ESUMMARIZEONCLOSE SummarizeStatus();
    CommInfo* GetCompanyInfoSetting();
    void SetCompanyInfoSetting(const CommInfo& info);
    void SetExtString(QString text);
    QString GetExtNameByKey(QString key);
    void AddExtendMap(QString key, QString value);
    QString GetExtendInitDataByKey(const QString& key);
    QString MobileHiddenTime();
    QString MobileHidden();
    void MobileHiddenTime(QString value);
    void MobileHidden(QString value);

    CommInfo* GetChatSetting();
    void SetChatSetting(const CommInfo& setting);
    CommInfo* GetMonitorVisitorFilterSetting();
    CommInfo* GetMonitorCustomerFilterSetting();
    CommInfo* GetMonitorChatFilterSetting();
    void SetMonitorVisitorFilterSetting(const CommInfo& setting);
    void SetMonitorCustomerFilterSetting(const CommInfo& setting);
    void SetMonitorChatFilterSetting(const CommInfo& setting);

private:
    DbPersonalConfigSign m_sign;
};
