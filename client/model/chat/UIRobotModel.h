#pragma once

#include "UIBaseRobotModel.h"
#include "UISingleton.h"

// The robot model of editions 1 to 3: errors go to that edition's transcript.
class UIRobotModel : public UIBaseRobotModel, public UISingleton<UIRobotModel>
{
    Q_OBJECT

public:
    void ReportRobotError(MChatItemData* item, const QString& text, const QString& code) override;
    UIBaseChatRecordModel* AgentTranscript() const override;
};
