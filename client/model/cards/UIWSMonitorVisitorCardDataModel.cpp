/*
 * Shows the card of the monitored visitor row clicked last, handing ShowMonitorRow one function
 * that makes a card and one that refreshes a cached card. A visitor's departure schedules a sweep,
 * and the rows then left in the visitor table decide which cards stay.
 */
#include "UIWSMonitorVisitorCardDataModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"
#include "UIWSMonitorVisitorTableModel.h"

UIWSMonitorVisitorCardDataModel::UIWSMonitorVisitorCardDataModel(int sweepIntervalMs)
    : UIWSMonitorCardDataModel(E_TAB_MONITORVISITOR, sweepIntervalMs)
{
}

void UIWSMonitorVisitorCardDataModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    connect(bus, &CommonSignalController::S_OnClickMonitorVisitorItem, this,
            &UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem);
    // A visitor who leaves leaves the monitor: his card may go.
    connect(bus, &CommonSignalController::S_DelVisitor, this, [this] { ScheduleSweep(); });
    UIBaseCardDataModel::Init();
}

void UIWSMonitorVisitorCardDataModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    // A null row gives an empty id and clears the panels, so the lambdas, which dereference the
    // row, are not needed then. The refresh sets the visitor id alone and leaves the cached card's
    // chat id as it was.
    const QString staticId = dataObj ? dataObj->GetStaticId() : QString();
    ShowMonitorRow(dataObj, staticId, ObserverCmd::ShowMonitorVisitorExtendCardInfo,
                   [this, dataObj] { return CardOfMonitorVisitor(dataObj); },
                   [dataObj](MUICardInfoData* card) {
                       // A cached card takes the ids of the row clicked now.
                       card->SetUserId(dataObj->GetVid());
                   });
}

QSet<QString> UIWSMonitorVisitorCardDataModel::StaticIdsStillListed() const
{
    QSet<QString> listed;
    for (const MMonitorVisitorData* row : UIWSMonitorVisitorTableModel::GetInstance()->GetRows())
        listed.insert(row->GetStaticId());
    return listed;
}
