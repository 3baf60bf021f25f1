#pragma once

// The command words of the observer scheme: a model tells its observers what
// changed with one of these, and the panels compare the word they receive with
// the same constant. Panels compare without regard to letter case (Is).

#include <QString>

#include <initializer_list>

namespace ObserverCmd {

// Transcript models to transcript panels.
extern const QString AddChatRecordView;
extern const QString SelectChatRecordView;
extern const QString DefaultChatRecordView;
extern const QString DeleteChatRecordView;
extern const QString UpdateChatItem;
extern const QString CreateTransferChat;
extern const QString AutoJoinChatItem;
extern const QString NotifyJsChat;
extern const QString NotifyFontChanged;
extern const QString OtherSettingChanged;
extern const QString SetUnreadMessage;
extern const QString ReceiveOfflineMessage;
extern const QString DoReceiveColleagueMessage;
extern const QString DoReceiveVisitorMessage;
extern const QString SendMsg;
extern const QString SendRichTextMsg;
extern const QString SendFileMsg;
extern const QString RecvReplyMsgOfVisitor;
extern const QString SendReplyMsgOfCustomer;

// Chat lists.
extern const QString AddChatItem;
extern const QString ModifyChatItem;
extern const QString RemoveChatItem;
extern const QString SelectChatItem;
extern const QString TwinkleChatItem;
extern const QString ReceiveMessageChatItem;
extern const QString AddChat;
extern const QString UpdateChat;
extern const QString RemoveChat;
extern const QString UpdateChatItemRow;
extern const QString UpdateMessageContent;
extern const QString UpdateReceiveMessageContent;
extern const QString UpdateMessageTime;
extern const QString ChatSettingSortChanged;
extern const QString ChatSettingPictureChanged;
extern const QString ChatSettingChatEndChanged;

// Cards.
extern const QString AddColData;
extern const QString ShowCardInfo;
extern const QString UpdateCardInfo;
extern const QString ClearCardInfo;
extern const QString ShowExtendCardInfo;
extern const QString ClearExtendCardInfo;
extern const QString ShowMonitorChatExtendCardInfo;
extern const QString ShowMonitorVisitorExtendCardInfo;

// Phrases.
extern const QString AddNode;
extern const QString ClearAllNode;
extern const QString AddRoot;
extern const QString AddSubNode;
extern const QString ClearPersonalNode;
extern const QString ClearCompanyNode;
extern const QString ExpandAll;
// One entry of a tree changed in place: put first under its parent, taken
// out with everything below it, shown with its new texts.
extern const QString InsertSubNode;
extern const QString RemoveNode;
extern const QString UpdateNode;

// Supervision tables.
extern const QString AddChatInfo;
extern const QString UpdateChatInfo;
extern const QString AddVisitorInfo;
extern const QString UpdateVisitorInfo;
extern const QString ClearTable;
extern const QString RemoveItem;

// History and track pages.
extern const QString SelectMonitorChatItem;
extern const QString SelectWsMonitorChatChatItem;
extern const QString SelectWsMonitorVisitorChatItem;

// Company, fonts, colleague monitor, tool bar.
extern const QString Init;
extern const QString Update;
extern const QString InitFont;
extern const QString InitData;
extern const QString CurrentChatItem;

// Contact tree.
extern const QString AddQueueRoot;
extern const QString AddMonitorChatRoot;
extern const QString AddColleagueRoot;
extern const QString AddMonitorVisitorRoot;
extern const QString AddOnlineRoot;
extern const QString AddOfflineRoot;
extern const QString AddQueueVisitor;
extern const QString UpdateQueueVisitor;
extern const QString RemoveQueueVisitor;
extern const QString AddColleagueGroup;
extern const QString UpdateColleagueGroup;
extern const QString AddColleague;
extern const QString UpdateColleague;
extern const QString AddMonitorColleague;
extern const QString UpdateMonitorColleague;
extern const QString RemoveMonitorColleague;
extern const QString AddMonitorChatVisitor;
extern const QString UpdateMonitorChatVisitor;
extern const QString RemoveMonitorChatVisitor;
extern const QString AddOnlineVisitor;
extern const QString UpdateOnlineVisitor;
extern const QString RemoveOnlineVisitor;
extern const QString DeleteOnlineVisitor;
extern const QString AddOfflineVisitor;
extern const QString UpdateOfflineVisitor;
extern const QString RemoveOfflineVisitor;
extern const QString DeleteOfflineVisitor;

// Transcript changes under NOTIFY_JSCHAT and UPDATECHATITEM: the record's
// value ChatRecordChangeKey names the change.
extern const QString ChatRecordChangeKey;
extern const QString AddSystemInfo;
extern const QString AddSystemLog;
extern const QString DoCopyAll;
extern const QString DoCloseChat;
extern const QString ChatItemDataChanged;
extern const QString DoCreateTransferChat;
extern const QString GetCurrentChatRecordResult;

// Chat-list and contact-tree row changes under MODIFY_CHATITEM, UPDATE_CHAT
// and the tree's updates: the record's value under the model's key names the
// change.
extern const QString ChatTreeChangeKey;
extern const QString WsChatTreeChangeKey;
extern const QString WsRecentChatTreeChangeKey;
extern const QString ContactTreeChangeKey;
extern const QString VisitorNameChange;
extern const QString VisitorChatStateChange;
extern const QString ColleagueStateChange;
extern const QString NotifyRobotTakeOver;
extern const QString NotifyRobotAutoReplayError;
extern const QString CreateTimeChange;
extern const QString InfoChange;
extern const QString MonitorVisitorStateChange;
extern const QString OnlineCountChange;
extern const QString ChatCountChange;
extern const QString MessageCountChange;

// word names command, in any letter case.
bool Is(const QString& word, const QString& command);
bool IsOneOf(const QString& word, std::initializer_list<QString> commands);

} // namespace ObserverCmd
