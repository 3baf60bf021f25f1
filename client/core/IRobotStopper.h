#pragma once

#include <QString>

// What the robot model asks of the robot controller when an agent takes a
// chat over; the framework installs the controller at start-up.
class IRobotStopper
{
public:
    virtual ~IRobotStopper() = default;

    virtual void DoSendRobotStopByChatID(const QString& chatId) = 0;

    static IRobotStopper* Instance() { return s_instance; }
    static void Install(IRobotStopper* stopper) { s_instance = stopper; }

private:
    static inline IRobotStopper* s_instance = nullptr;
};
