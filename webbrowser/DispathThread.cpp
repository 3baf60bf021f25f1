/*
 * Turns lines from standard input into command signals, on a thread of its own. The loop in run
 * fills the line buffer, TakeCommands empties it, and CommandOf tells commands from other lines by
 * their prefix.
 */
#include "DispathThread.h"

#include <QtDebug>

namespace {
const char kPrefix[] = "TV: ";
}

DispathThread::DispathThread() = default;

QString DispathThread::CommandOf(const QByteArray& line)
{
    if (!line.startsWith(kPrefix))
        return QString();
    // sizeof counts the closing zero byte, so 5 - 1 skips the 4 characters of the prefix.
    QString cmd = QString::fromUtf8(line.mid(int(sizeof(kPrefix)) - 1));
    if (cmd.endsWith('\r'))
        cmd.chop(1);
    // A line with nothing after the prefix is an empty command; null is kept for lines that are no
    // command.
    return cmd.isNull() ? QStringLiteral("") : cmd;
}

void DispathThread::TakeCommands(LineBuffer* input, bool ended, const std::function<void(const QString&)>& take)
{
    const char* line = nullptr;
    int size = 0;
    for (;;) {
        const LineBuffer::Result next = input->Next(&line, &size);
        if (next == LineBuffer::NeedMore)
            break;
        if (next == LineBuffer::TooLong) {
            qWarning("DispathThread: a line longer than %d bytes was dropped", input->MaxLineBytes());
            continue;
        }
        const QString cmd = CommandOf(QByteArray(line, size - 1)); // without its line end
        if (!cmd.isNull())
            take(cmd);
    }
    // Text without a line end may still grow, so it is taken only after the input has ended.
    if (ended && input->Rest(&line, &size)) {
        const QString cmd = CommandOf(QByteArray(line, size));
        if (!cmd.isNull())
            take(cmd);
    }
}

void DispathThread::run()
{
    // At the end of input the thread ends; the program goes on with its page
    // and its keep-alive.
    LineBuffer input;
    const auto emitCommand = [this](const QString& cmd) { emit ReceiveCmdData(cmd); };
    bool more = true;
    while (more) {
        more = input.ReadFrom(0);
        // Runs after the last read too, so what the buffer still holds at the end is delivered.
        TakeCommands(&input, !more, emitCommand);
    }
}
