#pragma once

// Entry points that the crash-dump library libDumpTool.so exports (C linkage).
// Texts are null-terminated UTF-16. The results are informational only.
extern "C" {
// Detail of the dumps to write; the client passes 0.
typedef int (*DumpToolSetDumpLevelFn)(int level);
// Turns crash dumps on: the dump name, a flag (the client passes 1) and the
// folder the dumps go to (with a trailing "/").
typedef int (*DumpToolEnableFn)(const char16_t* dumpName, int flag, const char16_t* dumpFolder);
}

#define TV_DUMPTOOL_SET_DUMP_LEVEL "SetDumpLevel"
#define TV_DUMPTOOL_ENABLE "Enable"
