/*
 * Gives the checks an environment of their own and a common way to report a broken property. Init
 * creates a temporary folder, points the environment at it and only then creates the application
 * object; UseDir does just the folder part, for callers that set the variables themselves. Checks
 * report through Fail, which throws, and Checked turns that exception into an abort.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

void Quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
    // Warnings about bad input are expected by the thousand; only crashes count.
}

QTemporaryDir* g_dir = nullptr;
QString g_folder;
QGuiApplication* g_app = nullptr;

void RemoveDir()
{
    g_dir->remove();
}

} // namespace

namespace FuzzSupport {

void Init()
{
    if (g_dir)
        return;
    // Held by pointer and not deleted, so no destructor removes the folder; RemoveDir does so at
    // exit.
    g_dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tvfuzz-XXXXXX"));
    qputenv("APPDATA", QFile::encodeName(g_dir->path() + QStringLiteral("/appdata")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(g_dir->path() + QStringLiteral("/config")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    UseDir(g_dir->path());
    qInstallMessageHandler(Quiet);
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so neither
    // may be a local on the stack.
    static int argc = 1;
    static char name[] = "tvfuzz";
    static char* argv[] = {name, nullptr};
    g_app = new QGuiApplication(argc, argv);
    std::atexit(RemoveDir);
}

void UseDir(const QString& folder)
{
    g_folder = folder;
    QDir(folder).mkpath(QStringLiteral("appdata/TOVIRAIM"));
}

QString Dir()
{
    return g_folder;
}

QByteArray Bytes(const uint8_t* data, size_t size)
{
    // This QByteArray constructor copies, so the result does not depend on the caller's buffer.
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

NamedInput Split(const QByteArray& input, const QStringList& names)
{
    NamedInput named;
    const int end = input.indexOf('\n');
    // With the names swt, kst, ws, me, the input "kst\nabc" gives index 1 and content "abc".
    const int index = end < 0 ? -1 : names.indexOf(QString::fromUtf8(input.left(end)));
    if (index >= 0) {
        named.index = index;
        named.content = input.mid(end + 1);
    } else {
        // With the same four names, "sw" has no line end, so 's' (115) picks 115 % 4 = 3 and the
        // content is "w". An empty input gives index 0 and no content. names must not be empty, or
        // the remainder divides by zero.
        named.index = input.isEmpty() ? 0 : static_cast<unsigned char>(input.at(0)) % names.size();
        named.content = input.mid(1);
    }
    return named;
}

void Put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("cannot write the input file");
    file.write(content);
}

void Fail(const char* what)
{
    throw Broken(what);
}

void Checked(const std::function<void()>& checks)
{
    try {
        // Only Broken is caught here; any other exception passes through to the caller.
        checks();
    } catch (const Broken& broken) {
        std::fprintf(stderr, "fuzz check failed: %s\n", broken.what());
        std::abort();
    }
}

} // namespace FuzzSupport
