#pragma once

#include <QString>

// One timed action of the robot service's answer, tied to the chat it came for.
class RobotAutoReplyMessageData
{
public:
    QString content;
    int delayTime = 0; // seconds
    QString actionType;
    QString id;
    QString userId;
    QString chatId;
};
