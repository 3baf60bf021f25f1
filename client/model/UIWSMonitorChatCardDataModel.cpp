/*
 * Shows the card for a clicked monitored chat and keeps or saves its edits. A click picks the card
 * by static id, from the cache or else made from the chat; edits and saves that carry another
 * tab's type are ignored.
 */
#include "UIWSMonitorChatCardDataModel.h"

#include "CommonSignalController.h"
#include "MMonitorChatData.h"
#include "MUICardInfoData.h"

void UIWSMonitorChatCardDataModel::Init()
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorChatItem, this, &UIWSMonitorChatCardDataModel::R_OnClickMonitorChatItem);
    UIBaseCardDataModel::Init();
}

void UIWSMonitorChatCardDataModel::R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data)
{
    if (type == E_TAB_MONITORCHAT)
        KeepEdits(data);
}

void UIWSMonitorChatCardDataModel::R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data)
{
    if (type == E_TAB_MONITORCHAT)
        SaveCard(data, isNew, QStringLiteral("0"), QStringLiteral("0"));
}

void UIWSMonitorChatCardDataModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    // A null chat means that none is selected: the current id is emptied and both parts of the
    // card are cleared.
    if (!dataObj) {
        m_currentStaticId.clear();
        AsyncNotifyObjectChange(QStringLiteral("CLEAR_CARDINFO"), QString(), nullptr);
        AsyncNotifyObjectChange(QStringLiteral("CLEAR_EXTENDCARDINFO"), QString(), nullptr);
        return;
    }
    m_currentStaticId = dataObj->GetStaticId();
    MUICardInfoData* card = GetCachedCard(m_currentStaticId);
    if (card) {
        // A cached card may stem from an earlier chat with the same static id, so it takes the
        // clicked chat's ids.
        card->SetUserId(dataObj->GetUserId());
        card->SetChatId(dataObj->GetChatId());
    } else {
        card = CardOfMonitorChat(dataObj);
    }
    AsyncNotifyObjectChange(QStringLiteral("SHOW_CARDINFO"), m_currentStaticId, card);
    NotifyObjectChange(QStringLiteral("SHOW_WS_MONITORCHAT_EXTENDCARDINFO"), QString(), dataObj);
}
