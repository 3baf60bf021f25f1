// The tray balloons' log: a run of balloons writes its first line at once and
// the rest a line a text, with their count, not a line each.
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UIBalloonLog.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QStringList* g_lines = nullptr;

void Capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_lines && message.startsWith(QLatin1String("tray balloon:")))
        g_lines->append(message);
}

struct CapturedLog
{
    CapturedLog()
    {
        g_lines = &lines;
        previous = qInstallMessageHandler(Capture);
    }
    ~CapturedLog()
    {
        qInstallMessageHandler(previous);
        g_lines = nullptr;
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

} // namespace

TEST(ClientBalloonLog, ARunOfBalloonsWritesItsFirstAndThenOneLine)
{
    CapturedLog log;
    // Long enough that the run below is one run, however slow the machine.
    UIBalloonLog balloons(nullptr, 60000);
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新创建一个会话！"));
    for (int i = 0; i < 99; ++i)
        balloons.Note(QStringLiteral("提示"), QStringLiteral("收到一个消息！"));
    ASSERT_EQ(log.lines, QStringList{QStringLiteral("tray balloon: 提示 新创建一个会话！")});
    EXPECT_EQ(balloons.Unwritten(), 99);
}

TEST(ClientBalloonLog, TheRestOfARunIsWrittenALineATextWhenItsPauseEnds)
{
    CapturedLog log;
    UIBalloonLog balloons(nullptr, 0);
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新创建一个会话！"));
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新到一个访客！"));
    balloons.Note(QStringLiteral("提示"), QStringLiteral("收到一个消息！"));
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新创建一个会话！"));
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新到一个访客！"));
    balloons.Note(QStringLiteral("提示"), QStringLiteral("新到一个访客！"));
    EXPECT_EQ(balloons.Unwritten(), 5);
    TV_TRY_ASSERT_EQ(log.lines.size(), 4, 5000);
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("tray balloon: 提示 新创建一个会话！"),
                                      QStringLiteral("tray balloon: 提示 新到一个访客！ (3 times)"),
                                      QStringLiteral("tray balloon: 提示 收到一个消息！"),
                                      QStringLiteral("tray balloon: 提示 新创建一个会话！")}));
    EXPECT_EQ(balloons.Unwritten(), 0);
}
