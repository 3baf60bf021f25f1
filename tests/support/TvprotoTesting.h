#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

// For tests of the client and of the stand-in itself: load a scenario from a
// string, fire a scenario event now, read the commands the client sent. Test
// programs and probes link it; the client program does not.
class TvprotoTesting
{
public:
    struct Command
    {
        QString name;
        QList<QPair<QString, QString>> args; // by name, in call order
        QString Arg(const QString& key) const;
    };

    // Replaces the scenario and forgets pending answers; false with the
    // reason when the text is not a usable scenario.
    static bool LoadScenario(const QByteArray& json, QString* error = nullptr);
    static bool FireEvent(const QString& name);
    // The named events in turn, as timed events due at the same time are
    // played; false at the first that the scenario lacks.
    static bool FireEventsTogether(const QStringList& names);
    // The service's answer with its list of the chats open now, at once (as
    // to GetCurrentChat, without the answer's wait).
    static void AnswerChatList();
    // The cache of every chat written whole at each change instead of chat
    // by chat: the reference the chat-by-chat cache is compared with.
    static void SetWholeChatCache(bool whole);
    // The chat store handed a copy of every chat in each batch, the
    // unchanged ones too: the reference for the batches that file the
    // store's own records of unchanged chats again.
    static void SetEveryChatCopied(bool copied);
    static QList<Command> Commands();
    // The protocol log's line for a command, secrets masked.
    static QString LogLine(const Command& command);
    static void ClearCommands();
    // Back to a session that never logged in, with no commands recorded, the
    // password store's own derivation and the batches' shortcuts.
    static void Reset();
    // The rounds of a changed password's derivation (0: the store's own),
    // which are also the most a kept entry may claim: few make a test quick.
    static void SetPasswordRounds(int rounds);
    // Runs on the password worker before each derivation (empty: nothing).
    static void SetBeforePasswordDerivation(std::function<void()> hook);

private:
    static void ResetSession();
    static void ClearAddresses();
};
