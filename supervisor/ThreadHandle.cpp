#include "ThreadHandle.h"

#include "AppDataRoot.h"
#include "LogHelper.h"
#include "ThreadHandleQueue.h"

#include <QFile>

using Corvane::LogHelper;

ThreadHandle::ThreadHandle(QObject* parent)
    : QThread(parent)
{
}

void ThreadHandle::run()
{
    ThreadHandleQueue* queue = ThreadHandleQueue::GetInstance();
    while (!isInterruptionRequested()) {
        HandleData* data = queue->Dequeue(100);
        if (!data)
            continue;
        const QString kind = data->Kind();
        if (kind == QLatin1String("WriteLog") || kind == QLatin1String("WriteProtocolLog")
            || kind == QLatin1String("WriteErrorLog"))
            WriteLogFile(data->Text(), data->Parameter(QStringLiteral("type")));
        delete data;
        queue->Done();
    }
}

void ThreadHandle::WriteLogFile(const QString& text, const QString& type)
{
    if (!LogHelper::GetInstance()->IsOn())
        return;
    // The records hold what the agent and the visitors wrote: the agent's modes, as its other data has.
    const QString dir = TvOwnerOnlyFolder(LogHelper::LogDir());
    // Opened and closed per record, so the files can be moved while Corvane runs.
    QFile file(dir + QStringLiteral("/Log_") + type + QStringLiteral(".log"));
    const bool made = !file.exists();
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    if (made)
        TvOwnerOnlyFile(file.fileName());
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    file.write(bytes);
    file.close();
}
