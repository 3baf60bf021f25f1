// The edition-4 program folder of the whole-program tests lies in the test's
// own temporary folder: a shared build tree, and the folder above it, stay
// as they are.
#include "Edition4ProgramDir.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(Edition4ProgramFolder, LiesInTheTemporaryFolderAndLeavesTheBuildTreeAlone)
{
    const QDir above(TestSupport::BinDir() + QStringLiteral("/.."));
    const QStringList before = above.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QString program;
    {
        const Edition4ProgramDir edition4;
        ASSERT_TRUE(edition4.IsValid());
        program = edition4.Program();
        EXPECT_TRUE(QFileInfo(program).canonicalFilePath().startsWith(QDir(QDir::tempPath()).canonicalPath() + '/'))
            << program.toStdString();
        EXPECT_TRUE(QFileInfo(program).isExecutable());
        EXPECT_TRUE(TestSupport::ReadAll(QFileInfo(program).absolutePath() + QStringLiteral("/system.conf"))
                        .contains("\"ismedical\" : \"4\""));
        EXPECT_EQ(above.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    }
    EXPECT_FALSE(QFileInfo::exists(program));
}
