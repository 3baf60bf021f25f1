#pragma once

#include <QObject>
#include <QString>

namespace Corvane {

// Corvane's own diagnostic log. Off unless the switch file holds "1" (blanks
// and line ends around it allowed).
// Records are formatted (and secrets masked) on the caller's thread and
// written by the worker thread (ThreadHandle), one file per record type.
class LogHelper : public QObject
{
    Q_OBJECT
public:
    static LogHelper* GetInstance();

    // Makes the folders and reads the switch file; one that holds neither
    // "1" nor "0" leaves the log off with a line on standard error.
    void Init();
    bool IsOn() const { return m_on; }

    void WriteLog(const QString& fileName, int line, const QString& message);
    void WriteProtocolLog(const QString& fileName, int line, const QString& message, const QString& type);
    // With the log off, an error record still goes out: one line on standard
    // error, so that nothing Corvane drops or refuses goes unreported. What is
    // no fault goes through WriteLog.
    void WriteErrorLog(const QString& fileName, int line, const QString& message);

    // Waits, at most timeoutMs, until the worker has written every queued record.
    bool Flush(int timeoutMs);

    static QString GetAppDataDir();
    static QString SwitchDir();
    static QString SwitchFilePath();
    static QString LogDir();

private:
    LogHelper() = default;
    void Queue(const QString& kind, const QString& heading, const QString& fileName, int line,
               const QString& message, const QString& type);
    static void WriteStandardError(const QString& fileName, int line, const QString& message);

    bool m_on = false;
};

} // namespace Corvane
