// What comes up in the corners of the agent's screen, in the real client of
// each window style on the test X display without a window manager: a hand
// inside the client (tv_client_corners_probe) captures the screen again and
// again (the overlay is on top of every window and has the keys each time,
// and Escape through the X server leaves it), on a chat that ends meanwhile
// and on one another chat takes the place of (refused with the tip), and at
// seeded random moments while chats come, end and the selection changes
// (every picture goes to the chat on show when its capture began, or to
// none); the service's notices and the queue tip come with their title and a
// close control, whole on the screen, and stay above the main window that
// comes back from the tray; a press at seeded moments while notices come over
// one another and go acts only on what stood at its spot; the completing
// boxes open a list as tall as its entries.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#ifdef TV_TEST_HAVE_X11

namespace {

using namespace ClientProgram;

const QString kCornersProbe = QStringLiteral("tv_client_corners_probe");
constexpr int kChats = 120;

// The demo with chats the hand opens and ends as it needs them.
QByteArray CornersScenario()
{
    QJsonObject scenario = QJsonDocument::fromJson(DemoScenario()).object();
    QJsonArray events = scenario.value(QStringLiteral("events")).toArray();
    for (int i = 1; i <= kChats; ++i) {
        const QString chat = QStringLiteral("cx%1").arg(i);
        const QString vid = QStringLiteral("vx%1").arg(i);
        events.append(QJsonObject{{"name", QStringLiteral("x%1-opens").arg(i)},
                                  {"type", "chatOpen"},
                                  {"data", QJsonObject{{"chatId", chat}, {"vid", vid}, {"staticId", "st" + vid},
                                                       {"customerId", "8001"}, {"customerName", "林晓"},
                                                       {"siteId", "s1"}, {"chat_type", "pc"}}}});
        events.append(QJsonObject{{"name", QStringLiteral("x%1-ends").arg(i)},
                                  {"type", "chatClose"},
                                  {"data", QJsonObject{{"chatId", chat}, {"vid", vid}, {"closeType", "close"}}}});
    }
    scenario.insert(QStringLiteral("events"), events);
    return SpedUp(scenario, 1);
}

struct CornersStyle
{
    const char* name;
    bool edition4;
};

void PrintTo(const CornersStyle& style, std::ostream* os)
{
    *os << style.name;
}

class CornersProgram : public ::testing::TestWithParam<CornersStyle>
{
};

TEST_P(CornersProgram, CaptureNoticesAndSuggestionsStayInTheAgentsHand)
{
    const QByteArray displayName = qgetenv("TV_XVFB_DISPLAY");
    if (displayName.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const CornersStyle style = GetParam();
    std::unique_ptr<Edition4ProgramDir> edition4;
    QString program = TestSupport::BinDir() + QLatin1Char('/') + kCornersProbe;
    if (style.edition4) {
        edition4 = std::make_unique<Edition4ProgramDir>(QStringList{QStringLiteral("ToviraClient_EP"), kCornersProbe});
        ASSERT_TRUE(edition4->IsValid());
        program = edition4->Program(kCornersProbe);
    }
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TV_CORNERS_CAPTURES"), QStringLiteral("30"));
    if (qEnvironmentVariableIsSet("TV_CORNERS_SEED"))
        extra.insert(QStringLiteral("TV_CORNERS_SEED"), qEnvironmentVariable("TV_CORNERS_SEED"));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(displayName, CornersScenario(), program, extra));
    RunningClient& client = running.Client();
    const bool done = TvTestTime::WaitFor(
        [&] {
            return client.Errors().contains("corners probe: done") || client.Process().state() == QProcess::NotRunning;
        },
        300000);
    const QString errors = QString::fromUtf8(client.Errors());
    auto result = [&](const QString& part) {
        const QString prefix = QStringLiteral("corners probe: %1 ").arg(part);
        QString last = QStringLiteral("not tried");
        for (const QString& line : errors.split(QLatin1Char('\n'))) {
            if (line.startsWith(prefix))
                last = line.mid(prefix.size());
        }
        return last;
    };
    auto told = [&](const QString& line) { return errors.contains(QStringLiteral("corners probe: ") + line); };
    QStringList parts = {"capture", "ended", "switch", "property", "notices", "notice presses", "suggest"};
    if (!style.edition4)
        parts << QStringLiteral("hotkey");
    for (const QString& part : parts)
        EXPECT_EQ(Printable(result(part)), "ok") << "part " << part.toStdString();
    ASSERT_TRUE(done) << errors.toStdString();

    // Each capture comes up on top with the keys, and Escape leaves it.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(told(QStringLiteral("capture %1: on top yes, has the keys yes, covers the screen yes\n").arg(i)))
            << errors.toStdString();
    }
    const QString tip = style.edition4 ? QStringLiteral("当前对话不能发送消息") : QStringLiteral("当前对话不能发送消息!");
    EXPECT_TRUE(told(QStringLiteral("ended: tip '%1', uploads 0\n").arg(tip))) << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("after the refusal: on top yes, has the keys yes, covers the screen yes\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("switch: tip '%1', sent to []\n").arg(tip))) << errors.toStdString();
    if (!style.edition4) {
        EXPECT_TRUE(told(QStringLiteral("hot key 2: on top yes, has the keys yes, covers the screen yes\n")))
            << errors.toStdString();
    }
    // Some captures went out: the property was not kept by refusing them all.
    const QString property = LastTold(client.Errors(), QStringLiteral("corners probe: property: "));
    EXPECT_TRUE(property.contains(QLatin1String("wrong 0"))) << property.toStdString();
    EXPECT_FALSE(property.contains(QLatin1String("sent 0,"))) << property.toStdString();

    // The notices: their title and a close control, whole on the screen.
    EXPECT_TRUE(told(QStringLiteral("notice pop: title '服务通知', close yes, whole on screen yes\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("notice phone: title '提示', close yes, whole on screen yes\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("notice queue: title '提示', close yes, whole on screen yes\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("notices above the main window: pop yes, phone yes, queue yes, message yes\n")))
        << errors.toStdString();
    EXPECT_TRUE(told(QStringLiteral("pop notice closed by its control: yes\n"))) << errors.toStdString();
    // Presses while notices come and go at the corner: none acts on what has
    // just come or been uncovered there, and some act.
    const QString presses = LastTold(client.Errors(), QStringLiteral("corners probe: notice presses: "));
    EXPECT_TRUE(presses.contains(QLatin1String("wrong 0"))) << presses.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Styles, CornersProgram,
                         ::testing::Values(CornersStyle{"standard", false}, CornersStyle{"merchants", true}),
                         [](const ::testing::TestParamInfo<CornersStyle>& info) { return std::string(info.param.name); });

} // namespace
#endif
