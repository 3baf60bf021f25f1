/*
 * Runs the client's crash-dump start-up, InitDump, against two kinds of dump tool: a loader
 * pointed at library paths that cannot serve, and a fake that records the calls it gets. Each test
 * first takes a scoped home and then installs its tool for IDumpTool through
 * ScopedPlatformInstance, so InitDump has to come after both. The outcome is read from the log
 * signal, from the calls the fake recorded and from the folder's permissions on disk.
 */
#include "GToviraFramework.h"

#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DumpToolLoader.h"
#include "FakeDumpTool.h"
#include "LogHelper.h"
#include "ScopedPlatformInstance.h"
#include "TestSupport.h"
#include "UtilsHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MissingCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* name;
    const char* path; // under the tests' folder
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the same namespace
// as the struct.
void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClientFrameworkDump : public ::testing::TestWithParam<MissingCase>
{
};

// Start-up goes on without crash dumps; the error log says why.
TEST_P(ClientFrameworkDump, MissingLibraryOrEntryPointIsLoggedAndStartUpGoesOn)
{
    TestSupport::ScopedHome home;
    DumpToolLoader loader(QCoreApplication::applicationDirPath() + "/" + GetParam().path);
    ScopedPlatformInstance<IDumpTool> useLoader(&loader);
    // A spy records only what is emitted after its construction. It hears both calls below, so the
    // count of one means that LoadDumpTool and InitDump together log the failure once.
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);

    EXPECT_FALSE(LoadDumpTool());
    UISingleton<GToviraFramework>::GetInstance()->InitDump();

    ASSERT_EQ(log.count(), 1);
    EXPECT_TRUE(log.at(0).at(0).toString().contains("dump init error!"));
    EXPECT_EQ(log.at(0).at(1).toString(), "Error");
}

INSTANTIATE_TEST_SUITE_P(Cases, ClientFrameworkDump,
                         ::testing::Values(MissingCase{"NoLibrary", "dumptool/absent/libDumpTool.so"},
                                           MissingCase{"NoSetDumpLevel", "dumptool/nolevel/libDumpTool.so"}),
                         [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

TEST(ClientFrameworkDumpLoaded, LevelZeroThenEnabledWithVersionedNameAndDumpFolder)
{
    TestSupport::ScopedHome home;
    FakeDumpTool fake;
    ScopedPlatformInstance<IDumpTool> useFake(&fake);
    QSignalSpy log(LogHelper::GetInstance(), &LogHelper::S_MsgLogSend);

    UISingleton<GToviraFramework>::GetInstance()->InitDump();

    EXPECT_EQ(log.count(), 0);
    EXPECT_EQ(fake.Levels(), QList<int>{0});
    // ASSERT rather than EXPECT: the at(0) calls below would be out of range on an empty list.
    ASSERT_EQ(fake.Enables().size(), 1);
    const QString version = DbUiService::GetInstance()->SystemConfigService()->GetCurrentVersion();
    EXPECT_EQ(fake.Enables().at(0).dumpName, "minidump_" + version);
    EXPECT_EQ(fake.Enables().at(0).flag, 1);
    const QString folder = fake.Enables().at(0).dumpFolder;
    EXPECT_EQ(folder, UtilsHelper::GetDumpDir());
    // The path under the scoped home shows that the folder is worked out while that home is in
    // effect, and the tool gets it with a trailing slash.
    EXPECT_TRUE(folder.startsWith(home.Path()) && folder.endsWith("/DUMP/")) << folder.toStdString();
}

struct DumpFolderCase
{
    const char* name;
    // The mode an earlier start left the folder with; 0: no folder yet.
    QFile::Permissions before;
};

void PrintTo(const DumpFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ClientFrameworkDumpFolder : public ::testing::TestWithParam<DumpFolderCase>
{
};

// The crash reports may show what the agent was doing: their folder is the
// owner's alone once the client has started, also one an earlier start left open.
TEST_P(ClientFrameworkDumpFolder, IsOwnerOnlyAfterTheStart)
{
    TestSupport::ScopedHome home;
    const QString folder = UtilsHelper::GetAppDataDir() + "/DUMP";
    // QFile::Permissions() is zero and so false: in the "New" case nothing is made here and
    // InitDump has to create the folder itself.
    if (GetParam().before) {
        ASSERT_TRUE(QDir().mkpath(folder));
        // The mode mkpath gives depends on the process's umask, so the wanted one is set
        // explicitly afterwards.
        ASSERT_TRUE(QFile::setPermissions(folder, GetParam().before));
    }
    FakeDumpTool fake;
    ScopedPlatformInstance<IDumpTool> useFake(&fake);

    UISingleton<GToviraFramework>::GetInstance()->InitDump();

    ASSERT_EQ(fake.Enables().size(), 1);
    EXPECT_EQ(fake.Enables().at(0).dumpFolder, folder + "/");
    // QFile::permissions also reports the rights of the current user in separate User flags. The
    // mask drops them, otherwise a folder of mode 0700 would not compare equal to the three owner
    // flags.
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
        | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(folder) & all, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

const QFile::Permissions kDumpFolderOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// In octal the two leftover folders start as 0755 and 0777, and both have to end as 0700, just
// like the new one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClientFrameworkDumpFolder,
    ::testing::Values(DumpFolderCase{"New", QFile::Permissions()},
                      DumpFolderCase{"LeftReadable", kDumpFolderOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                    | QFile::ExeOther},
                      DumpFolderCase{"LeftWritableByAll", kDumpFolderOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther}),
    [](const ::testing::TestParamInfo<DumpFolderCase>& info) { return info.param.name; });

} // namespace
