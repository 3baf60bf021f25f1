#pragma once

// Words that several parts of the client must spell identically. Each is
// defined once (GlobalConstants.cpp); code refers to the constant, never to a
// literal of its own.

#include <QString>

namespace GlobalConst {

// Style sheets of the tab switch button and the chat-list row.
extern const QString SwitchBtnNormalStyle;
extern const QString SwitchBtnSelectedStyle;
extern const QString SwitchBtnNoStyle;
extern const QString ChatItemYellowBackground;
extern const QString ChatItemClearBackground;

// Menu action keys of the contact tree and the chat list.
extern const QString DirectChat;
extern const QString InviteChat;
extern const QString InnerContactChat;
extern const QString MonitorVisitorChat;
extern const QString ShieldVisitor;
extern const QString EditCard;
extern const QString ChatSummary;

// Presence and tray menu words.
extern const QString PresenceOnline;
extern const QString PresenceBusy;
extern const QString PresenceLeave;
extern const QString MenuQuit;
extern const QString MenuOpenMainWnd;

// Personal-settings menu keys.
extern const QString SettingModifyPassword;
extern const QString SettingAutoResponse;
extern const QString SettingCommonWord;
extern const QString SettingVisitorShield;
extern const QString SettingLocal;
extern const QString SettingTip;
extern const QString SettingPersonal;
// The personal settings window opened on its password page.
extern const QString SettingPersonalPassword;

// Navigation keys of the standard-edition window.
extern const QString NavViewCard;
extern const QString NavViewMessage;
extern const QString NavViewRegister;
extern const QString NavViewChat;
extern const QString NavProcessDiagnosis;
extern const QString NavReportAnalysis;
extern const QString NavFreePhone;

// Process endpoint names.
extern const QString EndpointPhoneHelper;
extern const QString EndpointWeb;
extern const QString EndpointConsoleWeb;
extern const QString EndpointCrmWeb;
extern const QString EndpointRecordWeb;
extern const QString EndpointReportWeb;
// The program of the page windows, in the client's own folder.
extern const QString PageWindowProgram;

// Record type keys and container keys of the record factory.
extern const QString TypeChatInfo;
extern const QString TypeVisitorInfo;
extern const QString TypeWaitVisitorInfo;
extern const QString TypeContactInfo;
extern const QString TypeContactGroupInfo;
extern const QString TypeCommonWordInfo;
extern const QString TypeCardInfo;
extern const QString TypeTrackInfo;
extern const QString TypeGroupInfo;
extern const QString TypeSiteInfo;
extern const QString TypeChannelInfo;
extern const QString TypeSystemTipData;
extern const QString TypeSummarizeInfo;
extern const QString TypeCommInfo;
extern const QString TypeExtendOrderInfo;
extern const QString MapChat;
extern const QString MapVisitor;
extern const QString MapWaitVisitor;
extern const QString MapSummarize;

// Setting keys.
extern const QString KeyAutoStart;
extern const QString KeyAutoLogin;
extern const QString KeyRememberPassword;
extern const QString KeyAutoLeaveState;
extern const QString KeyChatAutoClear;
extern const QString KeyNoShowVisitor;
extern const QString KeyAutoMobile;
extern const QString KeyAutoTelephone;
extern const QString KeyIntelligentInput;
extern const QString KeySystemLog;
extern const QString KeyOnlyShowSpeakVisitor;

// Permission keys of the agent's chat actions (tested with HasPermissionByKey).
extern const QString PermAcceptChat;
extern const QString PermTransChat;
extern const QString PermInviteChat;
extern const QString PermSendFile;
extern const QString PermShieldVisitor;
extern const QString PermKillChat;
extern const QString PermMonitorVisitorChat;
// Supervising colleagues: their monitor page and forcing one offline.
extern const QString PermChatMonitor;

// The phrase group of the agent's own phrases; as the group chosen in the
// phrase lists it stands for all the agent may use (his own and the company's).
extern const QString OwnPhraseGroup;

} // namespace GlobalConst
