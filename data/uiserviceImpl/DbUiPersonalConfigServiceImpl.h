#pragma once

#include "DataEnums.h"
#include "DbUiStoreBase.h"
#include "SettingsFile.h"

#include <QFont>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>

class AutoReplaySetting;
class CommInfo;
class CTabItemInfo;
class GlobalConfig;
class IBaseProtocolAgent;
class PermissionsSetting;
class UISystemTipData;

// The logged-in agent's own settings: the other settings, chat settings,
// supervision filters, fonts, colours and notification settings, each in a
// file of the agent's folder; the settings the server hands over at login;
// and the exchange of the other settings with the server.
class TVDATA_EXPORT DbUiPersonalConfigServiceImpl : public QObject, public DbUiStoreBase
{
    Q_OBJECT

public:
    explicit DbUiPersonalConfigServiceImpl(DbUiService* owner);
    ~DbUiPersonalConfigServiceImpl() override;

    void CurrentUserId(QString id) { m_currentUserId = std::move(id); }
    QString CurrentUserId() const { return m_currentUserId; }
    void InitPersonalConfig();

    // Other settings.
    CommInfo* GetUserOtherSetting() const { return m_otherSetting; }
    bool SetUserOtherSetting(const CommInfo& setting);
    QString GetOtherConfigByKey(const QString& key, const QString& defaultValue) const;
    void LoadOtherSetting();
    bool SaveOtherSetting();

    // Chat settings and the supervision filters.
    CommInfo* GetChatSetting() const { return m_chatSetting; }
    void SetChatSetting(const CommInfo& setting);
    CommInfo* GetMonitorVisitorFilterSetting() const { return m_visitorFilter; }
    void SetMonitorVisitorFilterSetting(const CommInfo& setting);
    CommInfo* GetMonitorChatFilterSetting() const { return m_chatFilter; }
    void SetMonitorChatFilterSetting(const CommInfo& setting);
    CommInfo* GetMonitorCustomerFilterSetting() const { return m_customerFilter; }
    void SetMonitorCustomerFilterSetting(const CommInfo& setting);
    void LoadChatSetting();
    void LoadMonitorVisitorFilterSetting();
    void LoadMonitorChatFilterSetting();
    void LoadMonitorCustomerFilterSetting();

    // Fonts and colours.
    QFont GetUserFontStyle() const { return m_userFont; }
    QFont GetVisitorFontStyle() const { return m_visitorFont; }
    void SetUserFontStyle(QFont font);
    void SetVisitorFontStyle(QFont font);
    QString GetUserColor() const { return m_userColor; }
    QString GetVisitorColor() const { return m_visitorColor; }
    void SetUserColor(QString color);
    void SetVisitorColor(QString color);
    void LoadUserFontStyle();
    void LoadVisitorFontStyle();
    void SaveUserFontStyle();
    void SaveVisitorFontStyle();

    // The agent's own notification settings.
    void LoadCustomSystemTipSetting();
    bool SaveCustomSystemTipSetting();
    bool CustomSystemTipList(QList<UISystemTipData*> list);
    QList<UISystemTipData*> CustomSystemTipList() const { return m_customTips; }
    void ClearCustomList();
    UISystemTipData* GetSystemTipByKey(const QString& type) const;

    // Exchange with the server.
    void ProtocolAgent(IBaseProtocolAgent* agent) { m_agent = agent; }
    IBaseProtocolAgent* ProtocolAgent() const { return m_agent; }
    void SaveSettingToServer();
    void DoGetSettingFinished(QString code, QString reason, QString body);

    // Settings the server decides.
    GlobalConfig* GetGlobalConfig() const { return m_globalConfig; }
    void CreateGlobalConfig(GlobalConfig config);
    PermissionsSetting* GetPermissionsSetting() const { return m_permissions; }
    void SetPermissionsSetting(PermissionsSetting setting);
    bool HasPermissionByKey(QString key) const;
    AutoReplaySetting* GetAutoReplaySetting() const { return m_autoReply; }
    void SetAutoReplaySetting(AutoReplaySetting setting);
    CommInfo* GetCompanyInfoSetting() const { return m_companyInfo; }
    void SetCompanyInfoSetting(const CommInfo& info);
    void SetTabInfoList(const QList<CTabItemInfo>& list);
    void ClearTabInfoList();
    QList<CTabItemInfo*> GetTabInfoList() const { return m_tabs; }
    void SetIcon2String(const QString& text);
    CommInfo* GetIconInfoByKey(QString menuId) const;
    void SummarizeStatus(ESUMMARIZEONCLOSE status) { m_summarizeStatus = status; }
    ESUMMARIZEONCLOSE SummarizeStatus() const { return m_summarizeStatus; }
    void SetExtString(QString text);
    QString GetExtNameByKey(QString key) const { return m_extLabels.value(key); }
    void AddExtendMap(QString key, QString value) { m_extendInitData.insert(key, value); }
    QString GetExtendInitDataByKey(const QString& key) const { return m_extendInitData.value(key); }
    QString MobileHidden() const { return m_mobileHidden; }
    void MobileHidden(QString value);
    QString MobileHiddenTime() const { return m_mobileHiddenTime; }
    void MobileHiddenTime(QString value);
    bool IsAdaptResult() const { return m_adaptResult; }
    void IsAdaptResult(bool on) { m_adaptResult = on; }

signals:
    void S_OtherSettingChanged();

private:
    QString UserFile(const QString& name);
    bool ReadUserMap(const QString& name, QMap<QString, QString>& values);
    bool WriteUserMap(const QString& name, const CommInfo* map);
    void MergeUserMap(const QString& name, CommInfo* map);
    void ReplaceMap(CommInfo*& slot, const CommInfo& with);
    void LoadFont(const QString& name, QFont& font, QString& color, const QString& defaultColor);
    void SaveFont(const QString& name, const QFont& font, const QString& color);
    void BuildDefaultOtherSetting();
    void ApplyServerOtherSetting(const Json::Value& body);

    CommInfo* m_visitorFilter = nullptr;
    CommInfo* m_chatFilter = nullptr;
    CommInfo* m_customerFilter = nullptr;
    CommInfo* m_chatSetting = nullptr;
    CommInfo* m_otherSetting = nullptr;
    QString m_currentUserId;
    QFont m_userFont;
    QFont m_visitorFont;
    QString m_userColor;
    QString m_visitorColor;
    QList<UISystemTipData*> m_customTips;
    GlobalConfig* m_globalConfig = nullptr;
    PermissionsSetting* m_permissions = nullptr;
    AutoReplaySetting* m_autoReply = nullptr;
    QList<CTabItemInfo*> m_tabs;
    QString m_iconText;
    QMap<QString, CommInfo*> m_icons;
    ESUMMARIZEONCLOSE m_summarizeStatus = E_SUMMARIZE_NONE;
    QString m_extText;
    QMap<QString, QString> m_extLabels;
    CommInfo* m_companyInfo = nullptr;
    QMap<QString, QString> m_extendInitData;
    QString m_mobileHidden;
    QString m_mobileHiddenTime;
    std::atomic<bool> m_adaptResult{false};
    QString m_mainVersion;
    int m_subVersion = 1;
    std::atomic<IBaseProtocolAgent*> m_agent{nullptr};
    SettingsFile m_files;
};
