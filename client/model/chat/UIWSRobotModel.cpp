/*
 * Points the robot base at UIWSChatRecordModel, for error reports and for the agent's sends.
 */
#include "UIWSRobotModel.h"

#include "UIWSChatRecordModel.h"

void UIWSRobotModel::ReportRobotError(MChatItemData* item, const QString& text, const QString&)
{
    ShowRobotError(UIWSChatRecordModel::GetInstance(), item, text);
}

UIBaseChatRecordModel* UIWSRobotModel::AgentTranscript() const
{
    return UIWSChatRecordModel::GetInstance();
}
