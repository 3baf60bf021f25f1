/*
 * Shows the visitor card that belongs to a clicked monitored-visitor row. The click handler gives
 * ShowMonitorRow two callbacks, one to build a card when none is cached and one to refresh a
 * cached card.
 */
#include "UIWSMonitorVisitorCardDataModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"

UIWSMonitorVisitorCardDataModel::UIWSMonitorVisitorCardDataModel()
    : UIWSMonitorCardDataModel(E_TAB_MONITORVISITOR)
{
}

void UIWSMonitorVisitorCardDataModel::Init()
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorVisitorItem, this, &UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem);
    UIBaseCardDataModel::Init();
}

void UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    // A null row gives an empty static id, and ShowMonitorRow then returns before either callback
    // can use dataObj.
    const QString staticId = dataObj ? dataObj->GetStaticId() : QString();
    ShowMonitorRow(dataObj, staticId, ObserverCmd::ShowMonitorVisitorExtendCardInfo,
                   [this, dataObj] { return CardOfMonitorVisitor(dataObj); },
                   [dataObj](MUICardInfoData* card) {
                       // A cached card takes the ids of the row clicked now.
                       card->SetUserId(dataObj->GetVid());
                   });
}
