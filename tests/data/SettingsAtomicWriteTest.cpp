/*
 * Saves settings files and then checks on disk that each save either replaced the whole file or
 * left the old one alone. One test starts a separate writer program and kills it between or during
 * saves; the others call the save functions in this process. The results are judged from file
 * contents, permission bits and folder listings, all under the fixture's data folder.
 */
#include "SettingsFixture.h"

#include "JsonHelper.h"
#include "SettingsFile.h"
#include "UtilsHelper.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

class SettingsAtomicWrite : public SettingsFixture
{
};

// Waits until the writer has reported at least count saves.
bool WaitForSaves(QProcess& writer, int count)
{
    // May end above count, because the inner loop takes every line already buffered. The timeout
    // applies to each wait for output, not to the whole call, and a writer that exits early ends
    // the wait with false.
    int seen = 0;
    while (seen < count) {
        if (!writer.canReadLine() && !writer.waitForReadyRead(TvTestTime::Scaled(10000)))
            return false;
        while (writer.canReadLine()) {
            writer.readLine();
            ++seen;
        }
    }
    return true;
}

TEST_F(SettingsAtomicWrite, KilledWriterLeavesTheOldOrTheNewFileWhole)
{
    const QString path = AppDataRoot() + "/locSetting.conf";
    for (int round = 0; round < 5; ++round) {
        QProcess writer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The child finds its data folder through this variable, so it must lead to the folder
        // that path lies in.
        environment.insert("APPDATA", m_home.Path() + "/appdata");
        writer.setProcessEnvironment(environment);
        writer.start(QCoreApplication::applicationDirPath() + "/SettingsWriterLoop", QStringList());
        ASSERT_TRUE(writer.waitForStarted(TvTestTime::Scaled(10000)));
        // Waits for 5, 8, 11, 14 and then 17 saves, so the kill lands at a different moment each
        // round and a finished file already exists.
        ASSERT_TRUE(WaitForSaves(writer, 5 + round * 3));
        writer.kill();
        // The file is read only once the process is gone, so nothing can still be changing it.
        ASSERT_TRUE(writer.waitForFinished(TvTestTime::Scaled(10000)));

        Json::Value root;
        ASSERT_TRUE(JsonHelper::Parse(UtilsHelper::ReadFile(path), root)) << "round " << round;
        const QByteArray password = QByteArray::fromBase64(
            QByteArray::fromStdString(root["currentaccount"]["password"].asString()));
        ASSERT_EQ(password.size(), 400000) << "round " << round;
        // Either letter will do, since the kill may come before or after a replacement, but a
        // mixture of both would mean a torn file.
        EXPECT_TRUE(password == QByteArray(400000, 'a') || password == QByteArray(400000, 'b'));
        EXPECT_EQ(QFile::permissions(path) & GroupOrOther(), QFile::Permissions());
    }
}

TEST_F(SettingsAtomicWrite, NextSaveRemovesOnlyItsOwnStaleTemporaries)
{
    ASSERT_TRUE(QDir().mkpath(AppDataRoot()));
    const QString path = AppDataRoot() + "/locSetting.conf";
    const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * UtilsHelper::kStaleSaveFileSecs);
    // An ASSERT in here leaves only the lambda; the test itself runs on.
    const auto make = [&](const QString& name, bool aged) {
        QFile file(AppDataRoot() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{");
        // Without the flush, the buffered byte would be written at close and set the modification
        // time back to now.
        file.flush();
        if (aged) {
            ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    make("locSetting.conf.tvsave-Ab3dE9", true);  // left by a killed writer
    make("locSetting.conf.tvsave-Zz9Zz9", false); // another writer may be at work on it
    // The agent's own copies, whatever they look like.
    make("locSetting.conf.backup", true);
    // Like "backup", these endings up to Ab3dE9 have six characters, as the temporaries' endings
    // do, so only the ".tvsave-" part tells them apart.
    make("locSetting.conf.bak001", true);
    make("locSetting.conf.v2copy", true);
    make("locSetting.conf.Ab3dE9", true);
    make("locSetting.conf.bad", true);
    // One character too long, so it must stay even though it is old.
    make("locSetting.conf.tvsave-Ab3dE9x", true);
    make("otherSetting.conf.tvsave-Ab3dE9", true);
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "{}"));
    QStringList left = QDir(AppDataRoot()).entryList({"*.conf*"}, QDir::Files);
    // Plain sorting puts capitals first, so Ab3dE9 comes before backup.
    left.sort();
    EXPECT_EQ(left.join(' ').toStdString(),
              "locSetting.conf locSetting.conf.Ab3dE9 locSetting.conf.backup locSetting.conf.bad "
              "locSetting.conf.bak001 locSetting.conf.tvsave-Ab3dE9x locSetting.conf.tvsave-Zz9Zz9 "
              "locSetting.conf.v2copy otherSetting.conf.tvsave-Ab3dE9");
}

TEST_F(SettingsAtomicWrite, ASaveKeepsTheFilesPermissionsAndLeavesNoTemporary)
{
    ASSERT_TRUE(QDir().mkpath(AppDataRoot()));
    const QString path = AppDataRoot() + "/tipsetting.conf";
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "{}"));
    EXPECT_EQ(QFile::permissions(path) & GroupOrOther(), QFile::ReadGroup | QFile::ReadOther);
    // Differs from what a new file gets, so the empty mask after the second save shows that the
    // old file's permissions were carried over.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(UtilsHelper::WriteFile(path, "{\"a\": 1}"));
    EXPECT_EQ(UtilsHelper::ReadFile(path), "{\"a\": 1}");
    EXPECT_EQ(QFile::permissions(path) & GroupOrOther(), QFile::Permissions());
    EXPECT_EQ(QDir(AppDataRoot()).entryList({"tipsetting.conf*"}, QDir::Files | QDir::Hidden),
              QStringList{"tipsetting.conf"});
    // Into a folder that is missing nothing is written, and nothing is left.
    EXPECT_FALSE(UtilsHelper::WriteFile(AppDataRoot() + "/missing/x.conf", "{}"));
}

// A document the reader would refuse (nested deeper than it follows) is not
// written: the file keeps what it held.
TEST_F(SettingsAtomicWrite, ADocumentThatWouldNotReadBackIsNotWritten)
{
    ASSERT_TRUE(QDir().mkpath(AppDataRoot()));
    const QString path = AppDataRoot() + "/commonword.conf";
    ASSERT_TRUE(TestSupport::WriteAll(path, "[]"));
    Json::Value deep(Json::arrayValue);
    Json::Value* inner = &deep;
    // Each pass steps into the array just appended, giving 1201 nested arrays with the outer one.
    for (int level = 0; level < 1200; ++level)
        inner = &inner->append(Json::Value(Json::arrayValue));
    SettingsFile files("test");
    EXPECT_FALSE(files.Write(path, deep, SettingsFile::OwnerOnly));
    EXPECT_EQ(TestSupport::ReadAll(path), "[]");
    // The same object still saves an ordinary document after the refusal, including non-ASCII text
    // and a line separator.
    Json::Value plain(Json::objectValue);
    plain["n"] = Json::UInt(7);
    plain["t"] = "文本\u2028";
    EXPECT_TRUE(files.Write(path, plain, SettingsFile::OwnerOnly));
}

} // namespace
