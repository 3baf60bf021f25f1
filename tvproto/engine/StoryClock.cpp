/*
 * Moves the times written in a scenario so that they keep their distance from the real login.
 * Start stores one millisecond offset, and the Moved overloads add it: the event form passes its
 * map to the map form, which passes the time texts to the string form. The offset is the state
 * they share; it is 0 until Start is given a valid login time, and at 0 times come back as
 * written.
 */
#include "StoryClock.h"

#include "DataSink.h"
#include "Scenario.h"

#include "LocalClock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char* const kTimeKeys[] = {"createTime", "editTime", "time", "joinQueueTime"};

// Accepts the ASCII digits alone, so a sign, a space or another script's digit sends a text on to
// the date format in Moved.
bool AllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

StoryClock* StoryClock::GetInstance()
{
    static StoryClock* instance = new StoryClock();
    return instance;
}

const QString& StoryClock::TimeFormat()
{
    static const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    return format;
}

void StoryClock::Start(const QString& storyLoginTime)
{
    const QDateTime story = QDateTime::fromString(storyLoginTime, TimeFormat());
    // A story login of 09:00:00 met by a real one at 10:30:00 gives 5400000 ms, so a story time of
    // 08:53:00 becomes 10:23:00. An empty or unreadable login time gives 0, which also clears the
    // offset of an earlier login.
    const qint64 offset = story.isValid() ? QDateTime::currentMSecsSinceEpoch() - story.toMSecsSinceEpoch() : 0;
    m_offsetMs = offset;
    if (story.isValid())
        DataSink::GetInstance()->WriteProtocolLog(
            QStringLiteral("the scenario's times move by %1 s to this login").arg(offset / 1000));
}

QString StoryClock::Moved(const QString& time) const
{
    // Read once, so the test and the sums below use the same value even if Start runs on another
    // thread meanwhile.
    const qint64 offset = m_offsetMs;
    if (offset == 0 || time.isEmpty())
        return time;
    if (AllDigits(time)) {
        bool ok = false;
        const qint64 ms = time.toLongLong(&ok);
        // Digits too many for 64 bits fail the conversion and stay as written.
        return ok ? QString::number(ms + offset) : time;
    }
    const QDateTime written = QDateTime::fromString(time, TimeFormat());
    if (!written.isValid())
        return time;
    return LocalClock::Text(written.toMSecsSinceEpoch() + offset, TimeFormat());
}

CommInfo StoryClock::Moved(const CommInfo& data) const
{
    if (m_offsetMs == 0)
        return data;
    CommInfo moved(data);
    for (const char* key : kTimeKeys) {
        const QString name = QLatin1String(key);
        const QString time = data.GetValueByKey(name);
        // Keys without text are skipped, so the copy gains no empty entries.
        if (!time.isEmpty())
            moved.SetValueByKey(name, Moved(time));
    }
    const QString messages = data.GetValueByKey(QStringLiteral("messages"));
    // Missing or malformed text gives a document that is not an array, and "messages" then stays
    // untouched.
    const QJsonDocument list = QJsonDocument::fromJson(messages.toUtf8());
    if (list.isArray()) {
        QJsonArray lines;
        for (const QJsonValue& entry : list.array()) {
            QJsonObject line = entry.toObject();
            if (line.value(QStringLiteral("time")).isString())
                line.insert(QStringLiteral("time"), Moved(line.value(QStringLiteral("time")).toString()));
            // toObject turns a non-object entry into an empty object, so such an entry is appended
            // in its original form.
            lines.append(entry.isObject() ? QJsonValue(line) : entry);
        }
        moved.SetValueByKey(QStringLiteral("messages"),
                            QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)));
    }
    return moved;
}

ScenarioEvent StoryClock::Moved(const ScenarioEvent& event) const
{
    ScenarioEvent moved = event;
    moved.data = Moved(event.data);
    return moved;
}
