/*
 * Hands each robot request straight to the protocol agent, unchanged and with no state kept here;
 * the calls return nothing, so a caller learns no result from them.
 */
#include "AIControl.h"

#include "IProtocolAgent.h"

AIControl::AIControl()
    : QObject(nullptr)
{
}

AIControl* AIControl::GetInstance()
{
    // Created without a parent and never deleted here, so callers must not delete it.
    static AIControl* instance = nullptr;
    if (!instance)
        instance = new AIControl();
    return instance;
}

void AIControl::GetAIChatSize()
{
    IProtocolAgent::GetInstance()->GetAIChatSize();
}

void AIControl::AddRobotQuestion(const QString& question, const QString& answer)
{
    IProtocolAgent::GetInstance()->AddRobotQuestion(question, answer);
}

void AIControl::AddRobotError(const QString& chatId, const QString& flag)
{
    IProtocolAgent::GetInstance()->AddRobotError(chatId, flag);
}

void AIControl::DoSendRobotStopByChatID(const QString& chatId)
{
    IProtocolAgent::GetInstance()->DoSendRobotStopByChatID(chatId);
}
