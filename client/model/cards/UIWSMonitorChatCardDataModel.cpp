/*
 * Turns a click on a monitored chat row into the card shown for it: the row's static id, a way to
 * make a card and a way to refresh a cached one go to ShowMonitorRow, which chooses between them.
 * The rows of the monitor chat table decide which cards the sweep keeps.
 */
#include "UIWSMonitorChatCardDataModel.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MMonitorChatData.h"
#include "MUICardInfoData.h"
#include "UIWSMonitorChatTableModel.h"

UIWSMonitorChatCardDataModel::UIWSMonitorChatCardDataModel(int sweepIntervalMs)
    : UIWSMonitorCardDataModel(E_TAB_MONITORCHAT, sweepIntervalMs)
{
}

void UIWSMonitorChatCardDataModel::Init()
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorChatItem, this, &UIWSMonitorChatCardDataModel::R_OnClickMonitorChatItem);
    UIBaseCardDataModel::Init();
}

void UIWSMonitorChatCardDataModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    // The lambdas below dereference the row. That holds because a null row makes ShowMonitorRow
    // clear the panels, for which no card is needed.
    const QString staticId = dataObj ? dataObj->GetStaticId() : QString();
    ShowMonitorRow(dataObj, staticId, ObserverCmd::ShowMonitorChatExtendCardInfo,
                   [this, dataObj] { return CardOfMonitorChat(dataObj); },
                   [dataObj](MUICardInfoData* card) {
                       // A cached card takes the ids of the row clicked now.
                       card->SetUserId(dataObj->GetUserId());
                       card->SetChatId(dataObj->GetChatId());
                   });
}

QSet<QString> UIWSMonitorChatCardDataModel::StaticIdsStillListed() const
{
    QSet<QString> listed;
    for (const MMonitorChatData* row : UIWSMonitorChatTableModel::GetInstance()->GetRows())
        listed.insert(row->GetStaticId());
    return listed;
}
