/*
 * Puts the card of the visitor behind the selected chat on show and feeds the chat lists' add,
 * close and remove signals into the card cache. Both selection signals end in ShowChatItem, which
 * records the current static id before it notifies; a later close is compared with the card cached
 * under that id. An added chat gets its card cached ahead of any selection. No card is deleted
 * here: a row that leaves only schedules the base class's sweep, and StaticIdsStillListed tells
 * that sweep what to keep.
 */
#include "UICardDataModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MChatItemData.h"
#include "MUICardInfoData.h"
#include "UIChatTreeModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSRecentChatTreeModel.h"

namespace {

// A null item counts as no visitor, so a cleared selection and a colleague's chat take the same
// branch in ShowChatItem.
bool IsVisitorItem(const MChatItemData* item)
{
    return item && (item->GetItemType() == E_CHATITEMTYPE_VISITOR || item->GetItemType() == E_CHATITEMTYPE_MONITOR);
}

} // namespace

void UICardDataModel::Init()
{
    using B = CommonSignalController;
    using M = UICardDataModel;
    B* bus = B::GetInstance();
    connect(bus, &B::S_OnChatItemSelectChanged, this, &M::R_OnChatItemSelectChanged);
    connect(bus, &B::S_OnSelectedChatItemData, this, &M::R_OnSelectedChatItemData);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_OnAddChatItemData, this, &M::R_OnAddChatItemData);
    connect(bus, &B::S_OnRemoveChatItemData, this, [this] { ScheduleSweep(); });
    // The lines and robot actions of the chat lists' chats: the card of this
    // model alone takes and saves them, once each, not every card model.
    connect(bus, &B::S_SystemGetCard, this, &M::R_SystemGetCard);
    connect(bus, &B::S_SaveChatCard, this, &M::R_SaveChatCard);
    UIBaseCardDataModel::Init();
}

// E_TAB_NONE is accepted too, so an edit or save that names no page ends here; the monitor models
// compare with their own page exactly.
bool UICardDataModel::IsOwnTab(E_TABTYPE type)
{
    return type == E_TAB_NONE || type == E_TAB_CHATLIST;
}

void UICardDataModel::R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data)
{
    if (IsOwnTab(type))
        KeepEdits(data);
}

void UICardDataModel::R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data)
{
    if (IsOwnTab(type))
        SaveCard(data, isNew, QStringLiteral("0"), QStringLiteral("0"));
}

void UICardDataModel::R_OnChatItemSelectChanged(MChatItemData*, MChatItemData* currObj)
{
    ShowChatItem(currObj);
}

void UICardDataModel::R_OnSelectedChatItemData(MChatItemData* currObj)
{
    ShowChatItem(currObj);
}

void UICardDataModel::ShowChatItem(MChatItemData* item)
{
    if (!IsVisitorItem(item)) {
        ClearCard();
        NotifyObjectChange(ObserverCmd::ClearExtendCardInfo, QString(), nullptr);
        return;
    }
    m_currentStaticId = item->GetStaticId();
    MUICardInfoData* card = CardOfChatItem(item);
    // A card cached earlier may still carry the ids of the visitor's previous chat.
    // R_OnChatItemCloseClicked matches on these two, so they must follow the chat selected now.
    card->SetUserId(item->GetUserId());
    card->SetChatId(item->GetChatId());
    NotifyObjectChange(ObserverCmd::ShowCardInfo, m_currentStaticId, card);
    NotifyObjectChange(ObserverCmd::ShowExtendCardInfo, QString(), item);
}

void UICardDataModel::ClearCard()
{
    m_currentStaticId.clear();
    NotifyObjectChange(ObserverCmd::ClearCardInfo, QString(), nullptr);
}

void UICardDataModel::R_OnChatItemCloseClicked(QString vid, QString cid)
{
    // The card on show belongs to the closed chat when its cached card names
    // that visitor and chat.
    const MUICardInfoData* card = GetCachedCard(m_currentStaticId);
    if (!m_currentStaticId.isEmpty() && card && card->GetUserId() == vid && card->GetChatId() == cid)
        ClearCard();
    // Scheduled even when another card is on show, because the closed chat's card may now be
    // listed nowhere.
    ScheduleSweep();
}

void UICardDataModel::R_OnAddChatItemData(MChatItemData* objData)
{
    // A visitor already cached is left as he is, ids included; ShowChatItem brings those up to
    // date on selection.
    if (!objData || GetCachedCard(objData->GetStaticId()))
        return;
    MUICardInfoData* card = CardOfChatItem(objData);
    card->SetUserId(objData->GetUserId());
    card->SetChatId(objData->GetChatId());
}

QSet<QString> UICardDataModel::StaticIdsStillListed() const
{
    // Every chat list the agent can pick a chat in; a chat added to one
    // again fetches its visitor's card again.
    const QList<const UIBaseChatTreeModel*> lists = {UIChatTreeModel::GetInstance(), UIWSChatTreeModel::GetInstance(),
                                                     UIWSRecentChatTreeModel::GetInstance()};
    // A visitor listed twice gives one entry, so his card stays until the last list has let go of
    // him.
    QSet<QString> listed;
    for (const UIBaseChatTreeModel* list : lists) {
        for (const MChatItemData* item : list->GetChatItemList())
            listed.insert(item->GetStaticId());
    }
    return listed;
}
