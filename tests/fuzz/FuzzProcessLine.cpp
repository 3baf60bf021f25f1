// The line a child writes to Corvane.
#include "FuzzSupport.h"
#include "ProcessLine.h"

namespace {
// A line Corvane passes on as it stands must be what it would have written of
// the fields it reads, and reading it after another line's start must change nothing.
void CheckExact(const QByteArray& input)
{
    const int split = input.indexOf('\n') + 1;
    const QByteArray first = input.left(split);
    const QByteArray line = input.mid(split);
    ProcessLineFields fields;
    const bool exact = ProcessLine::ParseExact(line.constData(), line.size(), &fields);
    ProcessLineHead last;
    ProcessLine::ParseExact(first.constData(), first.size(), nullptr, &last);
    ProcessLineFields afterFirst;
    if (ProcessLine::ParseExact(line.constData(), line.size(), &afterFirst, &last) != exact)
        FuzzSupport::Fail("a line reads otherwise after another line's start");
    if (!exact)
        return;
    if (afterFirst.senderAt != fields.senderAt || afterFirst.senderSize != fields.senderSize
        || afterFirst.receiverAt != fields.receiverAt || afterFirst.receiverSize != fields.receiverSize
        || afterFirst.size != fields.size)
        FuzzSupport::Fail("a line's names stand elsewhere after another line's start");
    ProcessMessage message;
    if (!ProcessLine::Parse(line, &message))
        FuzzSupport::Fail("an exact line does not parse");
    const QString rebuilt = QStringLiteral("TV: Sender:") + message.sender + QStringLiteral(";Receiver:")
                            + message.receiver + QStringLiteral(";Body:") + message.body + QStringLiteral(";");
    if (rebuilt.toUtf8() != line.left(fields.size))
        FuzzSupport::Fail("an exact line is not what its fields make");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line = FuzzSupport::Bytes(data, size);
    CheckExact(line);
    ProcessMessage message;
    if (!ProcessLine::Parse(line, &message))
        return 0;
    const QString body = ProcessLine::DecodeBody(message.body);
    // A message formatted here reads back as it was, whatever its body holds.
    ProcessMessage again;
    const QString sender = QString(message.sender).remove(QLatin1Char(';'));
    const QString receiver = QString(message.receiver).remove(QLatin1Char(';'));
    if (!ProcessLine::Parse(ProcessLine::Format(sender, receiver, body), &again))
        FuzzSupport::Fail("a formatted line does not parse");
    if (again.sender != sender.trimmed() || again.receiver != receiver.trimmed()
        || ProcessLine::DecodeBody(again.body) != body)
        FuzzSupport::Fail("a formatted line reads back otherwise");
    return 0;
}
