#include "DispathThread.h"

#include <iostream>
#include <string>

namespace {
const char kPrefix[] = "TV: ";
}

DispathThread::DispathThread() = default;

QString DispathThread::CommandOf(const QByteArray& line)
{
    if (!line.startsWith(kPrefix))
        return QString();
    QString cmd = QString::fromUtf8(line.mid(int(sizeof(kPrefix)) - 1));
    if (cmd.endsWith('\r'))
        cmd.chop(1);
    return cmd.isNull() ? QStringLiteral("") : cmd;
}

void DispathThread::run()
{
    // At the end of input the thread ends; the program goes on with its page
    // and its keep-alive.
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString cmd = CommandOf(QByteArray::fromStdString(line));
        if (!cmd.isNull())
            emit ReceiveCmdData(cmd);
    }
}
