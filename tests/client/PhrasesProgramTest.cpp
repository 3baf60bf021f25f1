// The real client on the test X display with a hand in it, in both window
// styles: the agent opens the phrase management window from its own button
// and imports a good workbook, the workbook that overruns FreeXL's buffer and
// one of 600 nested folders. The good one's phrases arrive; the others give
// the window's messages; the client goes on and never loads the workbook
// reader. Then "保存" says saved only when the phrase file was written, and
// writes it at most once though the library saves the phrases as well. The
// window's picture is kept in "shots" beside the test program. A second
// client started on the same agent's data folder meanwhile is refused at its
// login, so it can never save its own copy of the phrases over these.
#include "ClientProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11
#include <X11/Xlib.h>

namespace {

using namespace ClientProgram;
using namespace ScreenshotSupport;

const QString kPhrasesHands = QStringLiteral("tv_client_hands_probe");

QString Sheet(const QString& name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/phrase_sheets/") + name;
}

// A second client on the agent's folder while the first is logged in: told
// so at its login, it never gets in.
void SecondClientIsRefused(const QString& program, const QString& dataPath, const QByteArray& displayName)
{
    QProcessEnvironment env;
    ASSERT_TRUE(AutoLoginOnDisplay(dataPath, dataPath + "/scenario.json", displayName, &env));
    env.insert("TV_PROBE_HAND", "login");
    RunningClient second(env, program);
    ASSERT_TRUE(second.Started());
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return second.Errors().contains("hands probe: done"); }, 60000))
        << second.Errors().constData();
    const QString told = QString::fromUtf8(second.Errors());
    EXPECT_TRUE(told.contains(QStringLiteral("hands probe: message 账号8001已在本机的另一个客户端中登录")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("logged in"))) << told.toStdString();
}

void ImportThreeWorkbooks(const QString& program, const QString& shot, bool secondClient = false)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const QString known = TestSupport::SourceDir() + QStringLiteral("/tests/fuzz/known/xls-freexl-iconv.xls");
    QProcessEnvironment hand;
    hand.insert("TV_PROBE_HAND", "phrases");
    hand.insert("TV_PROBE_IMPORT", QStringLiteral("swt:%1;swt:%2;swt:%3")
                                       .arg(Sheet("swt.xls"), known, Sheet("chain600.xls")));
    // Then 保存, once as it should go, once with a folder where the file goes.
    hand.insert("TV_PROBE_SAVE", "ok,blocked");
    ClientOnDisplay running;
    hand.insert("TV_PROBE_PHRASE_FILE", running.DataPath() + "/TOVIRAIM/8001/commonword.conf");
    // The agent's own phrases: one folder, whose row offers the import in editions 1 to 3.
    ASSERT_TRUE(QDir().mkpath(running.DataPath() + "/TOVIRAIM/8001"));
    ASSERT_TRUE(TestSupport::WriteAll(running.DataPath() + "/TOVIRAIM/8001/commonword.conf",
                                      R"([{"id": "f1", "isdir": "1", "title": "我的", "content": "", "hotkey": "",
                                          "pid": "", "children": [{"id": "p1", "isdir": "0", "title": "问好",
                                          "content": "您好！", "hotkey": "", "pid": "f1"}]}])"));
    ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat"}), program, hand));
    RunningClient& client = running.Client();
    if (secondClient) {
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return client.Errors().contains("hands probe: window open"); }, 90000))
            << client.Errors().constData();
        ASSERT_NO_FATAL_FAILURE(SecondClientIsRefused(program, running.DataPath(), displayName));
    }
    const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("hands probe: done"); }, 90000);
    const QString told = QString::fromUtf8(client.Errors());
    ASSERT_TRUE(done) << told.toStdString();

    // In the order of the imports: taken, then the two refusals with the window's messages.
    const QString noWorkbook = QStringLiteral("hands probe: message 文件不是Excel 97-2003工作簿(.xls)或已损坏，没有导入！");
    const QString brokenNote =
        told.contains(noWorkbook)
            ? noWorkbook
            : QStringLiteral("hands probe: message 表格读取程序没能读完这个文件（程序出错或超时），没有导入！");
    const QStringList steps = {
        QStringLiteral("hands probe: window open"),
        QStringLiteral("hands probe: imported yes"),
        // FreeXL refuses the workbook, or (with the sanitizers) the helper ends on its overrun.
        brokenNote,
        QStringLiteral("hands probe: imported no"),
        QStringLiteral("hands probe: message 常用语超过32层目录或200000条，没有导入！"),
        QStringLiteral("hands probe: imported no"),
        QStringLiteral("hands probe: message 保存常用语成功！"),
        // Not written: no success, and the window keeps its phrases.
        QStringLiteral("hands probe: saving blocked"),
        QStringLiteral("hands probe: message 保存常用语失败！"),
        QStringLiteral("hands probe: rows 5"), // the good workbook's four top-level rows and the agent's folder
    };
    int at = 0;
    for (const QString& step : steps) {
        at = told.indexOf(step, at);
        ASSERT_GE(at, 0) << step.toStdString() << "\n" << told.toStdString();
    }
    EXPECT_EQ(told.count(QStringLiteral("保存常用语成功！")), 1) << told.toStdString();
    // One "保存" writes the phrase file at most once: the window's write,
    // then the library's save of the same phrases, which finds them written.
    // The import wrote them already, so the window's write finds them too,
    // unless it came while the import's write still waited.
    const int savedAt = told.indexOf(QStringLiteral("hands probe: saving ok"));
    const int blockedAt = told.indexOf(QStringLiteral("hands probe: saving blocked"));
    const QString saving = told.mid(savedAt, blockedAt - savedAt);
    EXPECT_TRUE(saving.contains(QStringLiteral("hands probe: phrase file writes 0\n"))
                || saving.contains(QStringLiteral("hands probe: phrase file writes 1\n")))
        << told.toStdString();
    EXPECT_EQ(client.Process().state(), QProcess::Running);
    const QByteArray maps = TestSupport::ReadAll(QStringLiteral("/proc/%1/maps").arg(client.Process().processId()));
    ASSERT_TRUE(maps.contains("libQt5Core"));
    EXPECT_FALSE(maps.contains("libfreexl"));

    TestDisplay display(displayName);
    ASSERT_NE(display.Get(), nullptr);
    const unsigned long window = WaitForShownWindow(display.Get(), QByteArray("常用语设置"), 10000);
    const QImage picture = window ? PaintedWindowPicture(display.Get(), window, 2, 20, 15000) : QImage();
    display.Close();
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(SampledColours(picture), 20);
    EXPECT_TRUE(KeepShot(picture, shot));
}

TEST(PhrasesProgram, TheStandardWindowsPhraseImportTakesAGoodWorkbookAndRefusesHostileOnes)
{
    ImportThreeWorkbooks(TestSupport::BinDir() + "/" + kPhrasesHands, QStringLiteral("phrase-import-standard.png"), true);
}

TEST(PhrasesProgram, TheMerchantsWindowsPhraseImportTakesAGoodWorkbookAndRefusesHostileOnes)
{
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kPhrasesHands, QStringLiteral("ToviraExcelReader")});
    ASSERT_TRUE(program.IsValid());
    ImportThreeWorkbooks(program.Program(kPhrasesHands), QStringLiteral("phrase-import-merchants.png"));
}

// The client ended by SIGTERM in the middle of an import takes its workbook
// helper with it, rather than leaving it to run to its own time limit. The
// helper is the real one, held opening a workbook that is a pipe nobody writes.
TEST(PhrasesProgram, AWorkbookHelperEndsWithTheClient)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    Edition4ProgramDir program({QStringLiteral("ToviraClient_EP"), kPhrasesHands});
    ASSERT_TRUE(program.IsValid());
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("held.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(book).constData(), 0600), 0);

    QProcessEnvironment hand;
    hand.insert("TV_PROBE_HAND", "phrases");
    hand.insert("TV_PROBE_IMPORT", QStringLiteral("swt:%1").arg(book));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, AgentScenario({"AcceptChat"}), program.Program(kPhrasesHands), hand));
    RunningClient& client = running.Client();
    const qint64 clientPid = client.Process().processId();
    // The helper: the client's child of that name.
    const auto helperOf = [clientPid]() -> qint64 {
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            const QByteArray stat = TestSupport::ReadAll(QStringLiteral("/proc/%1/stat").arg(entry));
            const int close = stat.lastIndexOf(')');
            if (close < 0 || !stat.contains("(ToviraExcelRead"))
                continue;
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (fields.size() > 1 && fields.at(1).toLongLong() == clientPid)
                return entry.toLongLong();
        }
        return 0;
    };
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return helperOf() > 0; }, 90000)) << client.Errors().constData();
    const qint64 helperPid = helperOf();
    const auto helperRuns = [helperPid] {
        const QByteArray stat = TestSupport::ReadAll(QStringLiteral("/proc/%1/stat").arg(helperPid));
        const int close = stat.lastIndexOf(')');
        return close > 0 && close + 2 < stat.size() && stat.at(close + 2) != 'Z' && stat.at(close + 2) != 'X';
    };
    ASSERT_TRUE(helperRuns());

    ASSERT_EQ(::kill(pid_t(clientPid), SIGTERM), 0);
    EXPECT_TRUE(client.Process().waitForFinished(TvTestTime::Scaled(30000)));
    EXPECT_TRUE(TvTestTime::WaitFor([&] { return !helperRuns(); }, 10000)) << "the helper outlived the client";
    if (helperRuns())
        ::kill(pid_t(helperPid), SIGKILL);
}

} // namespace
#endif
