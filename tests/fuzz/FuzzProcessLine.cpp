// The line a child writes to Corvane.
#include "FuzzSupport.h"
#include "ProcessLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray line = FuzzSupport::Bytes(data, size);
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
