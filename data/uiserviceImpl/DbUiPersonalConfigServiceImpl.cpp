#include "DbUiPersonalConfigServiceImpl.h"

#include "AutoReplaySetting.h"
#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "GlobalConfig.h"
#include "IBaseProtocolAgent.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "PermissionsSetting.h"
#include "RecordOwnership.h"
#include "UISystemTipData.h"
#include "UtilsHelper.h"

namespace {

const char kPersonalConfigSource[] = "uiserviceImpl/DbUiPersonalConfigServiceImpl";
const char kOtherFile[] = "userothersetting.conf";
const char kChatFile[] = "chatsetting.conf";
const char kVisitorFilterFile[] = "MonitorVisitorFilterSetting.conf";
const char kChatFilterFile[] = "MonitorChatFilterSetting.conf";
const char kCustomerFilterFile[] = "MonitorCustomerFilterSetting.conf";
const char kUserFontFile[] = "userfontstyle.conf";
const char kVisitorFontFile[] = "visitorfontstyle.conf";
const char kTipFile[] = "tipsetting.conf";
const char kMainVersion[] = "mainversion";
const char kSubVersion[] = "subversion";
const char kBlockDays[] = "seieldnums";
const char kDefaultFamily[] = "微软雅黑";
const int kDefaultPointSize = 14;
const int kMaxPointSize = 200;

void LogPersonalConfigError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kPersonalConfigSource), line, message);
}

QString One(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Whole decimal numbers; false for anything else.
bool ToInt(const QString& text, int* value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok;
}

int IntOrZero(const QString& text)
{
    int value = 0;
    return ToInt(text, &value) ? value : 0;
}

// Number settings of the other-settings map that their readers take as they
// are: a value that is no number (or out of range) takes its initial value,
// so it never becomes a zero timer. An empty "chatautoclear" means off.
struct NumberRule
{
    const char* key;
    int minimum;
    const char* fallback;
};
const NumberRule kNumberRules[] = {
    {"seieldnums", 0, "3"},           {"autoclosechattime", 1, "2"}, {"queuetimetip", 1, "60"},
    {"monitorvisitornumber", 0, "50"}, {"chatautoclear", 1, ""},
};

void RepairNumbers(CommInfo* map)
{
    const QMap<QString, QString> values = map->InfoMap();
    for (const NumberRule& rule : kNumberRules) {
        const QString key = QLatin1String(rule.key);
        if (!values.contains(key))
            continue;
        const QString text = values.value(key);
        int number = 0;
        if (text.isEmpty() && rule.fallback[0] == '\0')
            continue;
        if (ToInt(text, &number) && number >= rule.minimum)
            continue;
        LogPersonalConfigError(__LINE__, QStringLiteral("设置%1的值不是有效数字(%2), 使用默认值").arg(key, text));
        map->SetValueByKey(key, QString::fromUtf8(rule.fallback));
    }
}

CommInfo* NewMap(const QMap<QString, QString>& values)
{
    auto* map = new CommInfo;
    map->AddCommInfo(values);
    return map;
}

Json::Value MapToJson(const QMap<QString, QString>& values)
{
    Json::Value object(Json::objectValue);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        object[it.key().toStdString()] = it.value().toStdString();
    return object;
}

} // namespace

DbUiPersonalConfigServiceImpl::DbUiPersonalConfigServiceImpl(DbUiService* owner)
    : QObject(nullptr)
    , DbUiStoreBase(owner)
    , m_userFont(QString::fromUtf8(kDefaultFamily), kDefaultPointSize)
    , m_visitorFont(QString::fromUtf8(kDefaultFamily), kDefaultPointSize)
    , m_userColor(QStringLiteral("green"))
    , m_visitorColor(QStringLiteral("blue"))
    , m_mobileHidden(QStringLiteral("0"))
    , m_mobileHiddenTime(QStringLiteral("0"))
    , m_mainVersion(QStringLiteral("1"))
    , m_files(kPersonalConfigSource)
{
    BuildDefaultOtherSetting();
    m_chatSetting = NewMap({{QStringLiteral("picture"), QStringLiteral("1")},
                            {QStringLiteral("sort"), QStringLiteral("1")},
                            {QStringLiteral("chatend"), QStringLiteral("1")}});
    m_visitorFilter = NewMap({{QStringLiteral("visitorType"), QStringLiteral("1")},
                              {QStringLiteral("deviceType"), QStringLiteral("1")},
                              {QStringLiteral("isSave"), QStringLiteral("0")},
                              {QStringLiteral("area"), QString()},
                              {QStringLiteral("firstUrl"), QString()},
                              {QStringLiteral("lastUrl"), QString()},
                              {QStringLiteral("keyWord"), QString()},
                              {QStringLiteral("refUrl"), QString()},
                              {QStringLiteral("ip"), QString()}});
    m_customerFilter = NewMap({{QStringLiteral("isSave"), QStringLiteral("0")},
                               {QStringLiteral("department"), QString()},
                               {QStringLiteral("state"), QString()}});
    m_chatFilter = NewMap({{QStringLiteral("isSave"), QStringLiteral("0")},
                           {QStringLiteral("chatUrl"), QString()},
                           {QStringLiteral("keyWord"), QString()},
                           {QStringLiteral("refUrl"), QString()},
                           {QStringLiteral("ip"), QString()},
                           {QStringLiteral("department"), QString()},
                           {QStringLiteral("customer"), QString()}});
}

DbUiPersonalConfigServiceImpl::~DbUiPersonalConfigServiceImpl()
{
    delete m_visitorFilter;
    delete m_chatFilter;
    delete m_customerFilter;
    delete m_chatSetting;
    delete m_otherSetting;
    RecordOwnership::DeleteAll(m_customTips);
    delete m_globalConfig;
    delete m_permissions;
    delete m_autoReply;
    RecordOwnership::DeleteAll(m_tabs);
    RecordOwnership::DeleteAll(m_icons);
    delete m_companyInfo;
}

void DbUiPersonalConfigServiceImpl::BuildDefaultOtherSetting()
{
    QMap<QString, QString> values;
    const auto set = [&values](const char* key, const QString& value) { values.insert(QLatin1String(key), value); };
    set(kMainVersion, m_mainVersion);
    set(kSubVersion, QString::number(m_subVersion));
    set("sendtype", QStringLiteral("enter"));
    set("screentype", QString());
    set("autosavecardtip", QStringLiteral("1"));
    set("isautoreply", QStringLiteral("0"));
    set("isautoreplayremind", QStringLiteral("0"));
    set("pushrobotmsg", QStringLiteral("0"));
    set("monitorvisitornumber", QStringLiteral("50"));
    set("isautoclosechat", QStringLiteral("0"));
    set("autoclosechattime", QStringLiteral("2"));
    set(kBlockDays, QStringLiteral("3"));
    set("monitorallchat", QStringLiteral("0"));
    set("queuetimetip", QStringLiteral("60"));
    set("autojoinchat", QStringLiteral("0"));
    set("isBubble", QStringLiteral("1"));
    set("chatautoclear", QString());
    set("noShowVisitor", QStringLiteral("1"));
    set("OnlyShowSpeakVisitor", QStringLiteral("0"));
    set("automobile", QStringLiteral("1"));
    set("autotelephone", QStringLiteral("1"));
    set("intelligentinput", QStringLiteral("1"));
    set("systemlog", QStringLiteral("0"));

    // The robot block follows the company's robot product.
    DbUiSystemConfigService* system = Owner() ? Owner()->SystemConfigService() : nullptr;
    const bool robot = system
                       && system->GetSystemConfigByKey(QStringLiteral("iswendel"), QStringLiteral("0"))
                              == QLatin1String("1");
    set("isautoreply", One(robot));
    set("checkin", QStringLiteral("0"));
    set("isautoreplayremind", One(robot));
    set("autojoinchat", One(robot));
    set("pushrobotmsg", One(robot));

    delete m_otherSetting;
    m_otherSetting = NewMap(values);
}

void DbUiPersonalConfigServiceImpl::InitPersonalConfig()
{
    LoadCustomSystemTipSetting();
    LoadUserFontStyle();
    LoadVisitorFontStyle();
    LoadOtherSetting();
    LoadChatSetting();
    LoadMonitorVisitorFilterSetting();
    LoadMonitorChatFilterSetting();
    LoadMonitorCustomerFilterSetting();
}

// ---- files of the agent's folder ----

QString DbUiPersonalConfigServiceImpl::UserFile(const QString& name)
{
    if (m_currentUserId.isEmpty()) {
        LogPersonalConfigError(__LINE__, QStringLiteral("未设置当前用户, 不读写个人设置文件: %1").arg(name));
        return QString();
    }
    const QString folder = SettingsFile::OwnerOnlyFolder(UtilsHelper::GetUserDataDir(m_currentUserId));
    return QStringLiteral("%1/%2").arg(folder, name);
}

bool DbUiPersonalConfigServiceImpl::ReadUserMap(const QString& name, QMap<QString, QString>& values)
{
    const QString path = UserFile(name);
    Json::Value root;
    if (path.isEmpty() || !m_files.ReadObject(path, root))
        return false;
    JsonHelper::ToMap(root, values);
    return true;
}

bool DbUiPersonalConfigServiceImpl::WriteUserMap(const QString& name, const CommInfo* map)
{
    const QString path = UserFile(name);
    return !path.isEmpty() && m_files.Write(path, MapToJson(map->InfoMap()), SettingsFile::OwnerOnly);
}

void DbUiPersonalConfigServiceImpl::MergeUserMap(const QString& name, CommInfo* map)
{
    QMap<QString, QString> values;
    if (ReadUserMap(name, values))
        map->AddCommInfo(values);
}

void DbUiPersonalConfigServiceImpl::ReplaceMap(CommInfo*& slot, const CommInfo& with)
{
    auto* copy = new CommInfo(with);
    delete slot;
    slot = copy;
}

// ---- other settings ----

bool DbUiPersonalConfigServiceImpl::SetUserOtherSetting(const CommInfo& setting)
{
    ReplaceMap(m_otherSetting, setting);
    return SaveOtherSetting();
}

QString DbUiPersonalConfigServiceImpl::GetOtherConfigByKey(const QString& key, const QString& defaultValue) const
{
    const QMap<QString, QString> values = m_otherSetting->InfoMap();
    const auto it = values.constFind(key);
    return it == values.cend() ? defaultValue : it.value();
}

void DbUiPersonalConfigServiceImpl::LoadOtherSetting()
{
    if (IBaseProtocolAgent* agent = m_agent.load())
        agent->DoGetSetting();
    QMap<QString, QString> values;
    if (!ReadUserMap(QLatin1String(kOtherFile), values))
        return;
    const QString subKey = QLatin1String(kSubVersion);
    int fileSubVersion = 0;
    if (!values.contains(subKey)) {
        values.insert(QLatin1String(kMainVersion), m_mainVersion);
        values.insert(subKey, QString::number(m_subVersion));
    } else if (ToInt(values.value(subKey), &fileSubVersion)) {
        m_subVersion = fileSubVersion;
    } else {
        LogPersonalConfigError(__LINE__, QStringLiteral("subversion不是数字(%1), 使用%2").arg(values.value(subKey)).arg(m_subVersion));
        values.insert(subKey, QString::number(m_subVersion));
    }
    if (!values.contains(QLatin1String(kBlockDays)))
        values.insert(QLatin1String(kBlockDays), QStringLiteral("3"));
    delete m_otherSetting;
    m_otherSetting = NewMap(values);
    RepairNumbers(m_otherSetting);
}

bool DbUiPersonalConfigServiceImpl::SaveOtherSetting()
{
    const bool written = WriteUserMap(QLatin1String(kOtherFile), m_otherSetting);
    SaveSettingToServer();
    return written;
}

// ---- chat settings and filters ----

void DbUiPersonalConfigServiceImpl::SetChatSetting(const CommInfo& setting)
{
    ReplaceMap(m_chatSetting, setting);
    WriteUserMap(QLatin1String(kChatFile), m_chatSetting);
}

void DbUiPersonalConfigServiceImpl::SetMonitorVisitorFilterSetting(const CommInfo& setting)
{
    ReplaceMap(m_visitorFilter, setting);
    WriteUserMap(QLatin1String(kVisitorFilterFile), m_visitorFilter);
}

void DbUiPersonalConfigServiceImpl::SetMonitorChatFilterSetting(const CommInfo& setting)
{
    ReplaceMap(m_chatFilter, setting);
    WriteUserMap(QLatin1String(kChatFilterFile), m_chatFilter);
}

void DbUiPersonalConfigServiceImpl::SetMonitorCustomerFilterSetting(const CommInfo& setting)
{
    ReplaceMap(m_customerFilter, setting);
    WriteUserMap(QLatin1String(kCustomerFilterFile), m_customerFilter);
}

void DbUiPersonalConfigServiceImpl::LoadChatSetting()
{
    MergeUserMap(QLatin1String(kChatFile), m_chatSetting);
}

void DbUiPersonalConfigServiceImpl::LoadMonitorVisitorFilterSetting()
{
    MergeUserMap(QLatin1String(kVisitorFilterFile), m_visitorFilter);
}

void DbUiPersonalConfigServiceImpl::LoadMonitorChatFilterSetting()
{
    MergeUserMap(QLatin1String(kChatFilterFile), m_chatFilter);
}

void DbUiPersonalConfigServiceImpl::LoadMonitorCustomerFilterSetting()
{
    MergeUserMap(QLatin1String(kCustomerFilterFile), m_customerFilter);
}

// ---- fonts and colours ----

void DbUiPersonalConfigServiceImpl::SetUserFontStyle(QFont font)
{
    m_userFont = font;
    SaveUserFontStyle();
}

void DbUiPersonalConfigServiceImpl::SetVisitorFontStyle(QFont font)
{
    m_visitorFont = font;
    SaveVisitorFontStyle();
}

void DbUiPersonalConfigServiceImpl::SetUserColor(QString color)
{
    m_userColor = std::move(color);
    SaveUserFontStyle();
}

void DbUiPersonalConfigServiceImpl::SetVisitorColor(QString color)
{
    m_visitorColor = std::move(color);
    SaveVisitorFontStyle();
}

void DbUiPersonalConfigServiceImpl::LoadUserFontStyle()
{
    LoadFont(QLatin1String(kUserFontFile), m_userFont, m_userColor, QStringLiteral("green"));
}

void DbUiPersonalConfigServiceImpl::LoadVisitorFontStyle()
{
    LoadFont(QLatin1String(kVisitorFontFile), m_visitorFont, m_visitorColor, QStringLiteral("blue"));
}

void DbUiPersonalConfigServiceImpl::SaveUserFontStyle()
{
    SaveFont(QLatin1String(kUserFontFile), m_userFont, m_userColor);
}

void DbUiPersonalConfigServiceImpl::SaveVisitorFontStyle()
{
    SaveFont(QLatin1String(kVisitorFontFile), m_visitorFont, m_visitorColor);
}

void DbUiPersonalConfigServiceImpl::LoadFont(const QString& name, QFont& font, QString& color,
                                             const QString& defaultColor)
{
    QMap<QString, QString> values;
    if (!ReadUserMap(name, values))
        return;
    const QString one = QStringLiteral("1");
    font.setUnderline(values.value(QStringLiteral("underline")) == one);
    font.setBold(values.value(QStringLiteral("bold")) == one);
    font.setItalic(values.value(QStringLiteral("italic")) == one);
    int size = 0;
    if (ToInt(values.value(QStringLiteral("size")), &size) && size > 0 && size <= kMaxPointSize)
        font.setPointSize(size);
    const QString colorName = values.value(QStringLiteral("colorName"));
    color = colorName.isEmpty() ? defaultColor : colorName;
    const QString family = values.value(QStringLiteral("family"));
    font.setFamily(family.isEmpty() ? QString::fromUtf8(kDefaultFamily) : family);
}

void DbUiPersonalConfigServiceImpl::SaveFont(const QString& name, const QFont& font, const QString& color)
{
    CommInfo values;
    values.SetValueByKey(QStringLiteral("size"), QString::number(font.pointSize()));
    values.SetValueByKey(QStringLiteral("bold"), One(font.bold()));
    values.SetValueByKey(QStringLiteral("underline"), One(font.underline()));
    values.SetValueByKey(QStringLiteral("italic"), One(font.italic()));
    values.SetValueByKey(QStringLiteral("colorName"), color);
    values.SetValueByKey(QStringLiteral("family"), font.family());
    WriteUserMap(name, &values);
}

// ---- notification settings ----

void DbUiPersonalConfigServiceImpl::LoadCustomSystemTipSetting()
{
    const QString path = UserFile(QLatin1String(kTipFile));
    Json::Value root;
    if (path.isEmpty() || !m_files.ReadArray(path, root))
        return;
    const QString one = QStringLiteral("1");
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        QMap<QString, QString> values;
        JsonHelper::ToMap(root[i], values);
        auto* tip = new UISystemTipData;
        tip->SetType(values.value(QStringLiteral("type")));
        tip->SetVoiceType(values.value(QStringLiteral("voiceType")));
        tip->SetVoiceFileName(values.value(QStringLiteral("voiceFileName")));
        tip->IsBubbleTip(values.value(QStringLiteral("isBubbleTip")) == one);
        tip->IsShowMainWndTip(values.value(QStringLiteral("isShowMainWndTip")) == one);
        tip->IsEnable(values.value(QStringLiteral("isEnable")) == one);
        m_customTips.append(tip);
    }
}

bool DbUiPersonalConfigServiceImpl::SaveCustomSystemTipSetting()
{
    const QString path = UserFile(QLatin1String(kTipFile));
    if (path.isEmpty())
        return false;
    Json::Value list; // null when there is no record
    for (const UISystemTipData* tip : qAsConst(m_customTips)) {
        if (!tip)
            continue;
        Json::Value object(Json::objectValue);
        object["type"] = tip->GetType().toStdString();
        object["isEnable"] = One(tip->IsEnable()).toStdString();
        object["isBubbleTip"] = One(tip->IsBubbleTip()).toStdString();
        object["isShowMainWndTip"] = One(tip->IsShowMainWndTip()).toStdString();
        object["voiceType"] = tip->GetVoiceType().toStdString();
        object["voiceFileName"] = tip->GetVoiceFileName().toStdString();
        list.append(object);
    }
    return m_files.Write(path, list, SettingsFile::OwnerOnly);
}

bool DbUiPersonalConfigServiceImpl::CustomSystemTipList(QList<UISystemTipData*> list)
{
    ClearCustomList();
    for (const UISystemTipData* tip : qAsConst(list)) {
        if (tip)
            m_customTips.append(new UISystemTipData(tip));
    }
    return SaveCustomSystemTipSetting();
}

void DbUiPersonalConfigServiceImpl::ClearCustomList()
{
    for (UISystemTipData* tip : qAsConst(m_customTips))
        tip->deleteLater();
    m_customTips.clear();
}

UISystemTipData* DbUiPersonalConfigServiceImpl::GetSystemTipByKey(const QString& type) const
{
    for (UISystemTipData* tip : m_customTips) {
        if (tip && tip->GetType() == type)
            return tip;
    }
    return nullptr;
}

// ---- exchange with the server ----

void DbUiPersonalConfigServiceImpl::SaveSettingToServer()
{
    Json::Value document = MapToJson(m_otherSetting->InfoMap());
    Json::Value phrases;
    if (DbUiCommonWordService* words = Owner() ? Owner()->CommonWordService() : nullptr)
        words->SetCommonWordInfoJsonArray(phrases);
    document["commonword"] = phrases;
    if (IBaseProtocolAgent* agent = m_agent.load())
        agent->DoSaveSetting(SettingsFile::StyledText(document));
}

void DbUiPersonalConfigServiceImpl::DoGetSettingFinished(QString code, QString reason, QString body)
{
    if (code != QLatin1String("200") || body.isEmpty())
        return;
    Json::Value root;
    if (!JsonHelper::Parse(body, root)) {
        LogPersonalConfigError(__LINE__, QStringLiteral("服务器返回的个人设置不是JSON, 忽略"));
        return;
    }
    ApplyServerOtherSetting(root);
}

void DbUiPersonalConfigServiceImpl::ApplyServerOtherSetting(const Json::Value& body)
{
    QMap<QString, QString> server;
    JsonHelper::ToMap(body, server);
    const QString mainKey = QLatin1String(kMainVersion);
    const QString subKey = QLatin1String(kSubVersion);
    if (server.contains(subKey)) {
        const QString serverMain = server.value(mainKey);
        const bool sameMain = IntOrZero(m_otherSetting->GetValueByKey(mainKey)) == IntOrZero(serverMain)
                              && serverMain.trimmed() == m_mainVersion;
        const bool localNewer = IntOrZero(m_otherSetting->GetValueByKey(subKey)) > IntOrZero(server.value(subKey));
        if (sameMain && !localNewer) {
            delete m_otherSetting;
            m_otherSetting = NewMap(server);
            Announce([this] { emit S_OtherSettingChanged(); });
        }
    }
    // Only a map without the key gets the default block duration; the agent's
    // own value stays.
    if (!m_otherSetting->InfoMap().contains(QLatin1String(kBlockDays)))
        m_otherSetting->SetValueByKey(QLatin1String(kBlockDays), QStringLiteral("3"));
    RepairNumbers(m_otherSetting);
}

// ---- settings the server decides ----

void DbUiPersonalConfigServiceImpl::CreateGlobalConfig(GlobalConfig config)
{
    delete m_globalConfig;
    m_globalConfig = new GlobalConfig(config);
}

void DbUiPersonalConfigServiceImpl::SetPermissionsSetting(PermissionsSetting setting)
{
    delete m_permissions;
    m_permissions = new PermissionsSetting(setting);
}

bool DbUiPersonalConfigServiceImpl::HasPermissionByKey(QString key) const
{
    return m_permissions && m_permissions->HasPermissionByKey(key);
}

void DbUiPersonalConfigServiceImpl::SetAutoReplaySetting(AutoReplaySetting setting)
{
    delete m_autoReply;
    m_autoReply = new AutoReplaySetting(setting);
}

void DbUiPersonalConfigServiceImpl::SetCompanyInfoSetting(const CommInfo& info)
{
    delete m_companyInfo;
    m_companyInfo = new CommInfo(info);
}

void DbUiPersonalConfigServiceImpl::SetTabInfoList(const QList<CTabItemInfo>& list)
{
    ClearTabInfoList();
    for (const CTabItemInfo& tab : list)
        m_tabs.append(new CTabItemInfo(tab));
}

void DbUiPersonalConfigServiceImpl::ClearTabInfoList()
{
    RecordOwnership::DeleteAll(m_tabs);
}

void DbUiPersonalConfigServiceImpl::SetIcon2String(const QString& text)
{
    m_iconText = text;
    Json::Value root;
    if (!JsonHelper::Parse(text, root) || !(root.isArray() || root.isNull())) {
        LogPersonalConfigError(__LINE__, QStringLiteral("菜单图标设置不是JSON数组, 忽略"));
        return;
    }
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        QMap<QString, QString> values;
        JsonHelper::ToMap(root[i], values);
        const QString menuId = values.value(QStringLiteral("menuId"));
        delete m_icons.value(menuId, nullptr);
        m_icons.insert(menuId, NewMap(values));
    }
}

CommInfo* DbUiPersonalConfigServiceImpl::GetIconInfoByKey(QString menuId) const
{
    return m_icons.value(menuId, nullptr);
}

void DbUiPersonalConfigServiceImpl::SetExtString(QString text)
{
    m_extText = text;
    static const char* const kFixedLabels[][2] = {
        {"globalStaticId", "百度用户标识"},
        {"displayGroupId", "分组ID"},
        {"displayGroupName", "分组"},
        {"PRE_CUSTOMER", "上次接待客服id"},
        {"baidu_aduserid", "百度推广账号ID"},
        {"baidu_advice_his", "百度推广历史"},
        {"baidu_advice_url", "IMLP咨询链接"},
        {"baidu_channel", "流量渠道"},
        {"baidu_trace_content", "点击内容的文字描述"},
        {"baidu_trace_url", "会话页"},
        {"extend_keyword", "关键词"},
        {"overflow_source_group_name", "溢出组"},
    };
    for (const auto& label : kFixedLabels)
        m_extLabels.insert(QString::fromUtf8(label[0]), QString::fromUtf8(label[1]));
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() % 2 != 0)
        return;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        m_extLabels.insert(parts.at(i + 1), parts.at(i));
}

void DbUiPersonalConfigServiceImpl::MobileHidden(QString value)
{
    if (!value.isEmpty())
        m_mobileHidden = std::move(value);
}

void DbUiPersonalConfigServiceImpl::MobileHiddenTime(QString value)
{
    if (!value.isEmpty())
        m_mobileHiddenTime = std::move(value);
}
