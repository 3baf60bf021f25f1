// Loads the crash-dump library given as the first argument, turns it on for
// the folder given as the second, starts a second thread and crashes on
// purpose in CrashHere, by the fault named in the third argument.
#include "DumpToolApi.h"

#include <dlfcn.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

extern "C" __attribute__((noinline)) void CrashHere(const char* how)
{
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    // An unmapped address that is not null, so no sanitizer check stops short of the fault.
    volatile int* nowhere = reinterpret_cast<volatile int*>(std::uintptr_t(16));
    *nowhere = 1;
}

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library)
        return 3;
    auto setLevel = reinterpret_cast<DumpToolSetDumpLevelFn>(dlsym(library, TV_DUMPTOOL_SET_DUMP_LEVEL));
    auto enable = reinterpret_cast<DumpToolEnableFn>(dlsym(library, TV_DUMPTOOL_ENABLE));
    if (!setLevel || !enable)
        return 4;
    std::u16string folder;
    for (const char* p = argv[2]; *p; ++p)
        folder += char16_t(static_cast<unsigned char>(*p));
    setLevel(0);
    enable(u"minidump_9.8.7", 1, folder.c_str());

    // A second thread that is alive at the crash.
    std::mutex mutex;
    std::condition_variable ready;
    bool started = false;
    std::thread worker([&] {
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = true;
        }
        ready.notify_one();
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    std::unique_lock<std::mutex> lock(mutex);
    ready.wait(lock, [&] { return started; });
    CrashHere(argv[3]);
    worker.join();
    return 0;
}
