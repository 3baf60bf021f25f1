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
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct MissingCase
{
    const char* name;
    const char* path; // under the tests' folder
};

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
    ASSERT_EQ(fake.Enables().size(), 1);
    const QString version = DbUiService::GetInstance()->SystemConfigService()->GetCurrentVersion();
    EXPECT_EQ(fake.Enables().at(0).dumpName, "minidump_" + version);
    EXPECT_EQ(fake.Enables().at(0).flag, 1);
    const QString folder = fake.Enables().at(0).dumpFolder;
    EXPECT_EQ(folder, UtilsHelper::GetDumpDir());
    EXPECT_TRUE(folder.startsWith(home.Path()) && folder.endsWith("/DUMP/")) << folder.toStdString();
}

} // namespace
