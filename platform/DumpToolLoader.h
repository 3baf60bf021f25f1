#pragma once

#include "DumpToolApi.h"
#include "IDumpTool.h"

// Loads libDumpTool.so by absolute path (by default from the program's own
// folder, never from a search path) and keeps it loaded for the life of the
// process.
class DumpToolLoader : public IDumpTool
{
public:
    DumpToolLoader();
    explicit DumpToolLoader(const QString& libraryPath);

    // "<program folder>/libDumpTool.so".
    static QString DefaultPath();

    bool Load() override;
    QString ErrorString() const override;
    void SetDumpLevel(int level) override;
    void Enable(const QString& dumpName, int flag, const QString& dumpFolder) override;

private:
    bool Resolve();

    QString m_path;
    bool m_tried = false;
    bool m_loaded = false;
    QString m_error;
    DumpToolSetDumpLevelFn m_setDumpLevel = nullptr;
    DumpToolEnableFn m_enable = nullptr;
};
