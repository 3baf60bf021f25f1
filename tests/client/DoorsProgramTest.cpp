// Every door of the agent's windows (DoorTable.h) in the real client on the
// demo scenario, once per window style on the test X display: a hand inside
// the client (tv_client_doors_probe) walks the table and tells what each door
// did; a door that does nothing fails here, named. The display has no window
// manager: a window a door opens must stand whole on its screen, away from
// the corner the main window takes, and take the keys where it has a box to
// type in; a dialog must leave by Escape. The pictures of what the
// doors opened stay in "shots/doors-<style>" beside the test program.
#include "ClientProgramSupport.h"
#include "DoorTable.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

namespace {

using namespace ClientProgram;

const QString kDoorsProbe = QStringLiteral("tv_client_doors_probe");

struct StyleCase
{
    const char* name;
    Doors::Style style;
};

void PrintTo(const StyleCase& style, std::ostream* os)
{
    *os << style.name;
}

class DoorsProgram : public ::testing::TestWithParam<StyleCase>
{
};

TEST_P(DoorsProgram, EveryDoorDoesItsPart)
{
    const QByteArray display = qgetenv("TV_XVFB_DISPLAY");
    if (display.isEmpty())
        GTEST_SKIP() << "needs the test X display (TV_XVFB_DISPLAY)";
    const StyleCase style = GetParam();
    std::unique_ptr<Edition4ProgramDir> edition4;
    const QString program = ProgramOfStyle(kDoorsProbe, style.style == Doors::Style::Merchants, &edition4);
    ASSERT_FALSE(program.isEmpty());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TV_DOORS_SHOTS"),
                 TestSupport::BinDir() + QStringLiteral("/../tests/shots/doors-") + QLatin1String(style.name));
    ClientOnDisplay running;
    ASSERT_TRUE(running.Start(display, DemoScenario(), program, extra));
    RunningClient& client = running.Client();
    const bool walked = TvTestTime::WaitFor(
        [&] {
            return client.Errors().contains("doors probe: done") || client.Process().state() == QProcess::NotRunning;
        },
        240000);
    ASSERT_TRUE(walked && client.Errors().contains("doors probe: done")) << client.Errors().constData();

    for (const Doors::Door& door : Doors::Table()) {
        if (door.style != style.style)
            continue;
        const QString name = Doors::Text(door.name);
        const QString told = LastTold(client.Errors(), QStringLiteral("doors probe: door %1: ").arg(name));
        EXPECT_EQ(Printable(told), "ok")
            << "door " << name.toStdString() << " (" << door.where << "): "
            << (told.isEmpty() ? std::string("not walked") : told.toStdString());
    }
    EXPECT_FALSE(client.Errors().contains(": left open")) << client.Errors().constData();
    // Every dialog a door opened left by Escape.
    EXPECT_FALSE(client.Errors().contains("Escape left")) << client.Errors().constData();
}

INSTANTIATE_TEST_SUITE_P(Styles, DoorsProgram,
                         ::testing::Values(StyleCase{"standard", Doors::Style::Standard},
                                           StyleCase{"merchants", Doors::Style::Merchants}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

} // namespace
