/*
 * Gives the shared key strings and style sheets their single definitions, which other code reaches
 * through the extern declarations. The exact text is what counts: a changed value reaches every
 * user of the constant, but anything stored or sent under the old text no longer matches it. The
 * constants are objects initialised at start-up in the order written here. A static initialiser in
 * another translation unit must not read them, because the order between units is not fixed and it
 * could find them not yet constructed.
 */
#include "GlobalConstants.h"

namespace GlobalConst {

namespace {
// The two-argument arg() fills the placeholders in one pass, and %2 occurs twice, so the pressed
// state shows the hover image too. For SwitchBtnNormalStyle this gives toolbtn_normal.png at rest
// and toolbtn_over_24_24.png both under the mouse and when pressed.
QString ToolButtonStyle(const char* normal, const char* hover)
{
    return QStringLiteral("QToolButton{\t\t\tborder-image: url(%1);\t\t\t}"
                          "\t\t\tQToolButton:hover{\t\t\tborder-image: url(%2);\t\t\t}"
                          "\t\t\tQToolButton:pressed{\t\t\tborder-image: url(%2);\t\t\t}")
        .arg(QLatin1String(normal), QLatin1String(hover));
}
} // namespace

const QString SwitchBtnNormalStyle = ToolButtonStyle(":/Resources/Image/toolbtn_normal.png",
                                                     ":/Resources/Image/toolbtn_over_24_24.png");
// Passing one image for both states keeps a selected button looking the same at rest, under the
// mouse and when pressed.
const QString SwitchBtnSelectedStyle = ToolButtonStyle(":/Resources/Image/toolbtn_over_24_24.png",
                                                       ":/Resources/Image/toolbtn_over_24_24.png");
const QString SwitchBtnNoStyle = QString();
const QString ChatItemYellowBackground = QStringLiteral("background-color: rgba(255, 255, 0, 255);");
// Alpha 0 makes the white fully transparent, so what lies behind the row shows through; the yellow
// above has alpha 255 and covers it completely.
const QString ChatItemClearBackground = QStringLiteral("background-color: rgba(255, 255, 255, 0);");

const QString DirectChat = QStringLiteral("DirectChat");
const QString InviteChat = QStringLiteral("InviteChat");
const QString InnerContactChat = QStringLiteral("InnerContactChat");
const QString MonitorVisitorChat = QStringLiteral("MonitorVisitorChat");
const QString ShieldVisitor = QStringLiteral("ShieldVisitor");
const QString EditCard = QStringLiteral("EditCard");
const QString ChatSummary = QStringLiteral("ChatSummary");

const QString PresenceOnline = QStringLiteral("online");
const QString PresenceBusy = QStringLiteral("buzy");
const QString PresenceLeave = QStringLiteral("leave");
const QString MenuQuit = QStringLiteral("quit");
const QString MenuOpenMainWnd = QStringLiteral("OpenMainWnd");

const QString SettingModifyPassword = QStringLiteral("modifypassword");
const QString SettingAutoResponse = QStringLiteral("autoresponse");
const QString SettingCommonWord = QStringLiteral("commonword");
const QString SettingVisitorShield = QStringLiteral("visitorshield");
const QString SettingLocal = QStringLiteral("localsetting");
const QString SettingTip = QStringLiteral("tipsetting");
const QString SettingPersonal = QStringLiteral("personalsetting");
// Joins the texts of SettingPersonal and SettingModifyPassword with a slash. It is a literal of
// its own, so a change to either part has to be repeated here.
const QString SettingPersonalPassword = QStringLiteral("personalsetting/modifypassword");

const QString NavViewCard = QStringLiteral("ViewCard");
const QString NavViewMessage = QStringLiteral("ViewMessage");
const QString NavViewRegister = QStringLiteral("ViewRegister");
const QString NavViewChat = QStringLiteral("ViewChat");
const QString NavProcessDiagnosis = QStringLiteral("ProcessDiagnosis");
const QString NavReportAnalysis = QStringLiteral("ReportAnalysis");
const QString NavFreePhone = QStringLiteral("FreePhone");

const QString EndpointPhoneHelper = QStringLiteral("ViVivuzOra");
const QString EndpointWeb = QStringLiteral("webprocess");
const QString EndpointConsoleWeb = QStringLiteral("console_webprocess");
const QString EndpointCrmWeb = QStringLiteral("crm_webprocess");
const QString EndpointRecordWeb = QStringLiteral("record_webprocess");
const QString EndpointReportWeb = QStringLiteral("report_webprocess");
const QString PageWindowProgram = QStringLiteral("ToviraWebBrowser");

const QString TypeChatInfo = QStringLiteral("UICHATINFO");
const QString TypeVisitorInfo = QStringLiteral("UIVISITORINFO");
const QString TypeWaitVisitorInfo = QStringLiteral("UIWAITVISITORINFO");
const QString TypeContactInfo = QStringLiteral("UICONTACTINFO");
const QString TypeContactGroupInfo = QStringLiteral("UICONTACTGROUPINFO");
const QString TypeCommonWordInfo = QStringLiteral("UICOMMONWORDINFO");
const QString TypeCardInfo = QStringLiteral("UICARDINFO");
const QString TypeTrackInfo = QStringLiteral("UITRACKINFO");
const QString TypeGroupInfo = QStringLiteral("UIGROUPINFO");
const QString TypeSiteInfo = QStringLiteral("UISITEINFO");
const QString TypeChannelInfo = QStringLiteral("UICHANNELINFO");
const QString TypeSystemTipData = QStringLiteral("UISYSTEMTIPDATA");
const QString TypeSummarizeInfo = QStringLiteral("UISUMMARIZEINFO");
const QString TypeCommInfo = QStringLiteral("COMMINFO");
const QString TypeExtendOrderInfo = QStringLiteral("EXTENDORDERINFO");
// The container keys begin with the matching type key and add a suffix. Visitors and waiting
// visitors share the suffix "-VISITORMAP", so only the prefix keeps their containers apart.
const QString MapChat = QStringLiteral("UICHATINFO-CHATMAP");
const QString MapVisitor = QStringLiteral("UIVISITORINFO-VISITORMAP");
const QString MapWaitVisitor = QStringLiteral("UIWAITVISITORINFO-VISITORMAP");
const QString MapSummarize = QStringLiteral("UISUMMARIZEINFO-MAP");

// Letter case varies among these keys and is part of the value: an exact comparison of
// "noShowVisitor" with "NoShowVisitor" fails.
const QString KeyAutoStart = QStringLiteral("autostrat");
const QString KeyAutoLogin = QStringLiteral("autologin");
const QString KeyRememberPassword = QStringLiteral("rememberpassword");
const QString KeyAutoLeaveState = QStringLiteral("autoleavestate");
const QString KeyChatAutoClear = QStringLiteral("chatautoclear");
const QString KeyNoShowVisitor = QStringLiteral("noShowVisitor");
const QString KeyAutoMobile = QStringLiteral("automobile");
const QString KeyAutoTelephone = QStringLiteral("autotelephone");
const QString KeyIntelligentInput = QStringLiteral("intelligentinput");
const QString KeySystemLog = QStringLiteral("systemlog");
const QString KeyOnlyShowSpeakVisitor = QStringLiteral("OnlyShowSpeakVisitor");

// PermInviteChat, PermShieldVisitor and PermMonitorVisitorChat have the same text as the menu keys
// InviteChat, ShieldVisitor and MonitorVisitorChat. They are separate constants, so changing a
// menu key leaves the permission key as it was.
const QString PermAcceptChat = QStringLiteral("AcceptChat");
const QString PermTransChat = QStringLiteral("TransChat");
const QString PermInviteChat = QStringLiteral("InviteChat");
const QString PermSendFile = QStringLiteral("SendFile");
const QString PermShieldVisitor = QStringLiteral("ShieldVisitor");
const QString PermKillChat = QStringLiteral("KillChat");
const QString PermMonitorVisitorChat = QStringLiteral("MonitorVisitorChat");
const QString PermChatMonitor = QStringLiteral("chatMonitor");

// A text and not a number: an integer group id has to be converted before it is compared, as
// QString::number(-1) gives "-1".
const QString OwnPhraseGroup = QStringLiteral("-1");

} // namespace GlobalConst
