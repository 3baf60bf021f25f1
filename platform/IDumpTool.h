#pragma once

#include <QString>

// The outside crash-dump library, loaded at run time. When it or one of its
// entry points is missing, Load fails and the calls below do nothing: the
// caller logs it and goes on without crash dumps.
class IDumpTool
{
public:
    virtual ~IDumpTool() = default;

    // Loads the library and looks up both entry points; true only when all
    // three are there. Later calls give the first call's result.
    virtual bool Load() = 0;
    // Why the last Load failed (empty after a success).
    virtual QString ErrorString() const = 0;

    virtual void SetDumpLevel(int level) = 0;
    virtual void Enable(const QString& dumpName, int flag, const QString& dumpFolder) = 0;

    static IDumpTool& Instance();
    // nullptr puts the library loader back; returns the one set before.
    static IDumpTool* SetInstance(IDumpTool* instance);
};
