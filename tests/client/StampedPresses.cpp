/*
 * Sends mouse events with chosen time stamps and reads the press guard's log to learn how it turns
 * those stamps into program time. A message handler collects the guard's lines in the live
 * object's list, Learn corrects m_offset from one of them, and Click then uses that offset to
 * stamp a press for a wanted moment.
 */
#include "StampedPresses.h"

#include "TvTestClock.h"
#include "UIPressGuard.h"
#include "X11Native.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {
// The guard's verdicts as it logs them: the program's time it gave a press.
QStringList* g_verdicts = nullptr;
QtMessageHandler g_previous = nullptr;

void KeepVerdicts(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_verdicts && context.category && QLatin1String(context.category) == QLatin1String("client.ui.press"))
        g_verdicts->append(message);
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

StampedPresses::StampedPresses()
{
    g_verdicts = &m_verdicts;
    g_previous = qInstallMessageHandler(KeepVerdicts);
    QLoggingCategory::setFilterRules(QStringLiteral("client.ui.press.info=true"));
    // The server's time and the program's are matched as the guard comes.
    const quint32 server = X11Native::ServerTime();
    UIPressGuard::Install();
    // A first estimate: with the server at 5000 and the program at 105000 the offset is 100000,
    // and StampAt(105000) gives 5000.
    m_offset = TvTestClock::NowMs() - qint64(server);
}

StampedPresses::~StampedPresses()
{
    qInstallMessageHandler(g_previous);
    g_verdicts = nullptr;
}

// The stamp lies 2500 ms back so that a mapped time differs from the present. With offset 100000
// and now 200000 it is 97500; if the guard logs pressed=197600, the offset becomes 100100. Without
// a usable line the old offset stays and the result is false.
bool StampedPresses::Learn(const QPoint& aside)
{
    const int stamp = int(TvTestClock::NowMs() - 2500 - m_offset);
    m_verdicts.clear();
    Send(aside, Qt::LeftButton, QEvent::MouseButtonPress, stamp);
    Send(aside, Qt::NoButton, QEvent::MouseButtonRelease, stamp + 1);
    static const QRegularExpression pressed(QStringLiteral("pressed=(-?\\d+) now=(-?\\d+)"));
    for (const QString& verdict : qAsConst(m_verdicts)) {
        const QRegularExpressionMatch match = pressed.match(verdict);
        // A stamp taken for now tells nothing of the mapping.
        if (match.hasMatch() && match.captured(1) != match.captured(2)) {
            m_offset = match.captured(1).toLongLong() - stamp;
            return true;
        }
    }
    return false;
}

void StampedPresses::Click(const QPoint& at, qint64 when)
{
    Send(at, Qt::LeftButton, QEvent::MouseButtonPress, StampAt(when));
    Send(at, Qt::NoButton, QEvent::MouseButtonRelease, StampAt(when + 60));
}

void StampedPresses::Send(const QPoint& spot, Qt::MouseButtons buttons, QEvent::Type type, int stamp)
{
    QWindow* window = m_window->windowHandle();
    // The buttons argument is the state after the event, hence NoButton for a release, while the
    // button that changed is the left one both times.
    qt_handleMouseEvent(window, spot, window->mapToGlobal(spot), buttons, Qt::LeftButton, type, Qt::NoModifier, stamp);
}
