#pragma once

#include "TvCommonGlobal.h"

#include <QFile>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>

// The process-wide diagnostic log. Writers format entries in their own thread;
// the file work runs in the application's main thread (or, made before the
// application, the thread that made the logger), reached through a signal, so
// entries from other threads are queued to it. One file per log
// type in the "Log" folder of the application-data root.
class TVCOMMON_EXPORT LogHelper : public QObject
{
    Q_OBJECT

public:
    static LogHelper* GetInstance();
    ~LogHelper() override;

    // Logging is on exactly when the value is "1".
    void Init(const QString& value);
    bool IsLog() const;
    void SetIsLog(bool on);

    void WriteLog(const QString& fileName, int line, const QString& message);
    void WriteErrorLog(const QString& fileName, int line, const QString& message);
    void WriteProtocolLog(const QString& fileName, int line, const QString& message, const QString& type);

    // Passwords, tokens and "check=" values replaced by "***": such secrets never reach a log file.
    static QString MaskSecrets(const QString& text);

    // A file larger than this when it is first opened rolls over to ".1" and ".2".
    static constexpr qint64 kRollOverSize = 0x1f400000;

signals:
    void S_MsgLogSend(QString msgLog, QString type);

private slots:
    void R_MsgLogHandle(QString msgLog, QString type);

private:
    LogHelper();
    static QString FormatEntry(const QString& heading, const QString& fileName, int line, const QString& message);
    static void RollOver(const QString& path);
    QFile* OpenLogFile(const QString& path);

    static std::atomic<LogHelper*> m_instance;
    std::atomic<bool> m_isLog{false};
    QMutex m_fileLock;
    QMutex m_writeLock;
    QMap<QString, QFile*> m_files;

    friend struct LogHelperCleanup;
};
