/*
 * Holds a fixed vocabulary of command words as shared QString constants, with two tests that match
 * a given word against them. Is compares one word with one command as a whole, ignoring case, and
 * IsOneOf repeats that over a list until one fits. No state changes here and nothing is
 * dispatched: the caller branches on the answer. Because matching ignores case, two commands that
 * differ only in case would count as one, so a new value must differ from the existing ones by
 * more than that.
 */
#include "ObserverCommands.h"

namespace ObserverCmd {

// QStringLiteral lays the characters out at compile time, so copying a constant allocates no text.
// The constants are still namespace-scope objects, and their set-up order against other source
// files is not fixed: a static object elsewhere must not read one in its constructor. A const is
// also private to its file unless an extern declaration came first, so a new word that others use
// needs one in the header.
const QString AddChatRecordView = QStringLiteral("ADD_CHATRECORDVIEW");
const QString SelectChatRecordView = QStringLiteral("SELECT_CHATRECORDVIEW");
const QString DefaultChatRecordView = QStringLiteral("DEFAULT_CHATRECORDVIEW");
const QString DeleteChatRecordView = QStringLiteral("DELETE_CHATRECORDVIEW");
// Not the same command as UpdateChatItemRow below: UPDATECHATITEM and UPDATE_CHATITEM differ by
// the underscore, which the comparison does not skip.
const QString UpdateChatItem = QStringLiteral("UPDATECHATITEM");
const QString CreateTransferChat = QStringLiteral("CREATE_TRANSFERCHAT");
const QString AutoJoinChatItem = QStringLiteral("AUTOJOIN_CHATITEM");
const QString NotifyJsChat = QStringLiteral("NOTIFY_JSCHAT");
const QString NotifyFontChanged = QStringLiteral("NOTIFY_FONTCHANGED");
const QString OtherSettingChanged = QStringLiteral("OTHERSETTINGCHANGED");
const QString SetUnreadMessage = QStringLiteral("SETUNREADMESSAGE");
const QString ReceiveOfflineMessage = QStringLiteral("ReceiveOfflineMessage");
const QString DoReceiveColleagueMessage = QStringLiteral("DoReceiveColleagueMessage");
const QString DoReceiveVisitorMessage = QStringLiteral("DoReceiveVisitorMessage");
const QString SendMsg = QStringLiteral("SendMsg");
const QString SendRichTextMsg = QStringLiteral("SendRichTextMsg");
const QString SendFileMsg = QStringLiteral("SendFileMsg");
// The R_ in front belongs to the value though not to the constant's name; a word without it does
// not match.
const QString RecvReplyMsgOfVisitor = QStringLiteral("R_RecvReplyMsgOfVisitor");
const QString SendReplyMsgOfCustomer = QStringLiteral("R_SendReplyMsgOfCustomer");

const QString AddChatItem = QStringLiteral("ADD_CHATITEM");
const QString ModifyChatItem = QStringLiteral("MODIFY_CHATITEM");
const QString RemoveChatItem = QStringLiteral("REMOVE_CHATITEM");
const QString SelectChatItem = QStringLiteral("SELECT_CHATITEM");
const QString TwinkleChatItem = QStringLiteral("TWINKLE_CHATITEM");
const QString ReceiveMessageChatItem = QStringLiteral("RECEIVEMESSAGE_CHATITEM");
const QString AddChat = QStringLiteral("ADD_CHAT");
const QString UpdateChat = QStringLiteral("UPDATE_CHAT");
const QString RemoveChat = QStringLiteral("REMOVE_CHAT");
const QString UpdateChatItemRow = QStringLiteral("UPDATE_CHATITEM");
const QString UpdateMessageContent = QStringLiteral("UPDATE_MESSAGECONTENT");
const QString UpdateReceiveMessageContent = QStringLiteral("UPDATE_RECEIVEMESSAGECONTENT");
const QString UpdateMessageTime = QStringLiteral("UPDATE_MESSAGETIME");
const QString ChatSettingSortChanged = QStringLiteral("CHAT_SETTING_SORT_CHANGED");
const QString ChatSettingPictureChanged = QStringLiteral("CHAT_SETTING_PICTURE_CHANGED");
const QString ChatSettingChatEndChanged = QStringLiteral("CHAT_SETTING_CHATEND_CHANGED");

const QString AddColData = QStringLiteral("ADD_COL_DATA");
const QString ShowCardInfo = QStringLiteral("SHOW_CARDINFO");
const QString UpdateCardInfo = QStringLiteral("UPDATE_CARDINFO");
const QString ClearCardInfo = QStringLiteral("CLEAR_CARDINFO");
const QString ShowExtendCardInfo = QStringLiteral("SHOW_EXTENDCARDINFO");
const QString ClearExtendCardInfo = QStringLiteral("CLEAR_EXTENDCARDINFO");
// WS_ has its own underscore here, while the SELECT_WSMONITORCHAT and SELECT_WSMONITORVISITOR
// words further down have none. Copy the spelling exactly, since only case is forgiven.
const QString ShowMonitorChatExtendCardInfo = QStringLiteral("SHOW_WS_MONITORCHAT_EXTENDCARDINFO");
const QString ShowMonitorVisitorExtendCardInfo = QStringLiteral("SHOW_WS_MONITORVISITOR_EXTENDCARDINFO");

const QString AddNode = QStringLiteral("ADD_NODE");
const QString ClearAllNode = QStringLiteral("CLEAR_ALL_NODE");
const QString AddRoot = QStringLiteral("ADD_ROOT");
const QString AddSubNode = QStringLiteral("ADD_SUBNODE");
const QString ClearPersonalNode = QStringLiteral("CLEAR_PERSONAL_NODE");
const QString ClearCompanyNode = QStringLiteral("CLEAR_COMPANY_NODE");
const QString ExpandAll = QStringLiteral("EXPANDALL");
const QString InsertSubNode = QStringLiteral("INSERT_SUBNODE");
const QString RemoveNode = QStringLiteral("REMOVE_NODE");
const QString UpdateNode = QStringLiteral("UPDATE_NODE");

const QString AddChatInfo = QStringLiteral("ADD_CHAT_INFO");
const QString UpdateChatInfo = QStringLiteral("UPDATE_CHAT_INFO");
const QString AddVisitorInfo = QStringLiteral("ADD_VISITOR_INFO");
const QString UpdateVisitorInfo = QStringLiteral("UPDATE_VISITOR_INFO");
const QString ClearTable = QStringLiteral("CLEAR_TABLE");
const QString RemoveItem = QStringLiteral("REMOVE_ITEM");

const QString SelectMonitorChatItem = QStringLiteral("SELECT_MONITORCHAT_ITEM");
const QString SelectWsMonitorChatChatItem = QStringLiteral("SELECT_WSMONITORCHAT_CHATITEM");
const QString SelectWsMonitorVisitorChatItem = QStringLiteral("SELECT_WSMONITORVISITOR_CHATITEM");

// INIT also begins INITFONT and INIT_DATA, and UPDATE begins many other words. They stay apart
// only because Is compares whole strings; a test by prefix would take INIT_DATA for INIT.
const QString Init = QStringLiteral("INIT");
const QString Update = QStringLiteral("UPDATE");
const QString InitFont = QStringLiteral("INITFONT");
const QString InitData = QStringLiteral("INIT_DATA");
const QString CurrentChatItem = QStringLiteral("CURRENTCHATITEM");

// In this group a parent's word is often the start of its children's: ADD_E_UI_MODEL_QUEUE also
// begins ADD_E_UI_MODEL_QUEUE_VISITOR. Such words need the whole-string test, in whatever order a
// caller tries them.
const QString AddQueueRoot = QStringLiteral("ADD_E_UI_MODEL_QUEUE");
const QString AddMonitorChatRoot = QStringLiteral("ADD_E_UI_MODEL_MONITOR_CHAT");
const QString AddColleagueRoot = QStringLiteral("ADD_E_UI_MODEL_COLLEAGUE");
const QString AddMonitorVisitorRoot = QStringLiteral("ADD_E_UI_MODEL_MONITOR_VISITOR");
const QString AddOnlineRoot = QStringLiteral("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE");
const QString AddOfflineRoot = QStringLiteral("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE");
const QString AddQueueVisitor = QStringLiteral("ADD_E_UI_MODEL_QUEUE_VISITOR");
const QString UpdateQueueVisitor = QStringLiteral("UPDATE_E_UI_MODEL_QUEUE_VISITOR");
const QString RemoveQueueVisitor = QStringLiteral("REMOVE_E_UI_MODEL_QUEUE_VISITOR");
const QString AddColleagueGroup = QStringLiteral("ADD_E_UI_MODEL_COLLEAGUE_GROUP");
const QString UpdateColleagueGroup = QStringLiteral("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP");
const QString AddColleague = QStringLiteral("ADD_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER");
const QString UpdateColleague = QStringLiteral("UPDATE_E_UI_MODEL_COLLEAGUE_GROUP_CUSTOMER");
const QString AddMonitorColleague = QStringLiteral("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE");
const QString UpdateMonitorColleague = QStringLiteral("UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE");
const QString RemoveMonitorColleague = QStringLiteral("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE");
const QString AddMonitorChatVisitor = QStringLiteral("ADD_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR");
const QString UpdateMonitorChatVisitor = QStringLiteral("UPDATE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR");
const QString RemoveMonitorChatVisitor = QStringLiteral("REMOVE_E_UI_MODEL_MONITOR_CHAT_COLLEAGUE_VISITOR");
const QString AddOnlineVisitor = QStringLiteral("ADD_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR");
const QString UpdateOnlineVisitor = QStringLiteral("UPDATE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR");
const QString RemoveOnlineVisitor = QStringLiteral("REMOVE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR");
// DELETE and REMOVE are separate words for online visitors, and again for offline ones below.
// Neither matches the other, so code meant to react to both must list both, for instance through
// IsOneOf.
const QString DeleteOnlineVisitor = QStringLiteral("DELETE_E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR");
const QString AddOfflineVisitor = QStringLiteral("ADD_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR");
const QString UpdateOfflineVisitor = QStringLiteral("UPDATE_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR");
const QString RemoveOfflineVisitor = QStringLiteral("REMOVE_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR");
const QString DeleteOfflineVisitor = QStringLiteral("DELETE_E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR");

const QString ChatRecordChangeKey = QStringLiteral("UIBaseChatRecordModel_CMD");
const QString AddSystemInfo = QStringLiteral("AddSystemInfo");
const QString AddSystemLog = QStringLiteral("AddSystemLog");
const QString DoCopyAll = QStringLiteral("DoCopyAll");
const QString DoCloseChat = QStringLiteral("DoCloseChat");
// The value starts with an M that the constant's name lacks, so search for the value, not the
// name, when tracing this word as text.
const QString ChatItemDataChanged = QStringLiteral("MChatItemDataChanged");
const QString DoCreateTransferChat = QStringLiteral("DoCreateTransferChat");
const QString GetCurrentChatRecordResult = QStringLiteral("GetCurrentChatRecordResult");

// Three of these four keys end in CHATTREEMODEL_CMD and differ only in what stands before it: UI,
// UIWS or UIWSRECENT. A test on the ending could not tell them apart.
const QString ChatTreeChangeKey = QStringLiteral("UICHATTREEMODEL_CMD");
const QString WsChatTreeChangeKey = QStringLiteral("UIWSCHATTREEMODEL_CMD");
const QString WsRecentChatTreeChangeKey = QStringLiteral("UIWSRECENTCHATTREEMODEL_CMD");
const QString ContactTreeChangeKey = QStringLiteral("UICONTACTTREEMODEL_CMD");
const QString VisitorNameChange = QStringLiteral("VisitorNameChange");
const QString VisitorChatStateChange = QStringLiteral("VisitorChatStateChange");
const QString ColleagueStateChange = QStringLiteral("ColleagueStateChange");
const QString NotifyRobotTakeOver = QStringLiteral("NotifyRobotTakeOver");
const QString NotifyRobotAutoReplayError = QStringLiteral("NotifyRobotAutoReplayError");
const QString CreateTimeChange = QStringLiteral("CreateTimeChange");
const QString InfoChange = QStringLiteral("InfoChange");
const QString MonitorVisitorStateChange = QStringLiteral("MonitorVisitorStateChange");
// These three values are lower case and drop the Change of their constants' names. Is accepts
// "OnlineCount" for the first, but QString's own == or a map lookup by key would not, as both
// respect case.
const QString OnlineCountChange = QStringLiteral("onlinecount");
const QString ChatCountChange = QStringLiteral("chatcount");
const QString MessageCountChange = QStringLiteral("msgcount");

// QString::compare returns 0 for equal strings and folds case without regard to the user's locale,
// so "init" matches INIT on every system. Spaces and underscores count: "INIT " does not match. An
// empty word matches none of the constants above, since none is empty.
bool Is(const QString& word, const QString& command)
{
    return word.compare(command, Qt::CaseInsensitive) == 0;
}

// Tries the commands in the order given and stops at the first match, so the order affects the
// cost but not the answer. With "update_chat" and the list {AddChat, UpdateChat}, the first
// comparison fails and the second returns true. An empty list gives false.
bool IsOneOf(const QString& word, std::initializer_list<QString> commands)
{
    for (const QString& command : commands) {
        if (Is(word, command))
            return true;
    }
    return false;
}

} // namespace ObserverCmd
