#pragma once

struct ProtoCommand;
struct ScenarioAnswer;
class Scenario;

// Turns the scenario's answer to a command into the signal that the command's
// caller waits for, with the argument order that caller expects. Commands
// that nobody waits for are only recorded.
class AnswerDispatcher
{
public:
    static void Deliver(const ProtoCommand& command, const ScenarioAnswer& answer, Scenario* scenario);
};
