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
    const QString staticId = dataObj ? dataObj->GetStaticId() : QString();
    ShowMonitorRow(dataObj, staticId, QStringLiteral("SHOW_WS_MONITORVISITOR_EXTENDCARDINFO"),
                   [this, dataObj] { return CardOfMonitorVisitor(dataObj); },
                   [dataObj](MUICardInfoData* card) {
                       // A cached card takes the ids of the row clicked now.
                       card->SetUserId(dataObj->GetVid());
                   });
}
