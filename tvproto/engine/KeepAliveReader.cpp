#include "KeepAliveReader.h"

#include "ProcessEndpoints.h"
#include "ProcessLine.h"
#include "ProcessXmlReader.h"
#include "RequestKeepLive.h"

#include <QMetaObject>

#include <cstdio>
#include <string>
#include <thread>

namespace {
constexpr size_t kMaxLine = 1 << 20;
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
        std::string line;
        bool overlong = false;
        int ch = 0;
        while ((ch = std::fgetc(stdin)) != EOF) {
            if (ch != '\n') {
                // No process message is this long: the rest of such a line is dropped.
                if (line.size() < kMaxLine)
                    line.push_back(static_cast<char>(ch));
                else
                    overlong = true;
                continue;
            }
            if (overlong) {
                overlong = false;
                line.clear();
                continue;
            }
            QMetaObject::invokeMethod(receiver, "HandleLine", Qt::QueuedConnection,
                                      Q_ARG(QByteArray, QByteArray::fromStdString(line)));
            line.clear();
        }
        if (!line.empty()) {
            QMetaObject::invokeMethod(receiver, "HandleLine", Qt::QueuedConnection,
                                      Q_ARG(QByteArray, QByteArray::fromStdString(line)));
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
