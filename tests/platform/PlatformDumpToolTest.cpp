/*
 * Checks the loader of the crash-dump library against test builds of that library, and the fake
 * that can stand behind IDumpTool. The complete build keeps a record of the calls it gets;
 * ReadBack() resolves that build's own export and copies the record out, so a test can compare
 * what went into the loader with what came through. The failing cases name a library that cannot
 * be used and then go on calling the loader.
 */
#include "DumpToolLoader.h"
#include "FakeDumpTool.h"
#include "IDumpTool.h"
#include "ScopedPlatformInstance.h"

#include <QCoreApplication>
#include <QLibrary>

#include <gtest/gtest.h>

namespace {

QString TestLibrary(const char* variant)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dumptool/%1/libDumpTool.so").arg(variant);
}

struct Received
{
    int levelCalls = 0;
    int level = 0;
    int enableCalls = 0;
    int flag = 0;
    QString name;
    QString folder;
};

// What the complete test library was called with.
Received ReadBack()
{
    using RecordFn = void (*)(int*, char16_t*, char16_t*, int);
    // The path is the one given to the loader, so this resolves in the library already loaded and
    // its record holds the loader's calls.
    const auto record = reinterpret_cast<RecordFn>(
        QLibrary::resolve(TestLibrary("complete"), "TestDumpToolRecord"));
    Received received;
    // Without the export the result stays zeros and empty strings, so the test fails on its
    // comparisons and not on a call through null.
    if (!record)
        return received;
    int numbers[4] = {};
    char16_t name[256];
    char16_t folder[256];
    record(numbers, name, folder, 256);
    received.levelCalls = numbers[0];
    received.level = numbers[1];
    received.enableCalls = numbers[2];
    received.flag = numbers[3];
    // No length is passed, so the text is read up to its terminating zero, which has to lie within
    // the 256 units.
    received.name = QString::fromUtf16(name);
    received.folder = QString::fromUtf16(folder);
    return received;
}

} // namespace

TEST(PlatformDumpTool, DefaultPathIsBesideTheProgram)
{
    EXPECT_EQ(DumpToolLoader::DefaultPath(), QCoreApplication::applicationDirPath() + "/libDumpTool.so");
}

struct FailCase
{
    const char* name;
    const char* path; // under the tests' folder when inTests, else as it is
    bool inTests;
    const char* errorPart;
};

void PrintTo(const FailCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlatformDumpToolFails : public ::testing::TestWithParam<FailCase>
{
};

TEST_P(PlatformDumpToolFails, LoadFailsAndCallsDoNothing)
{
    const FailCase& c = GetParam();
    DumpToolLoader loader(c.inTests ? QCoreApplication::applicationDirPath() + '/' + c.path
                                    : QString::fromUtf8(c.path));
    EXPECT_FALSE(loader.Load());
    EXPECT_TRUE(loader.ErrorString().contains(c.errorPart)) << qPrintable(loader.ErrorString());
    // The library without SetDumpLevel aborts when its Enable is called.
    loader.SetDumpLevel(0);
    loader.Enable(QStringLiteral("minidump_1"), 1, QStringLiteral("/tmp/"));
    // The calls in between do not turn the failure into a success: a second try answers the same.
    EXPECT_FALSE(loader.Load());
}

// Folder names a directory that does exist, yet it has to be told as "not found" like the absent
// file. RelativePath is passed on without the tests' folder in front.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformDumpToolFails,
    ::testing::Values(FailCase{"MissingLibrary", "dumptool/absent/libDumpTool.so", true, "not found"},
                      FailCase{"MissingExport", "dumptool/nolevel/libDumpTool.so", true, "SetDumpLevel"},
                      FailCase{"RelativePath", "libDumpTool.so", false, "absolute"},
                      FailCase{"Folder", "dumptool", true, "not found"}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.name); });

TEST(PlatformDumpTool, CompleteLibraryReceivesLevelAndEnable)
{
    DumpToolLoader loader(TestLibrary("complete"));
    ASSERT_TRUE(loader.Load()) << qPrintable(loader.ErrorString());
    EXPECT_TRUE(loader.ErrorString().isEmpty());
    // The count is kept by the library and not by the loader, so the check below is for one call
    // more than before, not for exactly one.
    const int callsBefore = ReadBack().enableCalls;

    loader.SetDumpLevel(0);
    loader.Enable(QStringLiteral("minidump_3.2.1"), 1, QStringLiteral("/home/坐席/TOVIRAIM/DUMP/"));

    const Received received = ReadBack();
    EXPECT_EQ(received.level, 0);
    EXPECT_EQ(received.enableCalls, callsBefore + 1);
    EXPECT_EQ(received.name, "minidump_3.2.1");
    EXPECT_EQ(received.flag, 1);
    EXPECT_EQ(received.folder, "/home/坐席/TOVIRAIM/DUMP/");
}

TEST(PlatformDumpTool, FakeRecordsCallsAfterAFailedLoad)
{
    FakeDumpTool fake;
    fake.SetLoadResult(false);
    ScopedPlatformInstance<IDumpTool> use(&fake);
    EXPECT_FALSE(IDumpTool::Instance().Load());
    EXPECT_EQ(IDumpTool::Instance().ErrorString(), "not found");
    IDumpTool::Instance().SetDumpLevel(0);
    EXPECT_EQ(fake.LoadCalls(), 1);
    EXPECT_EQ(fake.Levels(), QList<int>{0});
    EXPECT_TRUE(fake.Enables().isEmpty());
}
