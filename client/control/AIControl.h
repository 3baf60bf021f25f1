#pragma once

#include "IRobotStopper.h"
#include "IRobotTeacher.h"

#include <QObject>
#include <QString>

// Forwards the client's requests about the answering robot to the protocol
// library; the answers come back as protocol signals.
class AIControl : public QObject, public IRobotStopper, public IRobotTeacher
{
    Q_OBJECT

public:
    // Made on the first call and kept until the process ends (GUI thread only).
    static AIControl* GetInstance();

    void GetAIChatSize();
    void AddRobotQuestion(const QString& question, const QString& answer) override;
    void AddRobotError(const QString& chatId, const QString& flag);
    void DoSendRobotStopByChatID(const QString& chatId) override;

private:
    AIControl();
};
