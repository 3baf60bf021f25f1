#pragma once

#include <QThread>

// The log worker: writes the queued records to their files, one file per type.
class ThreadHandle : public QThread
{
    Q_OBJECT
public:
    explicit ThreadHandle(QObject* parent = nullptr);

    static void WriteLogFile(const QString& text, const QString& type);

protected:
    void run() override;
};
