#pragma once

#include "UIBaseRobotModel.h"
#include "UISingleton.h"

// The robot model of edition 4: errors go to that edition's transcript.
class UIWSRobotModel : public UIBaseRobotModel, public UISingleton<UIWSRobotModel>
{
    Q_OBJECT

public:
    void ReportRobotError(MChatItemData* item, const QString& text, const QString& code) override;
    UIBaseChatRecordModel* AgentTranscript() const override;
};
