/*
 * Drives the single logger of the process against a temporary home and reads back what reaches the
 * disk. An entry has to pass the on/off switch, have its secrets masked, and land under a heading
 * in the file chosen by its type. Entries from a foreign thread take a detour through an event
 * loop, so those tests must let events run before they read. Other tests cover the folder's
 * permissions, the roll-over of large files, and a logger first created on a short-lived thread.
 * The masking rules also have a table of their own that needs no file.
 */
#include "LogHelper.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <thread>

namespace {

// Every test gets its own application-data root, so each log file is opened
// afresh; the logger itself is the process's one instance.
class LogHelperTest : public ::testing::Test
{
protected:
    // The switch belongs to the one logger and would carry over into later tests, so it is set on
    // both sides of each test.
    void SetUp() override { LogHelper::GetInstance()->SetIsLog(true); }
    void TearDown() override { LogHelper::GetInstance()->SetIsLog(false); }

    QString LogFolder() const { return m_home.Path() + "/appdata/TOVIRAIM/Log"; }
    QString LogFile(const QString& type) const { return LogFolder() + "/Log_" + type + ".log"; }
    QString Read(const QString& type) const { return QString::fromUtf8(TestSupport::ReadAll(LogFile(type))); }

    // Destroyed only after TearDown has run, so logging is already off when the home goes away.
    TestSupport::ScopedHome m_home;
};

// Without the multiline option the anchors bind to the whole text, so a match means that the file
// holds this entry with nothing ahead of it. The time line ends its label with a full-width colon,
// the others with an ASCII one. All four arguments go into a single arg() call: chained calls
// would treat a "%1" inside the message as a place marker.
QRegularExpression EntryPattern(const QString& heading, const QString& fileName, int line, const QString& message)
{
    return QRegularExpression(
        QStringLiteral("^\n\\*\\*\\*\\*time\\*\\*\\*\\*：\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\n"
                       "\\*\\*\\*\\*fileName\\*\\*\\*\\*: %1\n\\*\\*\\*\\*Line\\*\\*\\*\\*:%2\n\\*\\*\\*\\*%3\\*\\*\\*\\*:\n%4\n$")
            .arg(QRegularExpression::escape(fileName), QString::number(line), heading,
                 QRegularExpression::escape(message)));
}

TEST(LogHelperInit, OnlyTheTextOneSwitchesOn)
{
    LogHelper* log = LogHelper::GetInstance();
    EXPECT_EQ(log, LogHelper::GetInstance());
    // The text is compared exactly, without trimming or number conversion: " 1" and "11" both
    // leave the log off.
    const struct
    {
        const char* value;
        bool on;
    } cases[] = {{"1", true}, {"0", false}, {"", false}, {"true", false}, {" 1", false}, {"11", false}};
    for (const auto& c : cases) {
        log->Init(c.value);
        EXPECT_EQ(log->IsLog(), c.on) << c.value;
    }
    log->SetIsLog(true);
    EXPECT_TRUE(log->IsLog());
    log->SetIsLog(false);
    EXPECT_FALSE(log->IsLog());
}

TEST_F(LogHelperTest, OneFilePerTypeWithItsHeading)
{
    LogHelper* log = LogHelper::GetInstance();
    // The "%1" must reach the file unchanged, which fails if the message is filled into a template
    // before other arguments.
    log->WriteLog("data/DbUiChatService", 12, QStringLiteral("普通 %1 message"));
    log->WriteErrorLog("imservice/ImContactService", 34, "error message");
    // The last argument only picks the file; the heading stays MessageLog.
    log->WriteProtocolLog("tvproto/HttpImp", 56, "protocol message", "Proto");

    EXPECT_TRUE(QFile::exists(LogFolder() + "/Log_.log")); // nothing between the underscore and the extension
    EXPECT_TRUE(Read("").contains(EntryPattern("MessageLog", "data/DbUiChatService", 12, QStringLiteral("普通 %1 message"))))
        << Read("").toStdString();
    EXPECT_TRUE(Read("Error").contains(EntryPattern("ErrorLog", "imservice/ImContactService", 34, "error message")))
        << Read("Error").toStdString();
    EXPECT_TRUE(Read("Proto").contains(EntryPattern("MessageLog", "tvproto/HttpImp", 56, "protocol message")))
        << Read("Proto").toStdString();
}

// The records hold chats and visitors' details: no other local user reads
// them, even where the folder was made readable before.
TEST_F(LogHelperTest, FolderAndFilesAreTheAgentsOwn)
{
    // The folder exists and is open to others before the first write, so setting permissions only
    // on creation would not pass.
    ASSERT_TRUE(QDir().mkpath(LogFolder()));
    ASSERT_TRUE(QFile::setPermissions(LogFolder(), QFile::permissions(LogFolder()) | QFile::ReadOther | QFile::ExeOther));
    LogHelper::GetInstance()->WriteLog("data/DbUiChatService", 1, QStringLiteral("访客: 您好"));
    ASSERT_TRUE(QFile::exists(LogFile("")));
    // Owner bits are left out of the mask; after masking, the group and others must have nothing
    // left.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(LogFolder()) & others, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(LogFile("")) & others, QFile::Permissions());
}

TEST_F(LogHelperTest, ProtocolLogOfTypeErrorSharesTheErrorFile)
{
    LogHelper* log = LogHelper::GetInstance();
    log->WriteErrorLog("a", 1, "first");
    log->WriteProtocolLog("b", 2, "second", "Error");
    const QString text = Read("Error");
    const int first = text.indexOf("****ErrorLog****:\nfirst\n");
    const int second = text.indexOf("****MessageLog****:\nsecond\n");
    // indexOf gives -1 for a missing text, so the two checks together prove that both entries
    // exist and stand in the order written.
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
}

TEST_F(LogHelperTest, EntriesAppendAndKeepLineFeeds)
{
    LogHelper* log = LogHelper::GetInstance();
    log->WriteLog("f", 1, "line one\nline two");
    log->WriteLog("f", 2, "next");
    const QString text = Read("");
    // Each entry ends with a line feed and the next begins with one, which gives the blank line
    // before the second time label.
    EXPECT_TRUE(text.contains("****MessageLog****:\nline one\nline two\n\n****time****"));
    EXPECT_TRUE(text.endsWith("****MessageLog****:\nnext\n"));
}

TEST_F(LogHelperTest, SwitchedOffMakesNoFolderAndNoFile)
{
    LogHelper* log = LogHelper::GetInstance();
    log->SetIsLog(false);
    log->WriteLog("f", 1, "dropped");
    log->WriteErrorLog("f", 1, "dropped");
    // The home is new, so a folder found here could only come from the two dropped calls.
    EXPECT_FALSE(QFile::exists(LogFolder()));
}

TEST_F(LogHelperTest, TypeCannotLeadOutOfTheLogFolder)
{
    LogHelper::GetInstance()->WriteProtocolLog("f", 1, "x", "../../escape");
    // Each slash of the type becomes an underscore while the dots stay, so the whole type remains
    // part of one file name.
    EXPECT_TRUE(QFile::exists(LogFolder() + "/Log_.._.._escape.log"));
    EXPECT_FALSE(QFile::exists(m_home.Path() + "/appdata/escape.log"));
}

TEST_F(LogHelperTest, EntriesFromAnotherThreadArriveInOrder)
{
    std::thread writer([] {
        LogHelper* log = LogHelper::GetInstance();
        for (int i = 0; i < 3; ++i)
            log->WriteLog("thread", i, QStringLiteral("from thread %1").arg(i));
        log->WriteErrorLog("thread", 9, "thread error");
    });
    // Joining only guarantees that the entries are queued; the files may not exist yet.
    writer.join();
    // Queued to the logger's thread: delivered by this thread's event loop.
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return Read("").contains("from thread 2") && Read("Error").contains("thread error"); },
                                5000));
    // Read again after the wait, so the order is judged on a text that already holds the last of
    // the three entries.
    const QString text = Read("");
    EXPECT_LT(text.indexOf("from thread 0"), text.indexOf("from thread 1"));
    EXPECT_LT(text.indexOf("from thread 1"), text.indexOf("from thread 2"));
}

TEST_F(LogHelperTest, QueuedEntryIsDroppedWhenSwitchedOffBeforeDelivery)
{
    std::thread writer([] { LogHelper::GetInstance()->WriteLog("thread", 1, "late"); });
    // The entry must be queued before the switch goes off; otherwise WriteLog itself could drop it
    // and delivery would go untested.
    writer.join();
    LogHelper::GetInstance()->SetIsLog(false);
    // Delivers the queued entry while the log is off, so the switch has to be looked at again at
    // this point.
    QCoreApplication::processEvents();
    LogHelper::GetInstance()->SetIsLog(true);
    // The marker proves that the file is being written, which gives the absence of "late" its
    // meaning.
    LogHelper::GetInstance()->WriteLog("main", 2, "marker");
    const QString text = Read("");
    EXPECT_TRUE(text.contains("marker"));
    EXPECT_FALSE(text.contains("late"));
}

// The logger is the process's one instance: one first asked for on a thread
// that then ends is made in a child test process of its own.
const char kFreshLoggerVariable[] = "TV_TEST_FRESH_LOGGER";

TEST(LogHelperThread, FirstAskedForOnAThreadThatEndsStillWrites)
{
    // The test plays two roles. Without the variable it starts itself again in a child process and
    // returns; with it, in the child, it runs the real body below.
    if (!qEnvironmentVariableIsSet(kFreshLoggerVariable)) {
        // Must match the suite and test name above, so a rename has to change both.
        const QString self = QStringLiteral("LogHelperThread.FirstAskedForOnAThreadThatEndsStillWrites");
        QString log;
        EXPECT_TRUE(TestSupport::RunChildTest(self, QLatin1String(kFreshLoggerVariable), QStringLiteral("1"), &log))
            << log.toStdString();
        return;
    }
    // Made before the first GetInstance call of the child, so the logger never sees another home.
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    // A store's worker or a reader thread may be the first to log.
    std::thread first([] { LogHelper::GetInstance()->SetIsLog(true); });
    // The creating thread is gone from here on. A logger still bound to it would have no event
    // loop to deliver queued entries.
    first.join();
    LogHelper* log = LogHelper::GetInstance();
    // Covers the main thread's own write, while the next one comes from a thread that is neither
    // the creator nor this one.
    log->WriteLog("main", 1, "from the main thread");
    std::thread writer([log] { log->WriteErrorLog("thread", 2, "from another thread"); });
    writer.join();
    const QString folder = home.Path() + "/appdata/TOVIRAIM/Log";
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] {
            return TestSupport::ReadAll(folder + "/Log_.log").contains("from the main thread")
                   && TestSupport::ReadAll(folder + "/Log_Error.log").contains("from another thread");
        },
        5000));
    log->SetIsLog(false);
}

// A sparse file stands in for a large log: its size counts, not its blocks.
bool MakeSparseFile(const QString& path, qint64 size)
{
    QFile file(path);
    // Growing the empty file sets its size without writing data; the QFile destructor closes it on
    // return.
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

TEST_F(LogHelperTest, FileOverTheLimitRollsOverWhenFirstOpened)
{
    ASSERT_TRUE(QDir().mkpath(LogFolder()));
    const QString path = LogFile("Error");
    // One byte over the limit is the smallest size that must roll over.
    ASSERT_TRUE(MakeSparseFile(path, LogHelper::kRollOverSize + 1));
    ASSERT_TRUE(TestSupport::WriteAll(path + ".1", "generation one"));
    ASSERT_TRUE(TestSupport::WriteAll(path + ".2", "generation two"));

    LogHelper::GetInstance()->WriteErrorLog("f", 1, "fresh");

    // The big file became .1, the former .1 became .2, and the former .2 is gone. The older one
    // has to move first, or the big file would replace "generation one".
    EXPECT_EQ(QFileInfo(path + ".1").size(), LogHelper::kRollOverSize + 1);
    EXPECT_EQ(TestSupport::ReadAll(path + ".2"), QByteArray("generation one"));
    // The new entry opens the file, so nothing of the old content was carried over.
    EXPECT_TRUE(Read("Error").startsWith("\n****time****"));
    EXPECT_TRUE(Read("Error").endsWith("fresh\n"));
    EXPECT_FALSE(QFile::exists(path + ".3"));
}

TEST_F(LogHelperTest, FileOfExactlyTheLimitStays)
{
    ASSERT_TRUE(QDir().mkpath(LogFolder()));
    const QString path = LogFile("");
    // The limit itself is still allowed. The entry then pushes the file past it, and even so no .1
    // appears, because this write found the file within the limit.
    ASSERT_TRUE(MakeSparseFile(path, LogHelper::kRollOverSize));

    LogHelper::GetInstance()->WriteLog("f", 1, "appended");

    EXPECT_FALSE(QFile::exists(path + ".1"));
    EXPECT_GT(QFileInfo(path).size(), LogHelper::kRollOverSize);
}

TEST_F(LogHelperTest, SecretsNeverReachTheFile)
{
    LogHelper::GetInstance()->WriteLog(
        "f", 1, "login <password>hunter2</password> url=http://h/p?userName=a&check=c0ffee&version=1");
    const QString text = Read("");
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_FALSE(text.contains("c0ffee"));
    // Only the values are replaced; names, tags and neighbouring parameters stay readable in the
    // log.
    EXPECT_TRUE(text.contains("<password>***</password>"));
    EXPECT_TRUE(text.contains("check=***&version=1"));
}

struct MaskCase
{
    const char* text;
    // The complete expected output, so text around the secret is checked too.
    const char* masked;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.text;
}

class LogHelperMask : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(LogHelperMask, HidesSecretValues)
{
    EXPECT_EQ(LogHelper::MaskSecrets(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().masked));
}

// A value ends at an ampersand, blank, closing quote or tag, but not at an escaped quote (p\"w) or
// at the signs in T0k/+=. Keys match in any of the cases shown, with a prefix as in userToken, and
// with an ASCII or full-width colon. "checkout=1" stays as it is, since "check" is not the whole
// name there.
INSTANTIATE_TEST_SUITE_P(
    Table, LogHelperMask,
    ::testing::Values(
        MaskCase{"?userName=a&check=abc123&version=2", "?userName=a&check=***&version=2"},
        MaskCase{"password=pw1 next", "password=*** next"},
        MaskCase{"a=1&token=T0k/+=&b=2", "a=1&token=***&b=2"},
        MaskCase{R"({"password":"p\"w","name":"x"})", R"({"password":"***","name":"x"})"},
        MaskCase{R"({"userToken" : "abc"})", R"({"userToken" : "***"})"},
        MaskCase{"<password>秘密</password><port>80</port>", "<password>***</password><port>80</port>"},
        MaskCase{"token: eyJhbGci.x", "token: ***"}, MaskCase{"Token：abc", "Token：***"},
        MaskCase{"PWD=x", "PWD=***"}, MaskCase{"密码：abc", "密码：***"},
        MaskCase{"登录密码=abc 下一步", "登录密码=*** 下一步"}, MaskCase{"no secrets here, checkout=1", "no secrets here, checkout=1"},
        MaskCase{"", ""}));

} // namespace
