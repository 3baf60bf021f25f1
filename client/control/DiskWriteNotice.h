#pragma once

#include "DiskWriteAlarm.h"

#include <QObject>
#include <QString>

// Tells the agent, once, in a corner tip, that the client's files could not
// be written and why, as far as the folder tells: the logs and settings
// saved meanwhile are lost.
class DiskWriteNotice : public QObject
{
    Q_OBJECT

public:
    static void Install();

    // The tip for a file at path that could not be written for that cause.
    static QString Text(const QString& path, const QString& reason, DiskWriteAlarm::Cause cause);

private slots:
    void R_WriteFailed(QString path, QString reason, DiskWriteAlarm::Cause cause);

private:
    DiskWriteNotice() = default;
};
