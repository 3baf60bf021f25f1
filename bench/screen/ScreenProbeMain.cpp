// tv_screen_probe: see README.md beside this file.
#include "ChurnScenario.h"
#include "ClientLaunch.h"
#include "ScreenGrab.h"
#include "ScreenJudge.h"
#include "ViewLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <iostream>

#include <csignal>

namespace {

// Takes whatever word follows the option, so a flag in last place gives the fallback, while a flag
// followed by another option gets that option's text as its value.
QString Arg(const QStringList& args, const QString& name, const QString& fallback)
{
    const int at = args.indexOf(QStringLiteral("--") + name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
}

// Shots of the whole screen every second, and presses at the points given
// ("x,y" after --press), for finding one's way in the windows.
int Shots(const QStringList& args, ScreenGrab& screen, const QElapsedTimer& clock, ClientLaunch& client)
{
    const QString folder = Arg(args, QStringLiteral("shots"), QStringLiteral("."));
    QDir().mkpath(folder);
    const QStringList presses = Arg(args, QStringLiteral("press"), QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const int seconds = Arg(args, QStringLiteral("seconds"), QStringLiteral("12")).toInt();
    int shot = 0;
    int pressed = 0;
    // The clock was started in main before the client was launched, so the seconds asked for
    // include the client's own start.
    while (clock.elapsed() < seconds * 1000) {
        QThread::msleep(1000);
        // The application's event loop does not run in this mode, so pending events are handled
        // here, once a turn.
        QCoreApplication::processEvents();
        for (const auto& line : client.TakeLines())
            std::cerr << line.first << " " << line.second.toStdString() << "\n";
        screen.Grab(QRect(QPoint(0, 0), screen.ScreenSize())).save(QStringLiteral("%1/shot%2.png").arg(folder).arg(shot++, 2, 10, QLatin1Char('0')));
        // One press a turn, after the turn's picture is saved: its effect shows from the next
        // picture on. The first six seconds pass without presses.
        if (clock.elapsed() > 6000 && pressed < presses.size()) {
            const QStringList xy = presses.at(pressed++).split(QLatin1Char(','));
            screen.MoveTo(QPoint(xy.value(0).toInt(), xy.value(1).toInt()));
            // A third number names the button: "700,300,3" presses button 3 at 700,300, and
            // "700,300" presses button 1.
            screen.Press(xy.value(2, QStringLiteral("1")).toInt());
        }
    }
    for (const QRect& window : screen.TopWindows())
        std::cerr << "window " << window.x() << "," << window.y() << " " << window.width() << "x" << window.height() << "\n";
    return 0;
}

// A run stopped by hand still reports and ends its X server and client.
void Stop(int)
{
    // A signal can interrupt the program anywhere, so the handler only sets an atomic flag; the
    // judge ends the run at its next tick.
    ScreenJudge::g_stop.storeRelease(1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString display = Arg(args, QStringLiteral("display"), QStringLiteral(":66"));
    const QString viewName = Arg(args, QStringLiteral("view"), QString());
    // An unknown name gives a layout with an empty name, which ends the run below unless only
    // shots are wanted.
    const ViewLayout view = ViewLayout::Named(viewName);
    const bool shots = args.contains(QStringLiteral("--shots"));
    if (view.name.isEmpty() && !shots) {
        std::cerr << "screen probe: no view \"" << viewName.toStdString() << "\"; the views:";
        for (const ViewLayout& one : ViewLayout::All())
            std::cerr << " " << one.name.toStdString();
        std::cerr << std::endl;
        return 2;
    }
    const bool edition4 = shots ? Arg(args, QStringLiteral("style"), QStringLiteral("standard")) == QLatin1String("edition4")
                                : view.edition4;
    ChurnSettings churn;
    churn.seed = Arg(args, QStringLiteral("seed"), QStringLiteral("1")).toUInt();
    churn.paceMs = Arg(args, QStringLiteral("pace"), QStringLiteral("2000")).toInt();
    churn.churn = shots ? Arg(args, QStringLiteral("churn"), QStringLiteral("chats")) : view.churn;
    // One clock serves the client and the judge, so their times can be compared directly.
    QElapsedTimer clock;
    clock.start();
    ClientLaunch client(qEnvironmentVariable("TV_BIN_DIR", QStringLiteral(TV_SCREEN_BIN_DIR)), display, edition4, &clock);
    const bool why = args.contains(QStringLiteral("--why"));
    if (why)
        client.TellPresses();
    // Exit code 2 means that no run took place: an unknown view, a client that did not start or a
    // display that did not open.
    if (!client.Start(ChurnScenario::Make(churn)))
        return 2;
    ScreenGrab screen(display);
    if (!screen.IsOpen())
        return 2;
    if (args.contains(QStringLiteral("--shots")))
        return Shots(args, screen, clock, client);
    JudgeSettings settings;
    // The judge gets the scenario's own seed and pace, so one pair of options sets both.
    settings.seed = churn.seed;
    settings.paceMs = churn.paceMs;
    settings.presses = Arg(args, QStringLiteral("presses"), QStringLiteral("300")).toInt();
    settings.hand = Arg(args, QStringLiteral("hand"), QStringLiteral("rest"));
    settings.shots = Arg(args, QStringLiteral("failures"), QString());
    settings.why = why;
    if (!settings.shots.isEmpty())
        QDir().mkpath(settings.shots);
    // Set only for a judged run; in shots mode, which has returned by now, both signals keep their
    // default action.
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    ScreenJudge judge(&screen, &client, view, settings, &clock);
    judge.Start();
    return app.exec();
}
