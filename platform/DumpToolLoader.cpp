/*
 * Finds the crash-dump library at run time, looks up its two entry points and forwards calls to
 * them. Load does the work once and remembers the outcome. The function pointers are stored only
 * after both were found, so the forwarding calls test their pointer and do nothing before a
 * successful Load.
 */
#include "DumpToolLoader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

DumpToolLoader::DumpToolLoader()
    : m_path(DefaultPath())
{
}

DumpToolLoader::DumpToolLoader(const QString& libraryPath)
    : m_path(libraryPath)
{
}

QString DumpToolLoader::DefaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libDumpTool.so");
}

bool DumpToolLoader::Load()
{
    // A failure is remembered too: a library put in place afterwards is not noticed by this
    // object.
    if (!m_tried) {
        m_tried = true;
        m_loaded = Resolve();
    }
    return m_loaded;
}

bool DumpToolLoader::Resolve()
{
    const QFileInfo info(m_path);
    // A bare file name would be looked up along the system's library search path.
    if (!info.isAbsolute()) {
        m_error = QStringLiteral("not an absolute path: %1").arg(m_path);
        return false;
    }
    if (!info.isFile()) {
        m_error = QStringLiteral("not found: %1").arg(m_path);
        return false;
    }
    // Never unloaded: the QLibrary object goes, the library stays mapped.
    QLibrary library(m_path);
    if (!library.load()) {
        m_error = library.errorString();
        return false;
    }
    const auto setDumpLevel =
        reinterpret_cast<DumpToolSetDumpLevelFn>(library.resolve(TV_DUMPTOOL_SET_DUMP_LEVEL));
    const auto enable = reinterpret_cast<DumpToolEnableFn>(library.resolve(TV_DUMPTOOL_ENABLE));
    // With only Enable missing the message ends in "lacks Enable"; with both missing it names
    // SetDumpLevel alone.
    if (!setDumpLevel || !enable) {
        m_error = QStringLiteral("%1 lacks %2").arg(m_path,
            setDumpLevel ? QStringLiteral(TV_DUMPTOOL_ENABLE) : QStringLiteral(TV_DUMPTOOL_SET_DUMP_LEVEL));
        return false;
    }
    m_setDumpLevel = setDumpLevel;
    m_enable = enable;
    m_error.clear();
    return true;
}

QString DumpToolLoader::ErrorString() const
{
    return m_error;
}

void DumpToolLoader::SetDumpLevel(int level)
{
    if (m_setDumpLevel)
        m_setDumpLevel(level);
}

void DumpToolLoader::Enable(const QString& dumpName, int flag, const QString& dumpFolder)
{
    if (m_enable) {
        // The texts stay owned by the two QStrings, so these pointers are good only while the
        // strings live unchanged.
        m_enable(reinterpret_cast<const char16_t*>(dumpName.utf16()), flag,
                 reinterpret_cast<const char16_t*>(dumpFolder.utf16()));
    }
}
