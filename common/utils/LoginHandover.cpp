/*
 * Passes login values from one process to the next as a compact JSON array read from an inherited
 * pipe. Received and Problem both go through Taken, which runs Take once and keeps its outcome for
 * the life of the process. Take gets the descriptor's number from the environment, ReadFrom drains
 * and closes that pipe, and Decode accepts the bytes only as a whole. A refusal leaves the values
 * empty and puts the reason in the problem text.
 */
#include "LoginHandover.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char* const LoginHandover::kVariable = "TV_LOGIN_FD";

QByteArray LoginHandover::Encode(const QStringList& values)
{
    return QJsonDocument(QJsonArray::fromStringList(values)).toJson(QJsonDocument::Compact);
}

QStringList LoginHandover::Decode(const QByteArray& bytes, QString* why)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonArray array = document.array();
    QStringList values;
    for (const QJsonValue& value : array) {
        if (value.isString())
            values << value.toString();
    }
    // Comparing both sizes catches elements that are not strings: ["a",1,"b","c"] has four
    // elements but yields three values, so it is refused.
    if (error.error != QJsonParseError::NoError || !document.isArray() || array.size() != kValueCount
        || values.size() != kValueCount) {
        if (why)
            *why = QStringLiteral("the handed login values are not %1 texts (%2 bytes)").arg(kValueCount).arg(bytes.size());
        return QStringList();
    }
    return values;
}

QStringList LoginHandover::Received()
{
    return Taken().values;
}

QString LoginHandover::Problem()
{
    return Taken().problem;
}

const LoginHandover::Outcome& LoginHandover::Taken()
{
    // The pipe can be read only once, so the result must be kept; a static local is also
    // initialised just once when threads race here.
    static const Outcome outcome = Take();
    return outcome;
}

LoginHandover::Outcome LoginHandover::Take()
{
    Outcome outcome;
    const QByteArray named = qgetenv(kVariable);
    // No variable means no handover was tried, so the problem text stays empty too.
    if (named.isEmpty())
        return outcome;
    // Gone before anything this program starts could inherit it.
    ::unsetenv(kVariable);
    outcome.values = ReadFrom(named, &outcome.problem);
    return outcome;
}

QStringList LoginHandover::ReadFrom(const QByteArray& descriptor, QString* why)
{
    QString unused;
    if (!why)
        why = &unused;
    bool isNumber = false;
    const int fd = descriptor.toInt(&isNumber);
    struct stat info{};
    // Only a pipe is read: a descriptor named by mistake (a terminal, a file
    // of this program's own) is left alone.
    if (!isNumber || fd <= STDERR_FILENO || ::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
        *why = QStringLiteral("%1=%2 names no pipe; no login values taken")
                   .arg(QLatin1String(kVariable), QString::fromLatin1(descriptor.left(32)));
        return QStringList();
    }
    // The writer closed its end before the start: all of it is there, and
    // what is not is no handover. Read without waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray bytes;
    char buffer[4096];
    bool ended = false;
    // At exactly kMaxBytes one more read still runs, to tell a text that ends there from a longer
    // one.
    while (bytes.size() <= kMaxBytes) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means every write end is closed. An error, such as EAGAIN from an empty pipe still
        // open for writing, leaves ended false, and the partial bytes are dropped.
        if (got <= 0) {
            ended = got == 0;
            break;
        }
        bytes.append(buffer, int(got));
    }
    ::close(fd);
    if (!ended) {
        *why = bytes.size() > kMaxBytes
            ? QStringLiteral("the handed login values run past %1 bytes; none taken").arg(kMaxBytes)
            : QStringLiteral("the handed login values were not whole (their pipe is still open); none taken");
        return QStringList();
    }
    return Decode(bytes, why);
}
