#pragma once

#include "LineBuffer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

// The line readers of the programs: Corvane's buffering of a child's output,
// the web-page program's and the client's standard input (all LineBuffer),
// fed in pieces whose sizes the input's first bytes give, with a small bound.
// Beyond not crashing: no reader holds more than the bound and one read;
// every line within the bound comes out whole and in order, and nothing comes
// out that was not a line of the input.
namespace LineReadersChecks {

// The bound the checks hold the readers to.
constexpr int kBound = 48;

// The readers the checks judge; Real() gives the programs'.
struct Readers
{
    // A buffer that drops lines beyond the bound.
    std::function<std::unique_ptr<LineBuffer>(int bound)> buffer;
    // Corvane's: the next line of the buffer.
    std::function<LineBuffer::Result(LineBuffer* buffer, const char** line, int* size)> next;
    // The client's: the lines of the buffer, the rest too once the input ended.
    std::function<QList<QByteArray>(LineBuffer* buffer, bool ended)> takeLines;
    // The web-page program's: the commands of the buffer's lines, and the command of one line.
    std::function<void(LineBuffer* buffer, bool ended, const std::function<void(const QString&)>& take)> takeCommands;
    std::function<QString(const QByteArray& line)> commandOf;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace LineReadersChecks
