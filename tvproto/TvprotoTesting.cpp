/*
 * Lets tests drive the library by passing their calls to its singletons: they load a scenario,
 * fire its events and read back the recorded commands. The singletons outlive a single test, so
 * state has to be cleared between tests. ClearCommands forgets the commands and the data and
 * service state but leaves the scenario loaded, while Reset also resets the engine.
 */
#include "TvprotoTesting.h"

#include "ServiceAddressManager.h"
#include "SessionService.h"
#include "engine/CommandRecord.h"
#include "engine/DataSink.h"
#include "engine/PasswordStore.h"
#include "engine/ScenarioEngine.h"
#include "engine/ServiceHosts.h"
#include "engine/ServiceState.h"

QString TvprotoTesting::Command::Arg(const QString& key) const
{
    for (const auto& arg : args) {
        if (arg.first == key)
            return arg.second;
    }
    // A missing key and a key with an empty value look the same to the caller; when a key occurs
    // twice, the first one counts.
    return QString();
}

bool TvprotoTesting::LoadScenario(const QByteArray& json, QString* error)
{
    return ScenarioEngine::GetInstance()->LoadFromText(json, error);
}

bool TvprotoTesting::FireEvent(const QString& name)
{
    return ScenarioEngine::GetInstance()->FireEvent(name);
}

bool TvprotoTesting::FireEventsTogether(const QStringList& names)
{
    // Chat lists are held back while the events fire and let go after the last one.
    DataSink::GetInstance()->HoldChatLists(true);
    bool fired = true;
    for (const QString& name : names) {
        fired = ScenarioEngine::GetInstance()->FireEvent(name);
        // Leaves the loop rather than the method, so the hold is still released. With A, B and C
        // where B fails, A stays fired, C is not tried and the result is false; an empty list
        // gives true.
        if (!fired)
            break;
    }
    DataSink::GetInstance()->HoldChatLists(false);
    return fired;
}

void TvprotoTesting::AnswerChatList()
{
    DataSink::GetInstance()->RefreshCurrentChats();
}

void TvprotoTesting::SetWholeChatCache(bool whole)
{
    DataSink::GetInstance()->SetWholeChatCache(whole);
}

void TvprotoTesting::SetEveryChatCopied(bool copied)
{
    DataSink::GetInstance()->SetEveryChatCopied(copied);
}

QList<TvprotoTesting::Command> TvprotoTesting::Commands()
{
    QList<Command> commands;
    // Each command is copied, so the returned list survives a later ClearCommands.
    for (const ProtoCommand& recorded : CommandRecord::GetInstance()->Commands())
        commands.append(Command { recorded.name, recorded.args });
    return commands;
}

QString TvprotoTesting::LogLine(const Command& command)
{
    // Rebuilt as a recorded command so that the line comes from the same formatter the record
    // uses.
    ProtoCommand recorded(command.name);
    recorded.args = command.args;
    return CommandRecord::LogLine(recorded);
}

void TvprotoTesting::ClearCommands()
{
    CommandRecord::GetInstance()->Clear();
    DataSink::GetInstance()->Reset();
    ServiceState::GetInstance()->Reset();
}

void TvprotoTesting::Reset()
{
    PasswordStore::SetRounds(0);
    // The empty function drops a test's hook, which could otherwise run later with captures that
    // are gone.
    PasswordStore::SetBeforeDerive({});
    DataSink::GetInstance()->SetWholeChatCache(false);
    DataSink::GetInstance()->SetEveryChatCopied(false);
    ScenarioEngine::GetInstance()->Reset();
    SessionService::GetInstance()->ResetForTests();
    ServiceAddressManager::GetInstance()->ClearForTests();
    ServiceHosts::GetInstance()->Clear();
    CommandRecord::GetInstance()->Clear();
    DataSink::GetInstance()->Reset();
    ServiceState::GetInstance()->Reset();
}

void TvprotoTesting::SetPasswordRounds(int rounds)
{
    PasswordStore::SetRounds(rounds);
}

void TvprotoTesting::SetBeforePasswordDerivation(std::function<void()> hook)
{
    PasswordStore::SetBeforeDerive(std::move(hook));
}
