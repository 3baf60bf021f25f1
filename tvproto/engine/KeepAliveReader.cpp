#include "KeepAliveReader.h"

#include "ProcessEndpoints.h"
#include "ProcessLine.h"
#include "ProcessXmlReader.h"
#include "RequestKeepLive.h"

#include <QMetaObject>

#include <thread>

namespace {
constexpr int kMaxLine = 1 << 20;
}

QList<QByteArray> KeepAliveReader::TakeLines(LineBuffer* input, bool ended)
{
    QList<QByteArray> lines;
    const char* line = nullptr;
    int size = 0;
    for (LineBuffer::Result next; (next = input->Next(&line, &size)) != LineBuffer::NeedMore;) {
        if (next == LineBuffer::Line)
            lines.append(QByteArray(line, size - 1)); // without its line end
    }
    if (ended && input->Rest(&line, &size))
        lines.append(QByteArray(line, size));
    return lines;
}

KeepAliveReader* KeepAliveReader::GetInstance()
{
    // Lives until the process ends: the reader thread may still post to it.
    static KeepAliveReader* instance = new KeepAliveReader();
    return instance;
}

void KeepAliveReader::Start()
{
    if (m_started)
        return;
    m_started = true;
    KeepAliveReader* receiver = this;
    // A blocking read that cannot be interrupted: the thread is detached and
    // ends with the process.
    std::thread([receiver]() {
        // No process message to the client is longer than this: the rest of
        // such a line is dropped.
        LineBuffer input(kMaxLine);
        bool more = true;
        while (more) {
            more = input.ReadFrom(0);
            for (const QByteArray& line : TakeLines(&input, !more))
                QMetaObject::invokeMethod(receiver, "HandleLine", Qt::QueuedConnection, Q_ARG(QByteArray, line));
        }
        QMetaObject::invokeMethod(receiver, "S_InputClosed", Qt::QueuedConnection);
    }).detach();
}

void KeepAliveReader::HandleLine(const QByteArray& line)
{
    ProcessMessage message;
    if (!ProcessLine::Parse(line, &message))
        return;
    if (message.sender != QLatin1String(ProcessEndpoints::kCorvane))
        return;
    const QString kind = ProcessXmlReader::MessageKind(ProcessLine::DecodeBody(message.body));
    if (kind.compare(QLatin1String("bizkeepalive"), Qt::CaseInsensitive) != 0)
        return;
    RequestKeepLive answer;
    ProcessLine::Write(QLatin1String(ProcessEndpoints::kClient), QLatin1String(ProcessEndpoints::kCorvane),
                       answer.MakeXml());
}
