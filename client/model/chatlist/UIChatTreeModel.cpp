/*
 * Turns clicks and menu choices in the contact tree into items of the open-chat list. The signals
 * arrive over the CommonSignalController bus; a party that already has an item gets it selected
 * instead of a second one, and otherwise the node type decides which opener runs. An opener builds
 * the item from the node, puts it into the base model's list, completes its values, and only then
 * announces it to the panels and selects it. Supervising a colleague's chat needs the monitor
 * right, tested before an item is created or converted for it.
 */
#include "UIChatTreeModel.h"
#include "ShownName.h"
#include "ObserverCommands.h"

#include "AgentRights.h"
#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "UIContactTreeModel.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

namespace {

bool IsChatType(const QString& word, const QString& known)
{
    return word.compare(known, Qt::CaseInsensitive) == 0;
}

// Node types that open as E_CHATITEM_VISITOR items. E_UI_MODEL_MONITOR_CHAT_VISITOR is left out
// because its nodes go to OpenMonitoredChatItem.
bool IsVisitorNode(int nodeType)
{
    return nodeType == E_UI_MODEL_QUEUE_VISITOR || nodeType == E_UI_MODEL_MONITOR_VISITOR_ONLINE_VISITOR
        || nodeType == E_UI_MODEL_MONITOR_VISITOR_OFFLINE_VISITOR;
}

} // namespace

UIChatTreeModel::UIChatTreeModel() = default;

void UIChatTreeModel::Init()
{
    // Call Init once: these connections are not unique, so a second call would run each handler
    // twice per signal.
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_OnContactSingleClick, this, &UIChatTreeModel::R_OnContactSingleClick);
    connect(bus, &CommonSignalController::S_OnContactDoubleClick, this, &UIChatTreeModel::R_OnContactDoubleClick);
    connect(bus, &CommonSignalController::S_OnCommonTreeMenuClick, this, &UIChatTreeModel::R_OnCommonTreeMenuClick);
    UIBaseChatTreeModel::Init();
}

void UIChatTreeModel::R_OnContactSingleClick(MContactItemData* item)
{
    if (!item || SelectExistingItem(item))
        return;
    const int nodeType = item->GetNodeType();
    if (nodeType == E_UI_MODEL_MONITOR_CHAT_VISITOR)
        OpenMonitoredChatItem(item);
    else if (IsVisitorNode(nodeType))
        OpenVisitorNodeItem(item);
}

// Colleague nodes without an item open here and not on a single click; queued and browsing
// visitors without an item are ignored.
void UIChatTreeModel::R_OnContactDoubleClick(MContactItemData* item)
{
    if (!item || SelectExistingItem(item))
        return;
    const int nodeType = item->GetNodeType();
    if (nodeType == E_UI_MODEL_MONITOR_CHAT_COLLEAGUE || nodeType == E_UI_MODEL_COLLEAGUE_CUSTOMER)
        OpenColleagueNodeItem(item);
    else if (nodeType == E_UI_MODEL_MONITOR_CHAT_VISITOR)
        // The controller starts watching on a double click too: the chat shows.
        OpenMonitoredChatItem(item);
}

void UIChatTreeModel::R_OnCommonTreeMenuClick(QString type, MContactItemData* item)
{
    if (!item)
        return;
    if (IsChatType(type, GlobalConst::MonitorVisitorChat)) {
        if (!AgentRights::MayMonitor())
            return;
        if (item->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_VISITOR) {
            OpenMonitorVisitorChat(item);
        } else if (item->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_COLLEAGUE) {
            // The children need no filtering here, since OpenMonitorVisitorChat skips null nodes
            // and other node types.
            const QList<MContactItemData*> children = UIContactTreeModel::GetInstance()->GetChildItems(item->GetKey());
            for (MContactItemData* child : children)
                OpenMonitorVisitorChat(child);
        }
    } else if (IsChatType(type, GlobalConst::InnerContactChat)) {
        OpenColleagueNodeItem(item);
    }
}

// True means the click is dealt with, even when the agent lacks the monitor right and nothing gets
// selected; the callers then stop.
bool UIChatTreeModel::SelectExistingItem(MContactItemData* node)
{
    MChatItemData* existing = GetChatItemByUserId(node->GetKey());
    if (!existing)
        return false;
    // A node without a chat (a queued or browsing visitor) leaves the
    // visitor's chat on the item; clearing it would cut the item off its chat.
    if (!node->GetChatId().isEmpty())
        existing->SetChatId(node->GetChatId());
    // The node's chat id has to be on the item by now, because TurnIntoMonitoredChat passes the
    // item's own chat id along with the new state.
    if (node->GetNodeType() == E_UI_MODEL_MONITOR_CHAT_VISITOR && existing->GetChatState() == E_CHATITEM_VISITOR)
        TurnIntoMonitoredChat(existing);
    else
        SelectChatItem(existing);
    return true;
}

void UIChatTreeModel::TurnIntoMonitoredChat(MChatItemData* item)
{
    if (!AgentRights::MayMonitor())
        return;
    item->SetItemType(E_CHATITEMTYPE_MONITOR);
    ChangeChatItemState(item->GetUserId(), item->GetChatId(), E_CHATITEM_MONITOR);
}

// The model owns the returned item. Callers look for an existing item first, since a second one
// would take the first one's place under the user id, and they finish the item before
// AnnounceAndSelect.
MChatItemData* UIChatTreeModel::CreateItemFromNode(MContactItemData* node, int itemType, ECHATITEMSTATE state)
{
    auto* item = new MChatItemData;
    item->SetBaseInfo(node->GetUserId(), node->GetStaticId(), node->GetChatId(), node->GetName(), itemType, state);
    item->SetValueMap(node->GetValueMap());
    InsertChatItem(item);
    return item;
}

void UIChatTreeModel::AnnounceAndSelect(MChatItemData* item)
{
    NotifyObject(ObserverCmd::AddChatItem, item);
    SelectChatItem(item);
}

void UIChatTreeModel::OpenColleagueNodeItem(MContactItemData* node)
{
    if (MChatItemData* existing = GetChatItemByUserId(node->GetKey())) {
        SelectChatItem(existing);
        return;
    }
    AnnounceAndSelect(CreateItemFromNode(node, E_CHATITEMTYPE_COLLEAGUE, E_CHATITEM_CHAT));
}

void UIChatTreeModel::OpenVisitorNodeItem(MContactItemData* node)
{
    // Looked up by user id, the id the new item would carry; the click handler has only tried the
    // node's key.
    if (MChatItemData* existing = GetChatItemByUserId(node->GetUserId())) {
        SelectChatItem(existing);
        return;
    }
    MChatItemData* item = CreateItemFromNode(node, E_CHATITEMTYPE_VISITOR, E_CHATITEM_VISITOR);
    if (node->GetNodeType() != E_UI_MODEL_QUEUE_VISITOR)
        item->SetValueByKey(QStringLiteral("ip"), node->GetValueByKey(QStringLiteral("ip")));
    AnnounceAndSelect(item);
}

bool UIChatTreeModel::IsColleaguesChat(MContactItemData* node) const
{
    // While no agent id is set, every chat counts as a colleague's, even one whose CustomerID is
    // empty too.
    return node->GetValueByKey(QStringLiteral("CustomerID")) != m_userId || m_userId.isEmpty();
}

void UIChatTreeModel::OpenMonitoredChatItem(MContactItemData* node)
{
    if (MChatItemData* existing = GetChatItemByUserId(node->GetKey())) {
        SelectChatItem(existing);
        return;
    }
    MChatItemData* item = nullptr;
    if (!IsColleaguesChat(node)) {
        // For the agent's own chat, TempChat "1" gives an invitation; any other value, or none,
        // gives a running chat.
        const bool invitation = node->GetValueByKey(QStringLiteral("TempChat")) == QLatin1String("1");
        item = CreateItemFromNode(node, E_CHATITEMTYPE_VISITOR, invitation ? E_CHATITEM_INVITE : E_CHATITEM_CHAT);
        if (!invitation)
            item->SetValueByKey(QStringLiteral("ip"), node->GetValueByKey(QStringLiteral("ip")));
    } else {
        // Returning before CreateItemFromNode leaves the list untouched on a refusal.
        if (!AgentRights::MayMonitor())
            return;
        QString owner = node->GetValueByKey(QStringLiteral("CustomerName"));
        if (owner.isEmpty())
            owner = node->GetValueByKey(QStringLiteral("CustomerID"));
        item = CreateItemFromNode(node, E_CHATITEMTYPE_MONITOR, E_CHATITEM_MONITOR);
        // Both values go in with one arg call, so a "%2" inside the owner's name is not replaced.
        // Chat id "100234567" ends the title in "4567"; an id under four characters appears whole.
        item->SetName(QStringLiteral("监控室%1%2").arg(ShownName::Isolated(owner), node->GetChatId().right(4)));
    }
    AnnounceAndSelect(item);
}

void UIChatTreeModel::OpenMonitorVisitorChat(MContactItemData* node)
{
    if (!node || node->GetNodeType() != E_UI_MODEL_MONITOR_CHAT_VISITOR)
        return;
    MChatItemData* existing = GetChatItemByUserId(node->GetKey());
    if (!existing)
        OpenMonitoredChatItem(node);
    else if (existing->GetChatState() == E_CHATITEM_VISITOR)
        TurnIntoMonitoredChat(existing);
    else
        SelectChatItem(existing);
}
