#pragma once

// The real client started for a benchmark: the benchmarks' probe program
// (the client with a watcher, bench/probe) from a program folder of the
// edition measured, logged in by itself on a scenario of the protocol
// stand-in, on an X display (an Xvfb started for the run unless
// TV_XVFB_DISPLAY names one; off screen only with TV_BENCH_OFFSCREEN=1), in
// a home of its own.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>

namespace ClientRun {

// Editions 1 to 3 ("ismedical" "0": the contact tree) or 4 (the merchants window).
enum class Edition { Standard, Merchants };
const char* EditionName(Edition edition);

// Files a run puts beside the programs, by path below their folder
// ("extend/ext.conf"), in place of those there.
using ProgramFiles = QMap<QString, QByteArray>;

// A folder with the programs and their files, its system.conf naming the edition.
class ProgramFolder
{
public:
    explicit ProgramFolder(Edition edition, const ProgramFiles& files = {});
    bool IsValid() const { return !m_path.isEmpty(); }
    QString Program(const QString& name) const { return m_path + '/' + name; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

class Client
{
public:
    // probe: the watcher of the probe program (TV_BENCH_PROBE). With
    // TV_BENCH_CLIENT_WRAPPER set, that command (a profiler) starts it.
    Client(Edition edition, const QByteArray& scenario, const QByteArray& probe,
           const QMap<QString, QString>& environment = {}, const ProgramFiles& files = {});
    ~Client();

    bool Started();
    // Waits for a line of standard output starting with prefix; its rest.
    QByteArray WaitForLine(const QByteArray& prefix, int timeoutMs);
    // The values of a "key=value ..." line.
    static QMap<QByteArray, double> Values(const QByteArray& line);
    // Reads count report lines ("<prefix>name=<name> key=value ...") and
    // hands each one's name and values to take; empty, or what went wrong.
    QString ReadReports(const QByteArray& prefix, int count, int timeoutMs,
                        const std::function<void(const std::string&, const QMap<QByteArray, double>&)>& take);
    // Sends SIGTERM; the milliseconds until the process ended (-1: not
    // within timeoutMs) and its exit code.
    double Terminate(int timeoutMs, int* exitCode);
    QByteArray Errors() const { return m_errors; }

private:
    ProgramFolder m_folder;
    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_output;
    QByteArray m_errors;
};

} // namespace ClientRun
