#pragma once

#include "UIBaseRobotModel.h"
#include "UISingleton.h"

// Sends a new or transferred chat's visitor features to the company's match
// rules and runs the resulting actions through the robot base. Everything
// else of the robot (messages, take-over, close) is off here.
class UIMatchRuleModel : public UIBaseRobotModel, public UISingleton<UIMatchRuleModel>
{
    Q_OBJECT

public:
    void Init();

    void ReportRobotError(MChatItemData* item, const QString& text, const QString& code) override;
    void StartRobotChat(UIChatInfo* chat) override;
    void JoinInChatById(const QString& chatId) override;
    void CloseRobotChat(const QString& chatId, const QString& vid, const QString& closeType) override;
    void ReceiveMessage(const Im_Message& msg) override;
    void ReceiveAIMessage(const QString& code, const QString& reason, const QString& body, const QString& type,
                          const QString& vid, const QString& chatId) override;
    void DispatchAutoReplyResult(const QString& chatId, const QString& type, const QString& code,
                                 const QString& reason, const QString& body) override;

public slots:
    void R_GetGetMatchRuleActionFinished(QString code, QString reason, QString body, QString type, QString vid,
                                         QString chatid);
};
