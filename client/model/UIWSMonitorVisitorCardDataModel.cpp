#include "UIWSMonitorVisitorCardDataModel.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"

void UIWSMonitorVisitorCardDataModel::Init()
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorVisitorItem, this, &UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem);
    UIBaseCardDataModel::Init();
}

void UIWSMonitorVisitorCardDataModel::R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data)
{
    if (type == E_TAB_MONITORVISITOR)
        KeepEdits(data);
}

void UIWSMonitorVisitorCardDataModel::R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data)
{
    if (type == E_TAB_MONITORVISITOR)
        SaveCard(data, isNew, QStringLiteral("0"), QStringLiteral("0"));
}

void UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    if (!dataObj) {
        m_currentStaticId.clear();
        AsyncNotifyObjectChange(QStringLiteral("CLEAR_CARDINFO"), QString(), nullptr);
        AsyncNotifyObjectChange(QStringLiteral("CLEAR_EXTENDCARDINFO"), QString(), nullptr);
        return;
    }
    m_currentStaticId = dataObj->GetStaticId();
    MUICardInfoData* card = GetCachedCard(m_currentStaticId);
    if (card) {
        card->SetUserId(dataObj->GetVid());
    } else {
        card = CardOfMonitorVisitor(dataObj);
    }
    AsyncNotifyObjectChange(QStringLiteral("SHOW_CARDINFO"), m_currentStaticId, card);
    NotifyObjectChange(QStringLiteral("SHOW_WS_MONITORVISITOR_EXTENDCARDINFO"), QString(), dataObj);
}
