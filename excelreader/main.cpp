// The workbook helper: reads the first sheet of one Excel 97-2003 workbook and
// writes its cells to standard output (SheetRows), within the memory and CPU
// time the client gives it, then ends. The client starts one per workbook, so
// a workbook that upsets the reader costs only this process.
//
//   ToviraExcelReader --memory-mb <n> --cpu-seconds <n> <workbook>
//
// Exit status 0 with the cells written; 1 for a wrong command line; 2 for a
// file that is no readable workbook; 3 when the workbook needs more memory
// than the helper may have.
#include "ExcelSheetReader.h"
#include "ParentDeath.h"
#include "SheetRows.h"

#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <new>

#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TV_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TV_ADDRESS_SANITIZER 1
#endif

namespace {

bool Limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    return setrlimit(resource, &limit) == 0;
}

bool LimitSelf(long memoryMb, long cpuSeconds)
{
    bool ok = Limit(RLIMIT_CPU, rlim_t(cpuSeconds)) && Limit(RLIMIT_CORE, 0);
#ifndef TV_ADDRESS_SANITIZER
    // The sanitizer reserves terabytes of address space up front; its
    // builds run under the time limits only.
    ok = ok && Limit(RLIMIT_AS, rlim_t(memoryMb) << 20);
#endif
    return ok;
}

int Fail(int code, const QString& text)
{
    std::fprintf(stderr, "ToviraExcelReader: %s\n", text.toUtf8().constData());
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // The client starts it without running code in the child: it ends with
    // the client from here on, the client's import gone with it.
    ParentDeath::EndWithParentNamed(SIGKILL);
    // Before anything reads the workbook, or even the arguments.
    long memoryMb = 0;
    long cpuSeconds = 0;
    if (argc != 6 || std::sscanf(argv[2], "%ld", &memoryMb) != 1 || std::sscanf(argv[4], "%ld", &cpuSeconds) != 1
        || memoryMb <= 0 || cpuSeconds <= 0 || QByteArray(argv[1]) != "--memory-mb"
        || QByteArray(argv[3]) != "--cpu-seconds")
        return Fail(1, QStringLiteral("usage: ToviraExcelReader --memory-mb <n> --cpu-seconds <n> <workbook>"));
    if (!LimitSelf(memoryMb, cpuSeconds))
        return Fail(1, QStringLiteral("cannot set the limits"));

    QCoreApplication app(argc, argv);
    const QString path = QCoreApplication::arguments().value(5);
    QList<SheetRows::Row> rows;
    QString why;
    bool outOfMemory = false;
    QByteArray out;
    try {
        if (!ExcelSheetReader::Read(path, &rows, &why, &outOfMemory))
            return Fail(outOfMemory ? 3 : 2, QStringLiteral("cannot read %1: %2").arg(path, why));
        out = SheetRows::Encode(rows);
    } catch (const std::bad_alloc&) {
        return Fail(3, QStringLiteral("out of memory reading %1").arg(path));
    }
    if (std::fwrite(out.constData(), 1, size_t(out.size()), stdout) != size_t(out.size()) || std::fflush(stdout) != 0)
        return Fail(2, QStringLiteral("cannot write the cells"));
    return 0;
}
