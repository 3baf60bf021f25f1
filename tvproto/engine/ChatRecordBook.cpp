/*
 * Collects the lines of each chat from the scenario, played events and the client's send commands,
 * and gives them back as JSON. All sources end in Append, which adds one finished record to the
 * chat's stored text, so a read mostly just puts brackets around it. The list readers parse that
 * text back into an array first. Begin empties everything before a session's held chats are taken
 * in. ChatEnded and ChatOpened decide how long a chat's text survives.
 */
#include "ChatRecordBook.h"
#include "FieldValue.h"

#include "DataSink.h"

#include "DataEnums.h"
#include "LocalClock.h"
#include "UtilsHelper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcRecords, "tvproto.records")

QString RecordTimeNow()
{
    return LocalClock::NowText(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The record kind of a message type, or "" for what is no chat content
// (typing, state notices).
QString KindOfType(const QString& type)
{
    // An entry without a type counts as a plain message.
    if (type.isEmpty() || type == QLatin1String("message"))
        return QStringLiteral("message");
    if (type == QLatin1String("file") || type == QLatin1String("screenShots"))
        return type;
    return QString();
}

// Appends the JSON writer's escaped UTF-8 of text, without its quotes. In
// pieces: a pasted document of a million characters went through a JSON
// object and a whole document of its own, several copies of it at once.
void AppendJsonText(QByteArray* out, const QString& text)
{
    // Counted in UTF-16 units, so a piece may grow to several times that many bytes once encoded
    // and escaped.
    constexpr int kPiece = 16 * 1024;
    for (int at = 0; at < text.size();) {
        int size = qMin(kPiece, text.size() - at);
        // A pair cut in two would leave two lone halves, which UTF-8 cannot encode. The last piece
        // has nothing after it to keep together.
        if (at + size < text.size() && text.at(at + size - 1).isHighSurrogate())
            --size; // a pair stays together
        // The writer escapes only inside a document, hence the one-element array. For ab it gives
        // ["ab"], 6 bytes, of which the 2 in the middle are kept.
        const QByteArray piece =
            QJsonDocument(QJsonArray{QJsonValue(text.mid(at, size))}).toJson(QJsonDocument::Compact);
        out->append(piece.constData() + 2, piece.size() - 4); // within ["..."]
        at += size;
    }
}

} // namespace

ChatRecordBook* ChatRecordBook::GetInstance()
{
    static ChatRecordBook* instance = new ChatRecordBook();
    return instance;
}

void ChatRecordBook::Begin(const QList<CommInfo>& heldChats)
{
    // Must come first: AddEarlierLines skips a chat that has lines, so leftovers of the last
    // session would keep the new ones out.
    Reset();
    for (const CommInfo& chat : heldChats)
        AddEarlierLines(chat);
}

void ChatRecordBook::AddEarlierLines(const CommInfo& chat)
{
    const QString chatId = FieldValue(chat, "chatId");
    const QString messages = FieldValue(chat, "messages");
    // Lines already held win, which keeps a second call from doubling the record.
    if (chatId.isEmpty() || messages.isEmpty() || !m_records.value(chatId).isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(messages.toUtf8());
    // Text that does not parse gives a null document and ends here too.
    if (!doc.isArray()) {
        qCWarning(lcRecords) << "the messages of chat" << chatId << "are no list; left out";
        return;
    }
    for (const QJsonValue& entry : doc.array()) {
        const QJsonObject message = entry.toObject();
        const QString kind = KindOfType(message.value(QStringLiteral("type")).toString());
        if (kind.isEmpty())
            continue;
        Append(chatId, message.value(QStringLiteral("fromUserId")).toString(),
               message.value(QStringLiteral("msg")).toString(), kind, message.value(QStringLiteral("time")).toString());
    }
}

void ChatRecordBook::AddPastChat(const CommInfo& chat, const QList<CommInfo>& visitorHistory)
{
    const QString chatId = FieldValue(chat, "chatId");
    if (chatId.isEmpty() || !m_records.value(chatId).isEmpty())
        return;
    // An earlier chat without its agent is the agent's own.
    QString agent = FieldValue(chat, "customerId");
    // The sink knows this id only once its BeginSession has run.
    if (agent.isEmpty())
        agent = DataSink::GetInstance()->UserId();
    for (const CommInfo& line : visitorHistory) {
        // The history covers several chats of the visitor; only this chat's lines belong in its
        // record.
        if (FieldValue(line, "chatId") != chatId)
            continue;
        const bool fromVisitor = FieldValue(line, "from") == QLatin1String("visitor");
        Append(chatId, fromVisitor ? FieldValue(chat, "vid") : agent, FieldValue(line, "msg"), QStringLiteral("message"),
               FieldValue(line, "time"));
    }
}

void ChatRecordBook::AddPlayedMessage(const CommInfo& message)
{
    if (FieldValue(message, "colleagueMessage") == QLatin1String("1"))
        return; // an agent's word to a colleague is no chat's record
    // Played events are stamped with the current time, as Append does for an empty time.
    const QString kind = KindOfType(FieldValue(message, "type"));
    if (!kind.isEmpty())
        Append(FieldValue(message, "chatId"), FieldValue(message, "fromUserId"), FieldValue(message, "msg"), kind, QString());
}

void ChatRecordBook::NoteCommand(const ProtoCommand& command, const QString& agentId)
{
    if (command.name != QLatin1String("DoExecSendMsgCmd") && command.name != QLatin1String("DoExecSendRichTextMsgCmd"))
        return;
    const QString kind = UtilsHelper::RecordKindOfMessageType(static_cast<EMESSAGETYPE>(command.Arg(QStringLiteral("msgType")).toInt()));
    if (kind.isEmpty())
        return;
    const QString file = command.Arg(QStringLiteral("fileName"));
    // A file or screenshot is recorded by its name, and by the text argument only when no name
    // came along.
    const QString text = kind == QLatin1String("message") || file.isEmpty() ? command.Arg(QStringLiteral("text")) : file;
    Append(command.Arg(QStringLiteral("chatId")), agentId, text, kind, QString());
}

void ChatRecordBook::ChatEnded(const QString& chatId)
{
    if (chatId.isEmpty())
        return;
    // Ends are numbered from 1, so the 0 that a lookup gives for a reopened chat matches no queue
    // entry. If a chat ends as 1, reopens and ends as 2, the queue holds both, and only the entry
    // with 2 may later drop its records.
    m_endedAt.insert(chatId, ++m_ends);
    m_ended.enqueue({chatId, m_ends});
    // Every chat in m_endedAt has its current entry in the queue, so the queue cannot run empty
    // here.
    while (m_endedAt.size() > kKeptEndedChats) {
        const QPair<QString, quint64> oldest = m_ended.dequeue();
        // Reopened since, or ended again later: not this end's.
        if (m_endedAt.value(oldest.first) != oldest.second)
            continue;
        m_endedAt.remove(oldest.first);
        m_records.remove(oldest.first);
    }
    // Chats that reopen and end again leave stale entries behind.
    if (m_ended.size() > 2 * kKeptEndedChats) {
        // Over 400 entries, only those still in force are kept, in their order; after the loop
        // above they are at most 200.
        QQueue<QPair<QString, quint64>> current;
        for (const QPair<QString, quint64>& end : qAsConst(m_ended)) {
            if (m_endedAt.value(end.first) == end.second)
                current.enqueue(end);
        }
        m_ended.swap(current);
    }
}

void ChatRecordBook::ChatOpened(const QString& chatId)
{
    // The queue entry stays and is skipped later, since its number no longer matches.
    m_endedAt.remove(chatId);
}

QString ChatRecordBook::RecordsOf(const QString& chatId) const
{
    // An unknown chat gives "[]".
    return QString::fromUtf8('[' + m_records.value(chatId) + ']');
}

QJsonArray ChatRecordBook::ArrayOf(const QString& chatId) const
{
    return QJsonDocument::fromJson('[' + m_records.value(chatId) + ']').array();
}

QString ChatRecordBook::HandedOverHistory(const QString& chatId) const
{
    const QJsonArray records = ArrayOf(chatId);
    if (records.isEmpty())
        return QString();
    QJsonArray history;
    for (const QJsonValue& entry : records) {
        const QJsonObject record = entry.toObject();
        const QString time = record.value(QStringLiteral("time")).toString();
        const QDateTime at = QDateTime::fromString(time, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QJsonObject line;
        line.insert(QStringLiteral("from"), record.value(QStringLiteral("sendId")));
        line.insert(QStringLiteral("chatid"), chatId);
        line.insert(QStringLiteral("type"), record.value(QStringLiteral("msgType")));
        line.insert(QStringLiteral("body"), record.value(QStringLiteral("body")));
        // "2024-05-01 09:30:00" becomes "09:30:00"; a time in another layout is passed on as it
        // is.
        line.insert(QStringLiteral("time"), at.isValid() ? at.toString(QStringLiteral("hh:mm:ss")) : time);
        history.append(line);
    }
    return QString::fromLatin1(QJsonDocument(history).toJson(QJsonDocument::Compact).toHex());
}

QString ChatRecordBook::RecordListOf(const QStringList& chatIds) const
{
    QJsonObject list;
    // The object sorts its members by chat id, so the order of the request is lost. A chat without
    // records gets an empty array.
    for (const QString& chatId : chatIds)
        list.insert(chatId, ArrayOf(chatId));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

void ChatRecordBook::Reset()
{
    m_records.clear();
    m_nextId = 0;
    m_ended.clear();
    m_endedAt.clear();
    m_ends = 0;
}

void ChatRecordBook::Append(const QString& chatId, const QString& from, const QString& text, const QString& kind,
                            const QString& time)
{
    if (chatId.isEmpty())
        return;
    // The compact JSON of the record, its members in the writer's (name)
    // order, "body" first; the body is written apart, in pieces.
    QJsonObject rest;
    // Numbered across all chats, so an id is unique within the session.
    rest.insert(QStringLiteral("messageId"), QStringLiteral("r%1").arg(++m_nextId));
    rest.insert(QStringLiteral("msgType"), kind);
    rest.insert(QStringLiteral("sendId"), from);
    rest.insert(QStringLiteral("time"), time.isEmpty() ? RecordTimeNow() : time);
    const QByteArray tail = QJsonDocument(rest).toJson(QJsonDocument::Compact);
    // Creates the chat's entry at its first line. The reference holds because nothing below
    // touches the hash.
    QByteArray& records = m_records[chatId];
    // The 12 are the comma, the 9 bytes that open the body and the 2 that close it. Escapes and
    // non-ASCII text can need more, and the array then grows by itself.
    records.reserve(records.size() + 12 + text.size() + tail.size());
    if (!records.isEmpty())
        records += ',';
    records += "{\"body\":\"";
    AppendJsonText(&records, text);
    records += "\",";
    // Leaves out the tail's opening brace, as the object is already open: "Hi" ends up as
    // {"body":"Hi","messageId":"r1", and so on.
    records.append(tail.constData() + 1, tail.size() - 1);
}
