// A crash-dump library with both entry points; it keeps what it was given so
// the test can read it back through TestDumpToolRecord.
#include "DumpToolApi.h"

#include <algorithm>
#include <string>

namespace {
struct Record
{
    int levelCalls = 0;
    int level = -1;
    int enableCalls = 0;
    std::u16string name;
    int flag = -1;
    std::u16string folder;
};
Record g_record;
} // namespace

extern "C" {

__attribute__((visibility("default"))) int SetDumpLevel(int level)
{
    ++g_record.levelCalls;
    g_record.level = level;
    return 1;
}

__attribute__((visibility("default"))) int Enable(const char16_t* name, int flag, const char16_t* folder)
{
    ++g_record.enableCalls;
    g_record.name = name;
    g_record.flag = flag;
    g_record.folder = folder;
    return 1;
}

// levelCalls, level, enableCalls, flag; the texts as UTF-16 into the buffers.
__attribute__((visibility("default"))) void TestDumpToolRecord(int* numbers, char16_t* name,
                                                               char16_t* folder, int capacity)
{
    numbers[0] = g_record.levelCalls;
    numbers[1] = g_record.level;
    numbers[2] = g_record.enableCalls;
    numbers[3] = g_record.flag;
    g_record.name.copy(name, capacity - 1);
    name[std::min<size_t>(g_record.name.size(), capacity - 1)] = 0;
    g_record.folder.copy(folder, capacity - 1);
    folder[std::min<size_t>(g_record.folder.size(), capacity - 1)] = 0;
}
}
