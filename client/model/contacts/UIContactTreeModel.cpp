/*
 * Keeps the nodes of the contact tree and translates bus signals about visitors, chats and
 * colleagues into commands for its observers. Nodes are filed in one list that owns them and in a
 * map by key, where the node type tells apart nodes sharing a key. Additions and updates travel
 * deferred, while removals are sent by id and the node is unfiled straight after, so deferred
 * commands are checked against the filed nodes before delivery. Init connects the signals and
 * InitTree announces the roots; the user id has to be set for the agent's own chats and presence
 * to be handled.
 */
#include "UIContactTreeModel.h"
#include "ObserverCommands.h"

#include "AgentRights.h"

#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "IUIController.h"
#include "MContactItemData.h"
#include "MobileNumberMask.h"

#include "DbUiColleagueService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "UICardInfo.h"
#include "UIChatUserInfo.h"
#include "UIUserInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMap>

namespace {

bool IsContactChatType(const QString& word, const QString& known)
{
    return word.compare(known, Qt::CaseInsensitive) == 0;
}

// The node type an addition or update command stands for; 0 for others.
int NodeTypeOfCommand(const QString& cmd)
{
    // The table is built on the first call and the first matching row wins. A command without a
    // row gives 0, which makes IsCheckByKey answer false, so a new command that must pass that
    // check needs a row here.
    static const QList<QPair<QString, int>> table = {
        {ObserverCmd::UpdateOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR},
        {ObserverCmd::RemoveOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR},
        {ObserverCmd::AddQueueVisitor, E_UI_MODEL_QUEUE_VISITOR},
        {ObserverCmd::UpdateQueueVisitor, E_UI_MODEL_QUEUE_VISITOR},
        {ObserverCmd::AddOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR},
        {ObserverCmd::UpdateOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR},
        {ObserverCmd::AddMonitorChatVisitor, E_UI_MODEL_MONITOR_CHAT_VISITOR},
        {ObserverCmd::UpdateMonitorChatVisitor, E_UI_MODEL_MONITOR_CHAT_VISITOR},
        {ObserverCmd::UpdateMonitorColleague, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE},
        {ObserverCmd::AddMonitorColleague, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE},
        {ObserverCmd::AddColleague, E_UI_MODEL_COLLEAGUE_CUSTOMER},
        {ObserverCmd::UpdateColleague, E_UI_MODEL_COLLEAGUE_CUSTOMER},
        {ObserverCmd::AddColleagueGroup, E_UI_MODEL_COLLEAGUE_GROUP},
    };
    for (const auto& row : table) {
        if (ObserverCmd::Is(cmd, row.first))
            return row.second;
    }
    return 0;
}

QString RootCaption(int nodeType)
{
    switch (nodeType) {
    case E_UI_MODEL_QUEUE:
        return QStringLiteral("排队访客");
    case E_UI_MODEL_MONITOR_CHAT:
        return QStringLiteral("监控对话");
    case E_UI_MODEL_COLLEAGUE:
        return QStringLiteral("我的同事");
    case E_UI_MODEL_MONITOR_VISITOR:
        return QStringLiteral("网站访客");
    case E_UI_MODEL_MONITOR_VISITOR_ONLINE:
        return QStringLiteral("访问中");
    case E_UI_MODEL_MONITOR_VISITOR_OFFLINE:
        return QStringLiteral("已离开");
    default:
        return QString();
    }
}

// A department counts its colleagues who are online, busy or away.
bool CountsOnline(int status)
{
    return status == E_PRESENCE_ONLINE || status == E_PRESENCE_BUSY || status == E_PRESENCE_LEAVE;
}

// Values on a node are texts, and one that is empty or not a number reads as 0. Counters can
// therefore start from a node on which nothing was set.
int NumberOf(const MContactItemData* node, const char* key)
{
    return node->GetValueByKey(QLatin1String(key)).toInt();
}

// OnVisitorStatusChanged uses this to tell a change within a visit from an arrival or a departure.
bool IsOnSite(int status)
{
    return status == E_VISITOR_STATUS_BROWSE || status == E_VISITOR_STATUS_CHAT || status == E_VISITOR_STATUS_INVITE;
}

bool HasRight(const QString& key)
{
    return AgentRights::Has(key);
}

} // namespace

UIContactTreeModel::UIContactTreeModel() = default;

UIContactTreeModel::~UIContactTreeModel()
{
    // Nodes already handed to deleteLater have left this list, so none is deleted twice.
    qDeleteAll(m_nodeList);
}

// While this id is empty, OwnPresenceChanged and R_OnChatItemCloseClicked do nothing.
void UIContactTreeModel::SetUserId(const QString& userId)
{
    m_userId = userId;
}

// Call this once: a second call would connect every signal again, and each slot would then run
// twice per signal. Until it is called, the tree hears nothing from the bus.
void UIContactTreeModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIContactTreeModel;
    using B = CommonSignalController;
    connect(bus, &B::S_CreateTempChat, this, &M::R_CreateTempChat);
    connect(bus, &B::S_ShowColleagueList, this, &M::R_ShowColleagueList);
    connect(bus, &B::S_GetVisitorInfoResult, this, &M::R_GetVisitorInfoResult);
    connect(bus, &B::S_GetWaitQueueEnd, this, &M::R_GetWaitQueueEnd);
    connect(bus, &B::S_CustomerPresenceChanged, this, &M::R_CustomerPresenceChanged);
    connect(bus, &B::S_AddWaitQueueInfo, this, &M::R_AddWaitQueueInfo);
    connect(bus, &B::S_RemoveWaitQueueInfoByVid, this, &M::R_RemoveWaitQueueInfoByVid);
    connect(bus, &B::S_SetVisitorStatus, this, &M::R_SetVisitorStatus);
    connect(bus, &B::S_RemoveVMVisitorList, this, &M::R_RemoveVMVisitorList);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_CreateTransferChat);
    connect(bus, &B::S_RemoveTempVMVisitorList, this, &M::R_RemoveTempVMVisitorList);
    connect(bus, &B::S_AddVisitorInfo, this, &M::R_AddVisitorInfo);
    connect(bus, &B::S_ReceiveChatCloseMsg, this, &M::R_ReceiveChatCloseMsg);
    connect(bus, &B::S_OnContactDoubleClick, this, &M::R_OnContactDoubleClick);
    connect(bus, &B::S_OnCommonTreeMenuClick, this, &M::R_OnCommonTreeMenuClick);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_AddChat, this, &M::R_AddChat);
    connect(bus, &B::S_UpdateChat, this, &M::R_UpdateChat);
    connect(bus, &B::S_DelChat, this, &M::R_DelChat);
    connect(bus, &B::S_AddVisitor, this, &M::R_AddVisitor);
    connect(bus, &B::S_UpdateVisitor, this, &M::R_UpdateVisitor);
    connect(bus, &B::S_DelVisitor, this, &M::R_DelVisitor);
}

void UIContactTreeModel::InitTree()
{
    AddRootNode(ObserverCmd::AddQueueRoot, E_UI_MODEL_QUEUE);
    AddRootNode(ObserverCmd::AddMonitorChatRoot, E_UI_MODEL_MONITOR_CHAT);
    AddRootNode(ObserverCmd::AddColleagueRoot, E_UI_MODEL_COLLEAGUE);
    AddRootNode(ObserverCmd::AddMonitorVisitorRoot, E_UI_MODEL_MONITOR_VISITOR);
    AddRootNode(ObserverCmd::AddOnlineRoot, E_UI_MODEL_MONITOR_VISITOR_ONLINE);
    AddRootNode(ObserverCmd::AddOfflineRoot, E_UI_MODEL_MONITOR_VISITOR_OFFLINE);
    // Queued last, so that the roots are delivered before the command to expand them. It carries
    // no node, which is why IsCheckByKey lets it through without a lookup.
    AsyncNotifyObjectChange(ObserverCmd::ExpandAll, QString(), nullptr);
}

void UIContactTreeModel::AddRootNode(const QString& cmd, int nodeType)
{
    // A root has no id of its own, so its type number serves as key, user id and static id: the
    // queue root is "1" and the online root "10".
    const QString key = QString::number(nodeType);
    MContactItemData* node = CreateNode(key, key, key, QString(), QString(), QString(), nodeType, RootCaption(nodeType));
    NotifyDeferred(cmd, node);
}

// ---- node store ----

MContactItemData* UIContactTreeModel::FindContactItem(const QString& key, int nodeType) const
{
    // values() lists the most recently filed first.
    const QList<MContactItemData*> nodes = m_keyMap.values(key);
    // One id can key several nodes, such as a visitor who is both queued and online, so the key
    // alone does not identify a node.
    for (MContactItemData* node : nodes) {
        if (node && node->GetNodeType() == nodeType)
            return node;
    }
    return nullptr;
}

bool UIContactTreeModel::HasContactItem(const QString& key, int nodeType) const
{
    return FindContactItem(key, nodeType) != nullptr;
}

// Only visitors filed with intoChildren set appear here. Chats added through AddOwnChat are filed
// without it and are missing from this list.
QList<MContactItemData*> UIContactTreeModel::GetChildItems(const QString& colleagueId) const
{
    return m_childrenMap.values(colleagueId);
}

// The new node is filed but not announced; the caller sends the command that fits its type.
MContactItemData* UIContactTreeModel::CreateNode(const QString& key, const QString& userId, const QString& staticId,
                                                 const QString& chatId, const QString& reserved,
                                                 const QString& parentId, int nodeType, const QString& name)
{
    auto* node = new MContactItemData;
    node->SetNodeInfo(key, userId, staticId, chatId, name, reserved, parentId, nodeType);
    FileNode(node);
    return node;
}

// From here on the model owns the node. Filing does not look for an existing node with the same
// key and type, so callers that need uniqueness ask HasContactItem first.
void UIContactTreeModel::FileNode(MContactItemData* node)
{
    // Masking happens before the node is filed, so names that enter the tree this way are already
    // masked when a command goes out. SetName is skipped when masking changes nothing.
    const QString shown = MaskMobileNumbers(node->GetName());
    if (shown != node->GetName())
        node->SetName(shown);
    m_nodeList.append(node);
    m_keyMap.insert(node->GetKey(), node);
}

void UIContactTreeModel::RemoveContactNode(const QString& key, int nodeType)
{
    MContactItemData* node = FindContactItem(key, nodeType);
    if (!node)
        return;
    // The pair is removed, not the whole key, since nodes of other types may be filed under the
    // same key.
    m_keyMap.remove(key, node);
    m_nodeList.removeAll(node);
    // The children map is keyed by the colleague, so the entry is found through the CustomerID
    // stored on the node. For a node that was never filed there this removes nothing.
    m_childrenMap.remove(node->GetValueByKey(QStringLiteral("CustomerID")), node);
    // The observers heard of it at once; a deferred command still naming it
    // is checked against the filed nodes before it goes out.
    node->deleteLater();
}

void UIContactTreeModel::NotifyDeferred(const QString& cmd, MContactItemData* node)
{
    // The key travels beside the pointer so that IsCheckByKey can later look up what is filed
    // under it.
    if (node)
        AsyncNotifyObjectChange(cmd, node->GetKey(), node);
}

void UIContactTreeModel::NotifyUpdate(const QString& cmd, MContactItemData* node, const QString& subCmd)
{
    // The deferred call has no parameter for the kind of change, so it is stored on the node, and
    // that must happen before the command is queued.
    node->SetValueByKey(ObserverCmd::ContactTreeChangeKey, subCmd);
    NotifyDeferred(cmd, node);
}

// ---- observer hooks ----

void UIContactTreeModel::Lazy_RemoveCache(QString, QString, QList<QObject*>)
{
}

void UIContactTreeModel::Lazy_RemoveCache(QString type, QString, QObject* info)
{
    auto* node = qobject_cast<MContactItemData*>(info);
    if (!node)
        return;
    // Any command whose text contains "remove" or "delete", in either letter case, retires the
    // node once the observers have been told. Other commands leave it filed.
    if (type.contains(QLatin1String("remove"), Qt::CaseInsensitive)
        || type.contains(QLatin1String("delete"), Qt::CaseInsensitive))
        RemoveContactNode(node->GetKey(), node->GetNodeType());
}

bool UIContactTreeModel::IsCheckByKey(QString type, QString strKey, QObject* info)
{
    if (type == ObserverCmd::ExpandAll)
        return true;
    const int nodeType = NodeTypeOfCommand(type);
    // The pointer is only compared here, not read, so the answer does not depend on the node still
    // existing. It must be the very node filed under that key and type: another node that has
    // since taken its place does not count.
    return nodeType != 0 && info && FindContactItem(strKey, nodeType) == info;
}

void UIContactTreeModel::NotifyObjectChange(QString type, QString strKey, QObject* info)
{
    // A node unfiled while its addition or update was on the deferred road
    // had its removal sent at once, before the row existed: delivering the
    // addition now would leave a row for something that is gone.
    auto* node = qobject_cast<MContactItemData*>(info);
    if (node && (type.startsWith(QLatin1String("ADD_")) || type.startsWith(QLatin1String("UPDATE_")))
        && !m_keyMap.contains(strKey, node))
        return;
    // Removals and other commands get here without the filing test. The base class tells the
    // observers and then calls Lazy_RemoveCache.
    UIModelBase::NotifyObjectChange(type, strKey, info);
}

// ---- slots ----

void UIContactTreeModel::R_CreateTempChat(UIChatInfo* pInfo)
{
    AddOwnChat(pInfo);
}

void UIContactTreeModel::R_ShowColleagueList()
{
    LoadColleagueGroups();
}

void UIContactTreeModel::R_GetVisitorInfoResult(QString userid, UICardInfo* info)
{
    if (info)
        OnVisitorNameChanged(userid, info->Name());
}

void UIContactTreeModel::R_GetWaitQueueEnd()
{
    LoadWaitQueue();
}

void UIContactTreeModel::R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus,
                                                   EPRESENCESTATUS oldStatus)
{
    // The signal gives the new status first, but this method takes the old one first. Both have
    // the same type, so the compiler would not notice a swap.
    OnColleaguePresenceChanged(fromId, oldStatus, newStatus);
}

void UIContactTreeModel::R_AddWaitQueueInfo(UIWaitVisitorInfo* pinfo)
{
    AddQueueVisitor(pinfo);
}

void UIContactTreeModel::R_RemoveWaitQueueInfoByVid(QString fromId)
{
    RemoveQueueVisitor(fromId);
}

void UIContactTreeModel::R_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus)
{
    OnVisitorStatusChanged(vid, newStatus, oldStatus);
}

void UIContactTreeModel::R_RemoveVMVisitorList(QStringList list)
{
    for (const QString& vid : qAsConst(list))
        DeleteVisitor(vid);
}

void UIContactTreeModel::R_CreateTransferChat(UIChatInfo* pinfo, QString)
{
    AddOwnChat(pinfo);
}

void UIContactTreeModel::R_RemoveTempVMVisitorList(QStringList list)
{
    // These visitors are moved to the offline list, unlike those in R_RemoveVMVisitorList, which
    // are deleted from both lists.
    for (const QString& vid : qAsConst(list))
        MoveVisitorOffline(vid);
}

void UIContactTreeModel::R_AddVisitorInfo(UIVisitorInfo* pinfo)
{
    if (pinfo)
        AddMonitorVisitor(*pinfo);
}

void UIContactTreeModel::R_ReceiveChatCloseMsg(QString, QString vid, QString)
{
    OnChatClosed(vid);
}

void UIContactTreeModel::R_OnContactDoubleClick(MContactItemData* item)
{
    if (!item)
        return;
    if (item->GetNodeType() == E_UI_MODEL_QUEUE_VISITOR) {
        // Accepting is refused without the right; the visitor then stays queued.
        if (HasRight(GlobalConst::PermAcceptChat))
            RemoveQueueVisitor(item->GetKey());
    } else if (item->GetNodeType() == E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR) {
        InviteFromNode(item);
    }
}

void UIContactTreeModel::R_OnCommonTreeMenuClick(QString type, MContactItemData* item)
{
    // Both menu words have the same effect on the tree; any other word is ignored here.
    if (item && (IsContactChatType(type, GlobalConst::InviteChat) || IsContactChatType(type, GlobalConst::DirectChat)))
        InviteFromNode(item);
}

void UIContactTreeModel::R_OnChatItemCloseClicked(QString vid, QString)
{
    MContactItemData* node = FindContactItem(vid, E_UI_MODEL_MONITOR_CHAT_VISITOR);
    // Only a chat that belongs to the agent's own id is closed in the tree. A colleague's
    // monitored chat stays, because closing its window does not end it.
    if (node && !m_userId.isEmpty() && node->GetValueByKey(QStringLiteral("CustomerID")) == m_userId)
        OnChatClosed(vid);
}

void UIContactTreeModel::R_AddChat(UIChatInfo info)
{
    AddOrUpdateMonitorChat(info);
}

void UIContactTreeModel::R_UpdateChat(UIChatInfo info)
{
    AddOrUpdateMonitorChat(info);
}

void UIContactTreeModel::R_DelChat(QString chatId, QString vid)
{
    MContactItemData* node = FindContactItem(vid, E_UI_MODEL_MONITOR_CHAT_VISITOR);
    // The visitor may have begun another chat in the meantime. If the node now holds chat "c2", a
    // deletion of "c1" is ignored and the row stays.
    if (!node || node->GetChatId() != chatId)
        return;
    // Read before the node is unfiled, as the colleague's count is lowered afterwards.
    const QString colleagueId = node->GetValueByKey(QStringLiteral("CustomerID"));
    m_childrenMap.remove(colleagueId, node);
    RemoveMonitorChatVisitor(node->GetKey());
    UpdateColleagueChatCount(colleagueId, false);
}

void UIContactTreeModel::R_AddVisitor(UIVisitorInfo info)
{
    AddMonitorVisitor(info);
}

void UIContactTreeModel::R_UpdateVisitor(UIVisitorInfo info)
{
    AddMonitorVisitor(info);
}

void UIContactTreeModel::R_DelVisitor(QString uid)
{
    DeleteVisitor(uid);
}

void UIContactTreeModel::RemoveQueueVisitor(QString vid)
{
    // The command carries only the id, so it goes out even when no node is filed. The queue signal
    // and the double click both end here.
    NotifyValue(ObserverCmd::RemoveQueueVisitor, vid);
    RemoveContactNode(vid, E_UI_MODEL_QUEUE_VISITOR);
}

// ---- colleagues ----

void UIContactTreeModel::LoadColleagueGroups()
{
    QMap<QString, MContactItemData*> groups;
    // The model passes itself as the factory for the records, so the map comes back filled with
    // contact nodes.
    DbUiService::GetInstance()->ColleagueService()->GetColleagueGroupList(
        QStringLiteral("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP"), this, &groups);
    for (MContactItemData* group : qAsConst(groups)) {
        if (!group)
            continue;
        // The fetched node itself is filed and becomes the model's own. LoadWaitQueue works
        // differently: it files copies and gives the fetched records back.
        FileNode(group);
        NotifyDeferred(ObserverCmd::AddColleagueGroup, group);
        LoadColleaguesOfGroup(group);
    }
}

void UIContactTreeModel::LoadColleaguesOfGroup(MContactItemData* group)
{
    QList<void*> colleagues;
    // The group id asked for is the group node's parent id, not its key.
    DbUiService::GetInstance()->ColleagueService()->GetColleagueMemberListByGroupID(
        group->GetParentId(), QStringLiteral("E_UI_MODEL_COLLEAGUE_CUSTOMER-LIST"), this, &colleagues);
    int all = 0;
    int online = 0;
    for (void* entry : qAsConst(colleagues)) {
        // The list holds untyped pointers. The cast relies on the entries being contact nodes, the
        // type this model makes as the factory passed in the call.
        auto* colleague = static_cast<MContactItemData*>(entry);
        if (!colleague)
            continue;
        FileNode(colleague);
        NotifyDeferred(ObserverCmd::AddColleague, colleague);
        ++all;
        // With five colleagues, of whom one is online, one busy and one away, the group gets
        // "allcount" 5 and "online" 3.
        if (CountsOnline(NumberOf(colleague, "Status"))) {
            ++online;
            // Remembering who was counted lets OnColleaguePresenceChanged adjust the group's
            // number later without counting the whole group again.
            m_countedOnline.insert(colleague->GetKey());
        } else {
            m_countedOnline.remove(colleague->GetKey());
        }
    }
    group->SetValueByKey(QStringLiteral("allcount"), QString::number(all));
    group->SetValueByKey(QStringLiteral("online"), QString::number(online));
    // Queued after the group and its colleagues, so the count reaches the observers behind the
    // rows it describes.
    NotifyUpdate(ObserverCmd::UpdateColleagueGroup, group, ObserverCmd::OnlineCountChange);
}

void UIContactTreeModel::OwnPresenceChanged(EPRESENCESTATUS oldStatus, EPRESENCESTATUS newStatus)
{
    if (!m_userId.isEmpty())
        OnColleaguePresenceChanged(m_userId, oldStatus, newStatus);
}

void UIContactTreeModel::OnColleaguePresenceChanged(const QString& userId, EPRESENCESTATUS oldStatus,
                                                    EPRESENCESTATUS newStatus)
{
    const auto setState = [&](MContactItemData* node) {
        node->SetValueByKey(QStringLiteral("oldState"), QString::number(oldStatus));
        node->SetValueByKey(QStringLiteral("newState"), QString::number(newStatus));
    };
    // The same person can have a row under the monitored chats and another in the colleague list.
    // They are handled apart, so the first is updated even when the second is missing.
    if (MContactItemData* monitored = FindContactItem(userId, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE)) {
        setState(monitored);
        NotifyUpdate(ObserverCmd::UpdateMonitorColleague, monitored, ObserverCmd::ColleagueStateChange);
    }
    MContactItemData* colleague = FindContactItem(userId, E_UI_MODEL_COLLEAGUE_CUSTOMER);
    if (!colleague)
        return;
    setState(colleague);
    NotifyUpdate(ObserverCmd::UpdateColleague, colleague, ObserverCmd::ColleagueStateChange);
    MContactItemData* group = FindContactItem(colleague->GetParentId(), E_UI_MODEL_COLLEAGUE_GROUP);
    if (!group)
        return;
    // The count moves as the colleague goes from offline to online or back.
    // The old state the server gives may not be what the department counted
    // (a colleague listed online who "comes online", one whose state was
    // unknown): the count goes by what it counted, so it does not drift away
    // from the colleagues' icons.
    const bool counted = m_countedOnline.contains(userId);
    const bool nowOnline = CountsOnline(newStatus);
    // A counted colleague who goes from online to busy is still counted, so nothing changes. If
    // that colleague goes offline, a group showing 3 drops to 2, and a repeated offline signal
    // then stops here.
    if (nowOnline == counted)
        return;
    if (nowOnline)
        m_countedOnline.insert(userId);
    else
        m_countedOnline.remove(userId);
    // A count shown to the agent never falls below 0.
    const int online = qMax(0, NumberOf(group, "online") + (nowOnline ? 1 : -1));
    group->SetValueByKey(QStringLiteral("online"), QString::number(online));
    NotifyUpdate(ObserverCmd::UpdateColleagueGroup, group, ObserverCmd::OnlineCountChange);
}

// ---- queue ----

void UIContactTreeModel::AddQueueVisitor(UIWaitVisitorInfo* info)
{
    if (!info || HasContactItem(info->UserId(), E_UI_MODEL_QUEUE_VISITOR))
        return;
    MContactItemData* node = CreateQueueVisitorNode(info, E_UI_MODEL_QUEUE_VISITOR);
    if (!node)
        return;
    // The factory method only builds the node. Filing has to come before the announcement, because
    // a deferred addition is dropped at delivery if its node is not filed.
    FileNode(node);
    NotifyDeferred(ObserverCmd::AddQueueVisitor, node);
}

void UIContactTreeModel::LoadWaitQueue()
{
    const QString typeKey = QStringLiteral("E_UI_MODEL_QUEUE_VISITOR-QUEUEMAP");
    QMap<QString, MContactItemData*> queue;
    DbUiService::GetInstance()->WaitVisitorInfoService()->GetWaitQueueList(typeKey, this, &queue);
    for (MContactItemData* fetched : qAsConst(queue)) {
        if (!fetched || HasContactItem(fetched->GetKey(), E_UI_MODEL_QUEUE_VISITOR))
            continue;
        // The tree files a copy because the fetched records are given back at the end of this
        // method. Visitors already in the queue are skipped, so loading the queue again adds no
        // second row.
        auto* node = new MContactItemData(*fetched);
        FileNode(node);
        NotifyDeferred(ObserverCmd::AddQueueVisitor, node);
    }
    // The same type key is used as for the fetch, since it names the kind of record being given
    // back.
    Destroy(typeKey, &queue);
}

// ---- monitored chats ----

bool UIContactTreeModel::IsHiddenSilentChat(const UIChatInfo& chat) const
{
    const QString noShow =
        IUIController::GetInstance()->GetConfigValue(QStringLiteral("noShowVisitor"), QStringLiteral("0"));
    // With the setting at its default "0", a chat whose visitor has written nothing is hidden, and
    // a message count of "1" makes it visible. Any other setting shows silent chats too. Both
    // values are compared as text.
    return noShow == QLatin1String("0") && chat.VisitorMsgCount() == QLatin1String("0");
}

void UIContactTreeModel::AddMonitorChatVisitor(const UIChatInfo& chat, bool intoChildren)
{
    MContactItemData* node = CreateMonitorChatVisitorNode(&chat, E_UI_MODEL_MONITOR_CHAT_VISITOR);
    if (!node)
        return;
    FileNode(node);
    if (intoChildren)
        m_childrenMap.insert(chat.CustomerID(), node);
    // R_DelChat, OnChatClosed and RemoveContactNode all find the colleague through this value, so
    // a node without it would leave that colleague's count and children list behind.
    node->SetValueByKey(QStringLiteral("CustomerID"), chat.CustomerID());
    node->SetValueByKey(QStringLiteral("UserMsgCount"), chat.UserMsgCount());
    node->SetValueByKey(QStringLiteral("VisitorMsgCount"), chat.VisitorMsgCount());
    NotifyDeferred(ObserverCmd::AddMonitorChatVisitor, node);
    // Only a new row raises the count. Later messages go through UpdateMonitorChatVisitor, which
    // leaves it alone.
    UpdateColleagueChatCount(chat.CustomerID(), true);
}

void UIContactTreeModel::UpdateMonitorChatVisitor(MContactItemData* node, const UIChatInfo& chat)
{
    node->SetValueByKey(QStringLiteral("CustomerID"), chat.CustomerID());
    node->SetValueByKey(QStringLiteral("UserMsgCount"), chat.UserMsgCount());
    node->SetValueByKey(QStringLiteral("VisitorMsgCount"), chat.VisitorMsgCount());
    NotifyUpdate(ObserverCmd::UpdateMonitorChatVisitor, node, ObserverCmd::MessageCountChange);
}

// Handles additions and updates alike by looking at what is already filed. For a colleague's first
// chat, with a visitor who has written twice, it adds the colleague, then the visitor, and
// "chatcount" goes from 0 to 1. The next signal for that visitor only refreshes the message
// counts.
void UIContactTreeModel::AddOrUpdateMonitorChat(const UIChatInfo& chat)
{
    UIChatUserInfo* visitor = chat.GetVisitorInfo();
    if (HasContactItem(chat.CustomerID(), E_UI_MODEL_MONITOR_CHAT_COLLEAGUE)) {
        // A hidden chat is not remembered. It gets its row when a later signal brings a visitor
        // message count other than "0".
        if (!visitor || IsHiddenSilentChat(chat))
            return;
        if (MContactItemData* node = FindContactItem(visitor->UserId(), E_UI_MODEL_MONITOR_CHAT_VISITOR))
            UpdateMonitorChatVisitor(node, chat);
        else
            AddMonitorChatVisitor(chat, true);
        return;
    }
    MContactItemData* colleague = CreateNode(chat.CustomerID(), chat.CustomerID(), chat.CustomerID(),
                                             chat.CustomerID(), QString(), QString(),
                                             E_UI_MODEL_MONITOR_CHAT_COLLEAGUE, chat.CustomerName());
    // The colleague is queued before the visitor so that the row above exists when the visitor's
    // row arrives. It is added even if the chat itself is hidden.
    NotifyDeferred(ObserverCmd::AddMonitorColleague, colleague);
    if (!visitor || HasContactItem(visitor->UserId(), E_UI_MODEL_MONITOR_CHAT_VISITOR) || IsHiddenSilentChat(chat))
        return;
    AddMonitorChatVisitor(chat, true);
}

QString UIContactTreeModel::OwnDisplayName() const
{
    UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    return user ? user->GetDisplayName() : QString();
}

void UIContactTreeModel::AddOwnChat(UIChatInfo* chat)
{
    if (!chat)
        return;
    UIChatUserInfo* visitor = chat->GetVisitorInfo();
    if (HasContactItem(chat->CustomerID(), E_UI_MODEL_MONITOR_CHAT_COLLEAGUE)) {
        if (!visitor || IsHiddenSilentChat(*chat))
            return;
        if (MContactItemData* node = FindContactItem(visitor->UserId(), E_UI_MODEL_MONITOR_CHAT_VISITOR)) {
            // The visitor's row may date from an earlier chat. R_DelChat compares chat ids, so
            // without the new one the end of this chat would not remove the row.
            node->SetChatId(chat->ChatId());
            UpdateMonitorChatVisitor(node, *chat);
        } else {
            AddMonitorChatVisitor(*chat, false);
        }
        return;
    }
    // The agent's row is keyed by m_userId, while the lookup above uses the chat's CustomerID. The
    // two must be equal for the next own chat to find this row.
    MContactItemData* own = CreateNode(m_userId, m_userId, m_userId, QString(), QString(), QString(),
                                       E_UI_MODEL_MONITOR_CHAT_COLLEAGUE, OwnDisplayName());
    NotifyDeferred(ObserverCmd::AddMonitorColleague, own);
    if (visitor && !HasContactItem(visitor->UserId(), E_UI_MODEL_MONITOR_CHAT_VISITOR))
        AddMonitorChatVisitor(*chat, false);
}

void UIContactTreeModel::UpdateColleagueChatCount(const QString& colleagueId, bool up)
{
    MContactItemData* colleague = FindContactItem(colleagueId, E_UI_MODEL_MONITOR_CHAT_COLLEAGUE);
    if (!colleague)
        return;
    // A count of 2 going down becomes 1, and a count of 0 stays 0.
    const int count = qMax(0, NumberOf(colleague, "chatcount") + (up ? 1 : -1));
    colleague->SetValueByKey(QStringLiteral("chatcount"), QString::number(count));
    NotifyUpdate(ObserverCmd::UpdateMonitorColleague, colleague, ObserverCmd::ChatCountChange);
}

void UIContactTreeModel::RemoveMonitorChatVisitor(const QString& vid)
{
    NotifyValue(ObserverCmd::RemoveMonitorChatVisitor, vid);
    RemoveContactNode(vid, E_UI_MODEL_MONITOR_CHAT_VISITOR);
}

// One close may be reported by several signals. The first removes the node and lowers the count;
// the others find no node and return, so the count drops once per row.
void UIContactTreeModel::OnChatClosed(const QString& vid)
{
    MContactItemData* node = FindContactItem(vid, E_UI_MODEL_MONITOR_CHAT_VISITOR);
    if (!node)
        return;
    const QString colleagueId = node->GetValueByKey(QStringLiteral("CustomerID"));
    RemoveMonitorChatVisitor(node->GetKey());
    UpdateColleagueChatCount(colleagueId, false);
}

// ---- website visitors ----

void UIContactTreeModel::AddMonitorVisitor(const UIVisitorInfo& visitor)
{
    // The addition is deferred while the removal below is sent at once, so observers hear of the
    // removal first. For a visitor who already has an online row, the addition is skipped.
    ApplyVisitorCommand(ObserverCmd::AddOnlineVisitor, visitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    ApplyVisitorCommand(ObserverCmd::RemoveOfflineVisitor, visitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
}

void UIContactTreeModel::ApplyVisitorCommand(const QString& cmd, const UIVisitorInfo& visitor, int nodeType)
{
    const QString vid = visitor.Vid();
    // The start of the command decides the direction: "ADD_" creates a node unless one is filed,
    // and anything else is treated as a removal.
    if (cmd.startsWith(QLatin1String("ADD_"), Qt::CaseInsensitive)) {
        if (HasContactItem(vid, nodeType))
            return;
        MContactItemData* node = CreateMonitorVisitorNode(&visitor, nodeType);
        if (!node)
            return;
        FileNode(node);
        NotifyDeferred(cmd, node);
    } else {
        RemoveVisitorNode(vid, cmd, nodeType);
    }
}

void UIContactTreeModel::RemoveVisitorNode(const QString& vid, const QString& cmd, int nodeType)
{
    NotifyValue(cmd, vid);
    RemoveContactNode(vid, nodeType);
}

void UIContactTreeModel::DeleteVisitor(const QString& vid)
{
    // The visitor is removed from both lists without asking which one holds the row. Where no node
    // is filed, only the command goes out.
    RemoveVisitorNode(vid, ObserverCmd::DeleteOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    RemoveVisitorNode(vid, ObserverCmd::DeleteOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
}

void UIContactTreeModel::AddCopiedVisitorNode(MContactItemData* fetched, const QString& cmd, int nodeType)
{
    if (!HasContactItem(fetched->GetKey(), nodeType)) {
        auto* node = new MContactItemData(*fetched);
        FileNode(node);
        NotifyDeferred(cmd, node);
    }
    // The fetched record is retired whether or not it was copied, because the tree keeps its own
    // node.
    fetched->deleteLater();
}

void UIContactTreeModel::MoveVisitorOffline(const QString& vid)
{
    // The online row goes first and does not depend on the fetch. If the service returns no
    // record, the visitor disappears from the tree instead of moving.
    RemoveVisitorNode(vid, ObserverCmd::RemoveOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    auto* fetched = static_cast<MContactItemData*>(DbUiService::GetInstance()->VisitorService()->GetVisitorInfoById(
        vid, QStringLiteral("E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR"), this));
    if (fetched)
        AddCopiedVisitorNode(fetched, ObserverCmd::AddOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
}

void UIContactTreeModel::MoveVisitorOnline(const QString& vid)
{
    auto* fetched = static_cast<MContactItemData*>(DbUiService::GetInstance()->VisitorService()->GetVisitorInfoById(
        vid, QStringLiteral("E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR"), this));
    if (fetched)
        AddCopiedVisitorNode(fetched, ObserverCmd::AddOnlineVisitor, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    // The online and offline nodes share the visitor's id but differ in type, so both can be filed
    // for a moment and this removes only the offline one.
    RemoveVisitorNode(vid, ObserverCmd::RemoveOfflineVisitor, E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR);
}

void UIContactTreeModel::OnVisitorStatusChanged(const QString& vid, EVISITORSTATUS newStatus,
                                                EVISITORSTATUS oldStatus)
{
    // Browsing to chatting stays on the site and only changes the row's state. Chatting to OTHER4
    // moves the row offline, and OTHER4 to browsing brings it back online. Any other pair of
    // states leaves the tree as it is.
    if (IsOnSite(oldStatus) && IsOnSite(newStatus))
        ShowVisitorStateChange(vid, newStatus);
    else if (IsOnSite(oldStatus) && newStatus == E_VISITOR_STATUS_OTHER4)
        MoveVisitorOffline(vid);
    else if (oldStatus == E_VISITOR_STATUS_OTHER4 && IsOnSite(newStatus))
        MoveVisitorOnline(vid);
}

void UIContactTreeModel::ShowVisitorStateChange(const QString& vid, int status)
{
    MContactItemData* node = FindContactItem(vid, E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR);
    if (!node)
        return;
    // The new status is stored as a number in text form before the update is queued. Visitors
    // without an online row have been left out above.
    node->SetValueByKey(QStringLiteral("NEWEVISITORSTATUS"), QString::number(status));
    NotifyUpdate(ObserverCmd::UpdateOnlineVisitor, node, ObserverCmd::MonitorVisitorStateChange);
}

void UIContactTreeModel::InviteFromNode(MContactItemData* node)
{
    // Without the right the invitation is refused, so nothing shows as invited.
    if (!HasRight(GlobalConst::PermInviteChat))
        return;
    // Only a visitor who is merely browsing is marked as invited; one already chatting or invited
    // keeps the current state. The row is then looked up by user id, so it changes only if that id
    // is also the node's key.
    if (DbUiService::GetInstance()->VisitorService()->GetVMStatus(node->GetUserId()) == E_VISITOR_STATUS_BROWSE)
        ShowVisitorStateChange(node->GetUserId(), E_VISITOR_STATUS_INVITE);
}

void UIContactTreeModel::OnVisitorNameChanged(const QString& userId, const QString& name)
{
    if (name.isEmpty())
        return;
    // Filed names are masked, so the new one is masked before the comparison. Otherwise a name
    // containing a mobile number would look changed every time.
    const QString shown = MaskMobileNumbers(name);
    // The loop runs over its own copy of the list, which stays valid if a slot reacting to a
    // rename files or unfiles a node.
    const QList<MContactItemData*> nodes = m_nodeList;
    for (MContactItemData* node : nodes) {
        // Matching goes by static id, so one new name reaches all the rows of that visitor,
        // whichever list they are in. A name that differs only in letter case is left as it was.
        if (node->GetStaticId().compare(userId, Qt::CaseInsensitive) != 0
            || node->GetName().compare(shown, Qt::CaseInsensitive) == 0)
            continue;
        node->SetValueByKey(ObserverCmd::ContactTreeChangeKey, ObserverCmd::VisitorNameChange);
        node->SetName(shown);
        switch (node->GetNodeType()) {
        case E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR:
            NotifyDeferred(ObserverCmd::UpdateOnlineVisitor, node);
            break;
        case E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR:
            NotifyDeferred(ObserverCmd::UpdateOfflineVisitor, node);
            break;
        case E_UI_MODEL_MONITOR_CHAT_VISITOR:
            NotifyDeferred(ObserverCmd::UpdateMonitorChatVisitor, node);
            break;
        case E_UI_MODEL_QUEUE_VISITOR:
            NotifyDeferred(ObserverCmd::UpdateQueueVisitor, node);
            break;
        // Other node types, such as colleagues, take the new name but send no command from here.
        default:
            break;
        }
    }
}
