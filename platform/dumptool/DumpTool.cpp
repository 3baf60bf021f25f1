// libDumpTool.so: the crash-dump library the client loads at start. On a fatal
// signal it writes a text crash report into the folder given to Enable and
// lets the process end with that signal.
//
// The report holds the signal, the dump name (which carries the program
// version), the program, the process and thread ids and the backtrace of the
// crashing thread as glibc gives it. glibc cannot walk other threads' stacks
// from a signal handler, so for them the report lists their ids only.
#include "DumpToolApi.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <execinfo.h>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kMaxFrames = 128;

// Set once by Enable, read by the handler: no allocation at crash time.
char g_name[256] = "minidump";
char g_folder[4096] = "";
int g_level = 0;
bool g_enabled = false;
char g_altStack[64 * 1024];

std::string Utf8Of(const char16_t* text)
{
    std::string out;
    if (!text)
        return out;
    for (const char16_t* p = text; *p; ++p) {
        uint32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void CopyInto(char* target, size_t size, const std::string& text)
{
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = 0;
}

// Async-signal-safe writers.
void Put(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) {
            if (n < 0 && errno == EINTR)
                continue;
            return;
        }
        text += n;
        left -= size_t(n);
    }
}

void PutNumber(int fd, long long value)
{
    char digits[24];
    char* p = digits + sizeof(digits);
    *--p = 0;
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - (unsigned long long)value : (unsigned long long)value;
    do {
        *--p = char('0' + v % 10);
        v /= 10;
    } while (v);
    if (negative)
        *--p = '-';
    Put(fd, p);
}

void PutHex(int fd, uintptr_t value)
{
    char digits[2 + 2 * sizeof(value) + 1];
    char* p = digits + sizeof(digits);
    *--p = 0;
    do {
        *--p = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    } while (value);
    *--p = 'x';
    *--p = '0';
    Put(fd, p);
}

// "module(symbol+0xoffset) [address]". A return address is looked up one byte
// back: after a call that does not return it already points past its function.
void WriteFrames(int fd, void* const* frames, int count)
{
    for (int i = 0; i < count; ++i) {
        const uintptr_t address = uintptr_t(frames[i]);
        const uintptr_t lookup = i == 0 ? address : address - 1;
        Dl_info info = {};
        Put(fd, "  #");
        PutNumber(fd, i);
        Put(fd, " ");
        if (::dladdr(reinterpret_cast<void*>(lookup), &info) && info.dli_fname) {
            Put(fd, info.dli_fname);
            Put(fd, "(");
            if (info.dli_sname) {
                Put(fd, info.dli_sname);
                Put(fd, "+");
                PutHex(fd, address - uintptr_t(info.dli_saddr));
            } else {
                Put(fd, "+");
                PutHex(fd, address - uintptr_t(info.dli_fbase));
            }
            Put(fd, ") ");
        }
        Put(fd, "[");
        PutHex(fd, address);
        Put(fd, "]\n");
    }
}

const char* SignalName(int signalNumber)
{
    switch (signalNumber) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    case SIGSYS: return "SIGSYS";
    default: return "?";
    }
}

// "<folder><name>_<epoch seconds>_<pid>.txt"
int OpenReport()
{
    char path[sizeof(g_folder) + sizeof(g_name) + 64];
    char* end = path;
    auto append = [&end, &path](const char* text) {
        const size_t room = sizeof(path) - size_t(end - path) - 1;
        size_t n = std::strlen(text);
        if (n > room)
            n = room;
        std::memcpy(end, text, n);
        end += n;
        *end = 0;
    };
    auto appendNumber = [&append](long long value) {
        char digits[24];
        char* p = digits + sizeof(digits);
        *--p = 0;
        do {
            *--p = char('0' + value % 10);
            value /= 10;
        } while (value);
        append(p);
    };
    append(g_folder);
    append(g_name);
    append("_");
    appendNumber((long long)::time(nullptr));
    append("_");
    appendNumber((long long)::getpid());
    append(".txt");
    return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void WriteOtherThreads(int fd, long self)
{
    Put(fd, "\nOther threads (their backtraces cannot be taken from a signal handler):\n");
    const int dir = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        Put(fd, "  (thread list unavailable)\n");
        return;
    }
    char buffer[4096];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof(buffer));
        if (n <= 0)
            break;
        for (long offset = 0; offset < n;) {
            auto* entry = reinterpret_cast<struct dirent64*>(buffer + offset);
            offset += entry->d_reclen;
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            long tid = 0;
            for (const char* p = entry->d_name; *p >= '0' && *p <= '9'; ++p)
                tid = tid * 10 + (*p - '0');
            if (tid == self)
                continue;
            Put(fd, "  thread ");
            PutNumber(fd, tid);
            Put(fd, "\n");
        }
    }
    ::close(dir);
}

void WriteReport(int signalNumber, const siginfo_t* info)
{
    const int fd = OpenReport();
    if (fd < 0)
        return;
    const long self = long(::syscall(SYS_gettid));
    Put(fd, "Crash report\nsignal: ");
    PutNumber(fd, signalNumber);
    Put(fd, " (");
    Put(fd, SignalName(signalNumber));
    Put(fd, ")\n");
    if (info) {
        Put(fd, "signal code: ");
        PutNumber(fd, info->si_code);
        Put(fd, "\n");
        // Only a fault has an address; a signal sent by a process has none.
        if (info->si_code > 0 && signalNumber != SIGABRT) {
            Put(fd, "fault address: ");
            PutHex(fd, uintptr_t(info->si_addr));
            Put(fd, "\n");
        }
    }
    Put(fd, "dump name: ");
    Put(fd, g_name);
    Put(fd, "\nversion: ");
    const char* version = std::strchr(g_name, '_');
    Put(fd, version ? version + 1 : g_name);
    char program[1024];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof(program) - 1);
    program[length > 0 ? length : 0] = 0;
    Put(fd, "\nprogram: ");
    Put(fd, program);
    Put(fd, "\nprocess: ");
    PutNumber(fd, ::getpid());
    Put(fd, "\nlevel: ");
    PutNumber(fd, g_level);
    Put(fd, "\n\nThread ");
    PutNumber(fd, self);
    Put(fd, " (crashed):\n");
    void* frames[kMaxFrames];
    const int count = ::backtrace(frames, kMaxFrames);
    WriteFrames(fd, frames, count);
    WriteOtherThreads(fd, self);
    ::close(fd);
}

void OnFatalSignal(int signalNumber, siginfo_t* info, void*)
{
    static volatile sig_atomic_t busy = 0;
    if (!busy) {
        busy = 1;
        WriteReport(signalNumber, info);
    }
    // The process still ends with the signal it got.
    ::signal(signalNumber, SIG_DFL);
    ::raise(signalNumber);
}

void InstallHandlers()
{
    stack_t stack = {};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof(g_altStack);
    ::sigaltstack(&stack, nullptr);
    struct sigaction action = {};
    action.sa_sigaction = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    for (int signalNumber : kFatalSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SetDumpLevel(int level)
{
    g_level = level;
    return 1;
}

__attribute__((visibility("default"))) int Enable(const char16_t* dumpName, int flag, const char16_t* dumpFolder)
{
    if (flag == 0)
        return 1;
    std::string folder = Utf8Of(dumpFolder);
    if (folder.empty())
        return 0;
    if (folder.back() != '/')
        folder += '/';
    // Crash reports may show what the agent was doing: owner-only.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return 0;
    std::string name = Utf8Of(dumpName);
    // The report stays inside the folder whatever the name holds.
    for (char& c : name) {
        if (c == '/')
            c = '_';
    }
    CopyInto(g_name, sizeof(g_name), name.empty() ? std::string("minidump") : name);
    CopyInto(g_folder, sizeof(g_folder), folder);
    // The first backtrace loads the unwinder: not inside a crash.
    void* warmUp[2];
    ::backtrace(warmUp, 2);
    if (!g_enabled)
        InstallHandlers();
    g_enabled = true;
    return 1;
}
}
