/*
 * Judges the process line's readers and its writer against each other on one input. CheckExact
 * runs first and compares the strict reading with the ordinary parse. Check then takes the parsed
 * message apart, formats it anew and parses that, so a fault on either side shows as a difference.
 */
#include "ProcessLineChecks.h"

#include "FuzzSupport.h"

namespace {

// A line Corvane passes on as it stands must be what it would have written of
// the fields it reads, and reading it after another line's start must change nothing.
void CheckExact(const QByteArray& input, const ProcessLineChecks::Readers& readers)
{
    // Without a newline indexOf gives -1 and split is 0, so the whole input is the line and first
    // is empty. "a\nb" gives split 2: first "a\n", line "b".
    const int split = input.indexOf('\n') + 1;
    const QByteArray first = input.left(split);
    const QByteArray line = input.mid(split);
    ProcessLineFields fields;
    const bool exact = readers.parseExact(line.constData(), line.size(), &fields, nullptr);
    // Filled from the first line alone, then handed to the second reading of line; the reading
    // above had no such head to compare against.
    ProcessLineHead last;
    readers.parseExact(first.constData(), first.size(), nullptr, &last);
    ProcessLineFields afterFirst;
    if (readers.parseExact(line.constData(), line.size(), &afterFirst, &last) != exact)
        FuzzSupport::Fail("a line reads otherwise after another line's start");
    if (!exact)
        return;
    if (afterFirst.senderAt != fields.senderAt || afterFirst.senderSize != fields.senderSize
        || afterFirst.receiverAt != fields.receiverAt || afterFirst.receiverSize != fields.receiverSize
        || afterFirst.size != fields.size)
        FuzzSupport::Fail("a line's names stand elsewhere after another line's start");
    ProcessMessage message;
    if (!readers.parse(line, &message))
        FuzzSupport::Fail("an exact line does not parse");
    const QString rebuilt = QStringLiteral("TV: Sender:") + message.sender + QStringLiteral(";Receiver:")
                            + message.receiver + QStringLiteral(";Body:") + message.body + QStringLiteral(";");
    // Only the first fields.size bytes are compared, so input after the exact line is not judged.
    // The body goes in as it was read, still encoded.
    if (rebuilt.toUtf8() != line.left(fields.size))
        FuzzSupport::Fail("an exact line is not what its fields make");
}

} // namespace

namespace ProcessLineChecks {

Readers Real()
{
    return {&ProcessLine::ParseExact, &ProcessLine::Parse, &ProcessLine::Format, &ProcessLine::DecodeBody};
}

void Check(const QByteArray& input, const Readers& readers)
{
    CheckExact(input, readers);
    ProcessMessage message;
    if (!readers.parse(input, &message))
        return;
    const QString body = readers.decodeBody(message.body);
    // A message formatted here reads back as it was, whatever its body holds.
    ProcessMessage again;
    // A ';' ends a field in the line, so one left inside a name would cut that name short when
    // read back.
    const QString sender = QString(message.sender).remove(QLatin1Char(';'));
    const QString receiver = QString(message.receiver).remove(QLatin1Char(';'));
    if (!readers.parse(readers.format(sender, receiver, body), &again))
        FuzzSupport::Fail("a formatted line does not parse");
    // Names are compared trimmed, so blanks around them need not survive, while the decoded body
    // must match exactly.
    if (again.sender != sender.trimmed() || again.receiver != receiver.trimmed()
        || readers.decodeBody(again.body) != body)
        FuzzSupport::Fail("a formatted line reads back otherwise");
}

} // namespace ProcessLineChecks
