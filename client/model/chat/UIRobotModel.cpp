/*
 * Points the robot base at UIChatRecordModel, for error reports and for the agent's sends.
 */
#include "UIRobotModel.h"

#include "UIChatRecordModel.h"

void UIRobotModel::ReportRobotError(MChatItemData* item, const QString& text, const QString&)
{
    ShowRobotError(UIChatRecordModel::GetInstance(), item, text);
}

UIBaseChatRecordModel* UIRobotModel::AgentTranscript() const
{
    return UIChatRecordModel::GetInstance();
}
