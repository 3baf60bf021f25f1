#pragma once

#include "TvCommonGlobal.h"

#include <QObject>
#include <QString>

// Scope timer: made at the start of a block, it logs the block's duration
// and the change in the process's open handles when the block ends; blocks
// over a second are marked "longtime:".
class TVCOMMON_EXPORT TV_Util_Time : public QObject
{
    Q_OBJECT

public:
    explicit TV_Util_Time(const QString& name);
    ~TV_Util_Time() override;

    // Milliseconds of the program's monotonic clock, wrapping at 2^32 like a
    // 32-bit tick counter.
    static quint32 TickCount();
    // Number of open file descriptors of the process.
    static quint32 HandleCount();

private:
    QString m_name;
    quint32 m_startTicks = 0;
    quint32 m_endTicks = 0;
    quint32 m_startHandleCount = 0;
};
