#include "TvprotoTesting.h"

#include "ServiceAddressManager.h"
#include "SessionService.h"
#include "engine/ChatBatchShortcuts.h"
#include "engine/CommandRecord.h"
#include "engine/DataSink.h"
#include "engine/PasswordDerivation.h"
#include "engine/PasswordStore.h"
#include "engine/ScenarioEngine.h"
#include "engine/ServiceHosts.h"
#include "engine/ServiceState.h"

#include "UILoginData.h"

#include <QMutex>

#include <atomic>

namespace {

// The store's own derivation over the test's rounds, with the test's hook
// before each key. Never freed: the store's worker may still be deriving.
class TestDerivation final : public PasswordDerivation
{
public:
    static TestDerivation& Get()
    {
        static auto* derivation = new TestDerivation();
        return *derivation;
    }

    void Install() { PasswordStore::SetDerivation(this); }
    // Takes this object out of the store first, then drops the rounds and the hook.
    void Forget()
    {
        PasswordStore::SetDerivation(nullptr);
        m_rounds = 0;
        SetHook({});
    }
    void SetRounds(int rounds) { m_rounds = rounds; }
    void SetHook(std::function<void()> hook)
    {
        QMutexLocker lock(&m_lock);
        m_hook = std::move(hook);
    }

    // Zero or less means the store's own number of rounds.
    int Rounds() const override { return m_rounds > 0 ? m_rounds.load() : m_own->Rounds(); }
    QByteArray Key(const QByteArray& salt, const QString& password, int rounds) const override
    {
        // The hook is copied under the lock and run outside it, so a hook that blocks or sets
        // another hook cannot deadlock with SetHook().
        std::function<void()> hook;
        {
            QMutexLocker lock(&m_lock);
            hook = m_hook;
        }
        if (hook)
            hook();
        return m_own->Key(salt, password, rounds);
    }

private:
    // Made before any is put in place: the store's own is in place.
    TestDerivation()
        : m_own(PasswordStore::SetDerivation(nullptr))
    {
    }

    const PasswordDerivation* const m_own;
    // Atomic, as the password worker may read it while the test sets it.
    std::atomic<int> m_rounds{0};
    mutable QMutex m_lock;
    std::function<void()> m_hook;
};

// The shortcuts the test leaves the batches (both: the stand-in's own).
class TestShortcuts final : public ChatBatchShortcuts
{
public:
    static TestShortcuts& Get()
    {
        static TestShortcuts shortcuts;
        return shortcuts;
    }

    bool CachesChatByChat() const override { return !wholeCache; }
    bool HandsBackUnchangedChats() const override { return !everyChatCopied; }

    // Both flags are worded so that false, the default, leaves the shortcut on.
    bool wholeCache = false;
    bool everyChatCopied = false;
};

void ApplyShortcuts()
{
    TestShortcuts& shortcuts = TestShortcuts::Get();
    // With both shortcuts on there is nothing to override, so the sink gets nullptr instead of
    // this object.
    const bool own = !shortcuts.wholeCache && !shortcuts.everyChatCopied;
    DataSink::GetInstance()->SetShortcuts(own ? nullptr : &shortcuts);
}

} // namespace

QString TvprotoTesting::Command::Arg(const QString& key) const
{
    // The first argument of that name wins; a missing one reads the same as an empty one.
    for (const auto& arg : args) {
        if (arg.first == key)
            return arg.second;
    }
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
    // Chat lists are held until every event has fired. The loop breaks rather than returns at an
    // unknown event, so that the hold is always lifted; events fired before it stay fired.
    DataSink::GetInstance()->HoldChatLists(true);
    bool fired = true;
    for (const QString& name : names) {
        fired = ScenarioEngine::GetInstance()->FireEvent(name);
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
    // The flag alone changes nothing until ApplyShortcuts() hands it to the sink.
    TestShortcuts::Get().wholeCache = whole;
    ApplyShortcuts();
}

void TvprotoTesting::SetEveryChatCopied(bool copied)
{
    TestShortcuts::Get().everyChatCopied = copied;
    ApplyShortcuts();
}

QList<TvprotoTesting::Command> TvprotoTesting::Commands()
{
    QList<Command> commands;
    // Copies the record, so the list a test holds is unaffected by later commands or a clear.
    for (const ProtoCommand& recorded : CommandRecord::GetInstance()->Commands())
        commands.append(Command { recorded.name, recorded.args });
    return commands;
}

QString TvprotoTesting::LogLine(const Command& command)
{
    // Rebuilt as the engine's own type so that CommandRecord formats the line itself.
    ProtoCommand recorded(command.name);
    recorded.args = command.args;
    return CommandRecord::LogLine(recorded);
}

void TvprotoTesting::ClearCommands()
{
    // Unlike Reset(), this leaves the scenario, the session, the addresses and the password
    // settings alone.
    CommandRecord::GetInstance()->Clear();
    DataSink::GetInstance()->Reset();
    ServiceState::GetInstance()->Reset();
}

void TvprotoTesting::Reset()
{
    TestDerivation::Get().Forget();
    // Assigning a fresh object turns both flags off, so ApplyShortcuts() then hands the sink
    // nullptr.
    TestShortcuts::Get() = TestShortcuts();
    ApplyShortcuts();
    ScenarioEngine::GetInstance()->Reset();
    ResetSession();
    ClearAddresses();
    ServiceHosts::GetInstance()->Clear();
    CommandRecord::GetInstance()->Clear();
    DataSink::GetInstance()->Reset();
    ServiceState::GetInstance()->Reset();
}

void TvprotoTesting::SetPasswordRounds(int rounds)
{
    // Set before installing, so that the store never derives with the earlier rounds through this
    // object.
    TestDerivation::Get().SetRounds(rounds);
    TestDerivation::Get().Install();
}

void TvprotoTesting::SetBeforePasswordDerivation(std::function<void()> hook)
{
    TestDerivation::Get().SetHook(std::move(hook));
    TestDerivation::Get().Install();
}

void TvprotoTesting::ResetSession()
{
    SessionService* session = SessionService::GetInstance();
    session->m_status = E_LOGIN_NONE;
    session->m_errorMsg.clear();
    session->m_token.clear();
    session->SetUserInfo(nullptr);
    // Deleting a null pointer does nothing, so a session without login data needs no check; the
    // member is cleared so that a second reset does not delete it twice.
    delete session->m_loginData;
    session->m_loginData = nullptr;
}

void TvprotoTesting::ClearAddresses()
{
    ServiceAddressManager* addresses = ServiceAddressManager::GetInstance();
    // qDeleteAll() frees the objects but leaves their pointers in the container, hence the clear()
    // after it.
    qDeleteAll(addresses->m_addresses);
    addresses->m_addresses.clear();
}
