/*
 * Tests the log's switch file, the files its records end up in, and the masking and cutting of
 * recorded text. The tests that use the log put the switch file in place and then call Init, which
 * settles what IsOn answers. Records are written with a ThreadHandle running, and Flush has to
 * succeed before the files are read back. The masking tests call LogMask directly and use
 * ProcessLine to build and take apart lines.
 */
#include "LogHelper.h"
#include "LogMask.h"
#include "ProcessLine.h"
#include "ThreadHandle.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using Corvane::LogHelper;

namespace {

struct SwitchCase
{
    // Becomes the end of the test's name, so GoogleTest wants it unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    const char* content; // null: no switch file
    bool on;
    // A switch that is neither on nor off says so on standard error.
    bool said;
};

void PrintTo(const SwitchCase& switchCase, std::ostream* out)
{
    *out << switchCase.name;
}

class SupervisorLogSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

// What this process writes on standard error meanwhile.
class StandardErrorCapture
{
public:
    // Redirects the descriptor, not just the stream, so direct writes to standard error are caught
    // too.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        m_file.open();
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StandardErrorCapture() { Restore(); }
    // Ends the capture as well: Restore flushes what is still buffered into the file before it is
    // read.
    QByteArray Text()
    {
        Restore();
        return TestSupport::ReadAll(m_file.fileName());
    }

private:
    // Runs from Text and again from the destructor; a negative m_saved makes the second call do
    // nothing.
    void Restore()
    {
        if (m_saved < 0)
            return;
        // Must come before dup2, or buffered text would go to the real standard error instead of
        // the file.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

TEST_P(SupervisorLogSwitch, OnForAOneAsAPersonWritesIt)
{
    TestSupport::ScopedHome home;
    const SwitchCase switchCase = GetParam();
    if (switchCase.content) {
        QDir().mkpath(LogHelper::SwitchDir());
        ASSERT_TRUE(TestSupport::WriteAll(LogHelper::SwitchFilePath(), switchCase.content));
    }
    LogHelper* log = LogHelper::GetInstance();
    StandardErrorCapture errors;
    log->Init();
    const QByteArray said = errors.Text();
    EXPECT_EQ(log->IsOn(), switchCase.on);
    EXPECT_EQ(said.contains("the log stays off"), switchCase.said) << said.constData();
    if (switchCase.said) {
        EXPECT_TRUE(said.contains(LogHelper::SwitchFilePath().toUtf8())) << said.constData();
    }
    EXPECT_TRUE(QDir(LogHelper::SwitchDir()).exists());
    EXPECT_EQ(LogHelper::SwitchDir(), qEnvironmentVariable("APPDATA") + "/TOVIRAIM/corvane");

    // Both ways of writing have to respect the switch: with the log off, neither may create the
    // log folder.
    log->WriteLog(__FILE__, __LINE__, "record");
    ThreadHandle::WriteLogFile("record", "info");
    EXPECT_EQ(QDir(LogHelper::LogDir()).exists(), switchCase.on);
    log->Init();
}

// A lone 1 turns the log on despite blanks, line ends or a byte order mark around it; "11" and "1
// 1" show that the whole content counts, not its first character. The byte order mark has its own
// literal because a hex escape takes in the hex digits that follow, so a 1 right after \xBF would
// become part of it.
INSTANTIATE_TEST_SUITE_P(, SupervisorLogSwitch,
    ::testing::Values(SwitchCase{"one", "1", true, false}, SwitchCase{"one_and_line_end", "1\n", true, false},
                      SwitchCase{"one_and_windows_line_end", "1\r\n", true, false},
                      SwitchCase{"blanks_around_one", " \t1 \n\n", true, false},
                      SwitchCase{"byte_order_mark_and_one", "\xEF\xBB\xBF" "1\n", true, false},
                      SwitchCase{"zero", "0", false, false}, SwitchCase{"zero_and_line_end", "0\n", false, false},
                      SwitchCase{"missing", nullptr, false, false}, SwitchCase{"empty", "", false, true},
                      SwitchCase{"only_a_line_end", "\n", false, true}, SwitchCase{"on", "on", false, true},
                      SwitchCase{"one_and_more", "1 1", false, true}, SwitchCase{"eleven", "11", false, true}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST(SupervisorLog, RecordsReachTheirTypeFileInOrderWithSecretsMasked)
{
    TestSupport::ScopedHome home;
    QDir().mkpath(LogHelper::SwitchDir());
    ASSERT_TRUE(TestSupport::WriteAll(LogHelper::SwitchFilePath(), "1"));
    LogHelper* log = LogHelper::GetInstance();
    log->Init();
    ASSERT_TRUE(log->IsOn());

    ThreadHandle worker;
    worker.start();
    for (int i = 0; i < 20; ++i)
        log->WriteLog("/some/where/CVAgent.cpp", i, QString("message %1").arg(i));
    log->WriteLog("CVAgent.cpp", 1, "<bizlogininfo><password>pw1</password></bizlogininfo>");
    log->WriteErrorLog("IAgent.cpp", 7, "gone");
    log->WriteProtocolLog("IAgent.cpp", 8, "sent", "CV_Send");
    EXPECT_TRUE(log->Flush(10000));
    worker.requestInterruption();
    worker.wait();

    const QString info = QString::fromUtf8(TestSupport::ReadAll(LogHelper::LogDir() + "/Log_info.log"));
    // A missing message gives -1, which is not greater than last, so one check covers presence and
    // order. The line end in the search text keeps "message 1" from matching "message 10".
    int last = -1;
    for (int i = 0; i < 20; ++i) {
        const int at = info.indexOf(QString("message %1\n").arg(i));
        ASSERT_GT(at, last) << i;
        last = at;
    }
    EXPECT_TRUE(info.contains(QString::fromUtf8("\r\n****time****\uFF1A")));
    EXPECT_TRUE(info.contains("\r\n****fileName****: CVAgent.cpp\r\n****Line****:3\r\n****MessageLog****:\r\nmessage 3\n"));
    EXPECT_FALSE(info.contains("pw1"));
    const QByteArray error = TestSupport::ReadAll(LogHelper::LogDir() + "/Log_error.log");
    EXPECT_TRUE(error.contains("****fileName****: IAgent.cpp\r\n****Line****:7\r\n****ErrorLog****:\r\ngone\n"));
    EXPECT_TRUE(TestSupport::ReadAll(LogHelper::LogDir() + "/Log_CV_Send.log").contains("sent"));
    // The records hold what agents and visitors wrote: for the agent's eyes only.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(LogHelper::LogDir()) & others, QFile::Permissions());
    EXPECT_EQ(QFile::permissions(LogHelper::LogDir() + "/Log_info.log") & others, QFile::Permissions());

    // Init without a switch file leaves the log off, so it does not stay on for tests that run
    // later in this process.
    QFile::remove(LogHelper::SwitchFilePath());
    log->Init();
}

struct MaskCase
{
    const char* name;
    const char* text;
    const char* masked;
};

void PrintTo(const MaskCase& maskCase, std::ostream* out)
{
    *out << maskCase.name;
}

class SupervisorLogMask : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(SupervisorLogMask, HidesSecrets)
{
    EXPECT_EQ(LogMask::Mask(GetParam().text), QString::fromUtf8(GetParam().masked));
}

// The hidden values become six stars whatever their length, so the log does not tell how long a
// secret is. A query value ends at the ampersand, plain or escaped, and the token at the blank;
// what follows has to survive.
INSTANTIATE_TEST_SUITE_P(, SupervisorLogMask,
    ::testing::Values(
        MaskCase{"password", "<bizlogininfo>\n <username>u</username>\n <password>p&amp;w</password>\n</bizlogininfo>",
                 "<bizlogininfo>\n <username>u</username>\n <password>******</password>\n</bizlogininfo>"},
        MaskCase{"empty_password", "<password/>", "<password/>"},
        MaskCase{"check_in_query", "http://h/p?a=1&check=abc&v=2", "http://h/p?a=1&check=******&v=2"},
        MaskCase{"check_escaped_in_xml", "<url>http://h/?check=abc&amp;s=1</url>",
                 "<url>http://h/?check=******&amp;s=1</url>"},
        MaskCase{"token", "token=t0k end", "token=****** end"},
        MaskCase{"nothing_secret", "recheck = 1; password", "recheck = 1; password"}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

TEST(SupervisorLog, MaskLineKeepsTheLineFormWithAMaskedBody)
{
    // The body is Base64 inside the line, so the secret shows only once decoded, and the masked
    // body has to be encoded again for Parse and DecodeBody to read it.
    const QByteArray line = ProcessLine::Format("Tovira", "crm_webprocess", "<url>http://h/?check=abc</url>");
    const QString masked = LogMask::MaskLine(QString::fromUtf8(line));
    ProcessMessage message;
    ASSERT_TRUE(ProcessLine::Parse(masked.toUtf8(), &message));
    EXPECT_EQ(message.receiver, QStringLiteral("crm_webprocess"));
    EXPECT_EQ(ProcessLine::DecodeBody(message.body), QStringLiteral("<url>http://h/?check=******</url>"));
    const QString plain = QString::fromUtf8(ProcessLine::Format("Tovira", "Corvane", "<bizkeepalive/>\n"));
    EXPECT_EQ(LogMask::MaskLine(plain), plain);
}

// A long text costs the log only its head: cut before it is masked, with a
// mark and the whole length; a secret cut in two is masked all the same.
TEST(SupervisorLog, LongTextsAreCutToTheirHeadWithTheirLength)
{
    const QString secret(200, QLatin1Char('s'));
    // The element starts 50 characters before the limit and its opening tag takes 10, so 40
    // letters of the secret lie before the cut and the closing tag lies beyond it.
    const QString text = QString(LogMask::kMaxChars - 50, QLatin1Char('a')) + QStringLiteral("<password>") + secret
                         + QStringLiteral("</password>") + QString(1 << 20, QLatin1Char('b'));
    const QString head = LogMask::MaskHead(text);
    EXPECT_TRUE(head.startsWith(QString(LogMask::kMaxChars - 50, QLatin1Char('a')) + QStringLiteral("<password>******")));
    EXPECT_TRUE(head.endsWith(QStringLiteral("[... cut: %1 characters in all]").arg(text.size()))) << head.right(80).toStdString();
    EXPECT_LT(head.size(), LogMask::kMaxChars + 100);
    // Three letters are searched for because the tag's own name already has two in a row.
    EXPECT_FALSE(head.contains(QStringLiteral("sss")));
    EXPECT_EQ(LogMask::MaskHead(QStringLiteral("<password>p</password>")), QStringLiteral("<password>******</password>"));

    // A line: its names stand, its body is masked as text and stays Base64.
    const QString lineText = QString(3000, QLatin1Char('a')) + QStringLiteral("<password>") + secret
                             + QStringLiteral("</password>") + QString(1 << 20, QLatin1Char('b'));
    const QByteArray line = ProcessLine::Format("Tovira", "crm_webprocess", lineText);
    const QString loggedLine = LogMask::MaskLine(line.constData(), line.size());
    EXPECT_TRUE(loggedLine.startsWith(QStringLiteral("TV: Sender:Tovira;Receiver:crm_webprocess;Body:")));
    EXPECT_TRUE(loggedLine.endsWith(QStringLiteral("[... cut: %1 bytes in all]").arg(line.size())));
    EXPECT_LT(loggedLine.size(), LogMask::kMaxChars + 100);
    // Takes what follows the first "Body:" up to the first blank, which drops the cut mark and
    // leaves only Base64 to decode.
    const QString loggedBody = loggedLine.section(QLatin1String("Body:"), 1).section(QLatin1Char(' '), 0, 0);
    const QString loggedText = ProcessLine::DecodeBody(loggedBody);
    EXPECT_TRUE(loggedText.startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(loggedText.contains(QStringLiteral("<password>******"))) << loggedText.right(40).toStdString();
    EXPECT_FALSE(loggedText.contains(QStringLiteral("sss"))) << loggedText.right(40).toStdString();

    // A body: decoded from its head only.
    const QString body = ProcessLine::EncodeBody(text);
    // Unlike MaskLine, this gives decoded text, yet its mark counts the Base64 characters it was
    // handed.
    const QString bodyHead = LogMask::BodyHead(body);
    EXPECT_TRUE(bodyHead.startsWith(QStringLiteral("aaaa")));
    EXPECT_TRUE(bodyHead.endsWith(QStringLiteral("[... cut: %1 Base64 characters in all]").arg(body.size())));
    EXPECT_LT(bodyHead.size(), LogMask::kMaxChars + 100);
    EXPECT_EQ(LogMask::BodyHead(ProcessLine::EncodeBody(QStringLiteral("<a/>"))), QStringLiteral("<a/>"));
}
