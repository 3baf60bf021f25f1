#pragma once

#include <QString>

// What the windows ask of the robot controller when an agent teaches the
// robot a question; the framework installs the controller at start-up.
class IRobotTeacher
{
public:
    virtual ~IRobotTeacher() = default;

    virtual void AddRobotQuestion(const QString& question, const QString& answer) = 0;

    static IRobotTeacher* Instance() { return s_instance; }
    static void Install(IRobotTeacher* teacher) { s_instance = teacher; }

private:
    static inline IRobotTeacher* s_instance = nullptr;
};
