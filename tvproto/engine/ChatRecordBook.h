#pragma once

#include "CommInfo.h"
#include "ProtoCommand.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QQueue>
#include <QString>
#include <QStringList>

// The messages of each chat as the service keeps them, for the chat record
// answers: those the scenario gives a chat held at login ("messages"), every
// message event played since, and what the agent sent. Runs on the engine's
// thread only.
class ChatRecordBook
{
public:
    static ChatRecordBook* GetInstance();

    // A new session: forgets every chat, then takes the held chats' messages.
    void Begin(const QList<CommInfo>& heldChats);
    // The lines the scenario gives a chat that began before it reached the
    // agent ("messages"), unless the chat's record holds lines already.
    void AddEarlierLines(const CommInfo& chat);
    // An earlier chat of the agent: its lines among the visitor's earlier
    // chats ("visitorHistory" entries of its chat id, "from" "visitor" or an agent).
    void AddPastChat(const CommInfo& chat, const QList<CommInfo>& visitorHistory);
    // A message event of the scenario (fields of its "data").
    void AddPlayedMessage(const CommInfo& message);
    // A command the client sent: text it sends into a chat is recorded.
    void NoteCommand(const ProtoCommand& command, const QString& agentId);
    // The chat ended: its records stay for the record pages while it is
    // among the latest kKeptEndedChats ended chats, so a shift's chats do not
    // pile up in the demo service.
    void ChatEnded(const QString& chatId);
    // The chat (re)opened: its records stay while it is open.
    void ChatOpened(const QString& chatId);
    // The chat's records in the page's layout, oldest first: a JSON array text.
    QString RecordsOf(const QString& chatId) const;
    // The chat's lines as the agent's client that hands it over sends them
    // along: the hexadecimal UTF-8 of a JSON array of "from", "chatid",
    // "type", "body" and "time" (the time of day); empty without lines.
    QString HandedOverHistory(const QString& chatId) const;
    // The records of several chats at once: a JSON object text of each chat
    // id and its records, as RecordsOf gives them.
    QString RecordListOf(const QStringList& chatIds) const;
    void Reset();

    static constexpr int kKeptEndedChats = 200;

private:
    ChatRecordBook() = default;

    void Append(const QString& chatId, const QString& from, const QString& text, const QString& kind,
                const QString& time);
    QJsonArray ArrayOf(const QString& chatId) const;

    // Each chat's records as the answers write them: the compact JSON text
    // of the array's entries, comma-separated, without the brackets.
    QHash<QString, QByteArray> m_records;
    int m_nextId = 0;
    // Ended chats in the order they ended, each with the number of its end;
    // m_endedAt holds those still ended, by chat id.
    QQueue<QPair<QString, quint64>> m_ended;
    QHash<QString, quint64> m_endedAt;
    quint64 m_ends = 0;
};
