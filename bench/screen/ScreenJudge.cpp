#include "ScreenJudge.h"

#include "ChurnScenario.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <iostream>

QAtomicInt ScreenJudge::g_stop;

namespace {

constexpr int kTickMs = 10;
constexpr int kStoodMs = 400;
constexpr int kSpanMs = 2500;
constexpr int kObserveMs = 1200;
constexpr int kQuietWaitMs = 5000;
constexpr int kLoginWaitMs = 3000;
constexpr int kWayStepMs = 1500;
constexpr int kInSightMs = 1500;
// A press the pressed row's spot changed right after, as it came: the
// program had changed its rows as the hand pressed, not yet drawn.
constexpr int kRaceMs = 60;
// How long a row out of sight is still known by its ink.
constexpr int kForgetMs = 60000;
// How long after the page changed the list may still show the old selection.
constexpr int kSelectionLagMs = 100;

bool NearColour(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b)) <= 30;
}

// The pressed row drawn again on the selection's colour, where it stood: its
// text's edges fall otherwise on that background, by more than SameInk
// allows, but far less than a row of another name differs.
bool SelectedAlike(const InkLine& pressed, const InkLine& selected)
{
    if (qAbs(pressed.top - selected.top) > 2 || qAbs(pressed.bottom - selected.bottom) > 2)
        return false;
    const int words = qMin(pressed.bits.size(), selected.bits.size());
    int differ = 0;
    for (int i = 0; i < words; ++i)
        differ += __builtin_popcountll(pressed.bits.at(i) ^ selected.bits.at(i));
    return differ <= qMax(pressed.inkCount, selected.inkCount) / 6;
}

} // namespace

ScreenJudge::ScreenJudge(ScreenGrab* screen, ClientLaunch* client, const ViewLayout& view,
                         const JudgeSettings& settings, const QElapsedTimer* clock)
    : m_screen(screen)
    , m_client(client)
    , m_view(view)
    , m_settings(settings)
    , m_clock(clock)
    , m_random(settings.seed ^ 0x5eed)
{
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

void ScreenJudge::Start()
{
    Tell(QStringLiteral("view=%1 hand=%2 pace=%3 seed=%4")
             .arg(m_view.name, m_settings.hand)
             .arg(m_settings.paceMs)
             .arg(m_settings.seed));
    m_screen->MoveTo(QPoint(1590, 890));
    m_timer.start(kTickMs);
}

void ScreenJudge::Tell(const QString& line) const
{
    std::cout << "screen probe: " << line.toStdString() << std::endl;
}

void ScreenJudge::Tick()
{
    if (g_stop.loadAcquire() && m_phase != Phase::Done) {
        Tell(QStringLiteral("stopped"));
        Finish();
        return;
    }
    ReadLog();
    if (!m_client->Running()) {
        Tell(QStringLiteral("the client ended"));
        Finish();
        return;
    }
    switch (m_phase) {
    case Phase::Login:
        if (FindWindow()) {
            m_phase = Phase::Way;
            m_phaseAt = Now();
        }
        return;
    case Phase::Way:
        if (Now() - m_phaseAt < kWayStepMs)
            return;
        m_phaseAt = Now();
        if (m_wayStep < m_view.way.size()) {
            m_screen->MoveTo(m_window.topLeft() + m_view.way.at(m_wayStep++));
            m_screen->Press(1);
            return;
        }
        m_screen->MoveTo(QPoint(1590, 890));
        m_baseWindows = m_screen->TopWindows().size();
        Read();
        m_phase = Phase::Aim;
        return;
    case Phase::Aim:
        Read();
        Aim();
        return;
    case Phase::Wait:
        Read();
        Wait();
        return;
    case Phase::Observe:
        Read();
        Observe();
        return;
    case Phase::Done:
        return;
    }
}

// The main window: the largest one shown, once it has stood a while.
bool ScreenJudge::FindWindow()
{
    const QList<QRect> windows = m_screen->TopWindows();
    const QRect largest = windows.value(0);
    if (largest.width() < 900 || largest.height() < 500) {
        m_phaseAt = Now();
        return false;
    }
    if (largest != m_window) {
        m_window = largest;
        m_phaseAt = Now();
        return false;
    }
    return Now() - m_phaseAt >= kLoginWaitMs;
}

void ScreenJudge::ReadLog()
{
    static const QRegularExpression arrival(QStringLiteral("event (?:c(\\d+)-opens \\(chatOpen\\)|arrive-(\\d+) \\(visitorArrive\\))"));
    static const QRegularExpression invitation(QStringLiteral("command DoExecConversationCmd\\((.*)\\)"));
    for (const auto& line : m_client->TakeLines()) {
        if (m_settings.why && line.second.startsWith(QLatin1String("client.ui.press: "))) {
            m_guardLines << qMakePair(line.first, line.second.mid(17));
            while (!m_guardLines.isEmpty() && m_guardLines.first().first < line.first - 5000)
                m_guardLines.removeFirst();
            continue;
        }
        const QRegularExpressionMatch isArrival = arrival.match(line.second);
        if (isArrival.hasMatch() && m_phase != Phase::Login && m_phase != Phase::Way) {
            const bool chat = !isArrival.captured(1).isEmpty();
            if (chat == (m_view.churn != QLatin1String("visitors"))) {
                m_arrivals << line.first;
                m_arrivalIds << ChurnScenario::VisitorId(chat ? QStringLiteral("v") : QStringLiteral("w"),
                                                         (chat ? isArrival.captured(1) : isArrival.captured(2)).toInt());
            }
        }
        // A visitor who left (a chat that ended) before his row showed is not
        // waited for.
        static const QRegularExpression leaving(
            QStringLiteral("event (?:leave-(\\d+) \\(visitorLeave\\)|c(\\d+)-ends \\(chatClose\\))"));
        const QRegularExpressionMatch isLeaving = leaving.match(line.second);
        const bool visitorLeft = isLeaving.hasMatch() && !isLeaving.captured(1).isEmpty();
        if (isLeaving.hasMatch() && visitorLeft == (m_view.churn == QLatin1String("visitors"))) {
            const int pending = m_arrivalIds.indexOf(
                visitorLeft ? ChurnScenario::VisitorId(QStringLiteral("w"), isLeaving.captured(1).toInt())
                            : ChurnScenario::VisitorId(QStringLiteral("v"), isLeaving.captured(2).toInt()));
            if (pending >= 0) {
                m_arrivalIds.removeAt(pending);
                m_arrivals.removeAt(pending);
            }
        }
        const QRegularExpressionMatch isInvitation = invitation.match(line.second);
        if (isInvitation.hasMatch())
            m_invitations << isInvitation.captured(1);
    }
}

// One look at the list: its lines, since when each stands where it is, and
// which are new.
void ScreenJudge::Read()
{
    const qint64 now = Now();
    m_previousPicture = m_picture;
    m_picture = m_screen->Grab(ListOnScreen());
    m_previousLines = m_lines;
    const QList<InkLine>& previous = m_previousLines;
    m_lines = RowInk::Lines(m_picture, m_view.nameLeft, m_view.nameRight);
    m_newLineNow = false;
    m_topCameNow = false;
    const int pendingBefore = m_arrivals.size();
    int newLines = 0;
    QString lastNewId;
    InkLine lastNew;
    QVector<qint64> seen(m_lines.size());
    QVector<qint64> after(m_lines.size());
    for (int i = 0; i < m_lines.size(); ++i) {
        const InkLine& line = m_lines.at(i);
        int match = -1;
        for (int j = 0; j < previous.size() && match < 0; ++j) {
            if (previous.at(j).top == line.top && previous.at(j).SameInk(line))
                match = j;
        }
        const int known = SeenIndex(line, now);
        if (match >= 0 && match < m_since.size()) {
            seen[i] = m_since.at(match);
            after[i] = m_sinceAfter.at(match);
            continue;
        }
        seen[i] = now;
        after[i] = m_lastRead;
        m_lastChange = now;
        m_topCameNow = m_topCameNow || i == 0;
        if (known < 0) {
            m_seen << line;
            m_seenAt << now;
            m_newLineTop = m_newLineNow ? qMin(m_newLineTop, line.top) : line.top;
            m_newLineNow = true;
            ++newLines;
            lastNew = line;
            if (!m_arrivals.isEmpty()) {
                lastNewId = m_arrivalIds.takeFirst();
                const qint64 outOfSight = now - m_arrivals.takeFirst();
                m_longestOutOfSight = qMax(m_longestOutOfSight, outOfSight);
                ++m_arrivalsSeen;
                if (outOfSight > kInSightMs) {
                    ++m_late;
                    Tell(QStringLiteral("late row at y=%1 shown %2 ms after its arrival").arg(line.top).arg(outOfSight));
                    Shot(QStringLiteral("late%1").arg(m_arrivalsSeen));
                }
            }
        }
    }
    if (previous.size() != m_lines.size())
        m_lastChange = now;
    // One visitor came and one new row showed: that row is his.
    if (newLines == 1 && pendingBefore == 1 && !lastNewId.isEmpty())
        m_known << qMakePair(lastNew, lastNewId);
    m_since = seen;
    m_sinceAfter = after;
    m_lastRead = now;
}

// Which line seen lately has that ink (its moment becomes now), or -1. Lines
// not seen for a while are forgotten: with hundreds of visitors come and gone,
// a new id would otherwise find an old one that draws alike.
int ScreenJudge::SeenIndex(const InkLine& line, qint64 now)
{
    while (!m_seenAt.isEmpty() && now - m_seenAt.first() > kForgetMs) {
        m_seen.removeFirst();
        m_seenAt.removeFirst();
    }
    for (int i = 0; i < m_seen.size(); ++i) {
        if (m_seen.at(i).SameInk(line)) {
            // Kept in the order of their last sight, the oldest first.
            m_seen.append(m_seen.takeAt(i));
            m_seenAt.removeAt(i);
            m_seenAt.append(now);
            return m_seen.size() - 1;
        }
    }
    return -1;
}

int ScreenJudge::LineAt(int y) const
{
    const int inList = y - ListOnScreen().top();
    for (int i = 0; i < m_lines.size(); ++i) {
        if (inList >= m_lines.at(i).top - 2 && inList <= m_lines.at(i).bottom + 2)
            return i;
    }
    return -1;
}

int ScreenJudge::SelectedLine() const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (NearColour(m_lines.at(i).background, m_view.selection))
            return i;
    }
    return -1;
}

void ScreenJudge::Aim()
{
    if (m_pressCount >= m_settings.presses) {
        Finish();
        return;
    }
    // A message or menu an earlier press opened goes first.
    if (m_screen->TopWindows().size() > m_baseWindows) {
        if (Now() - m_phaseAt > 300) {
            const QRect top = m_screen->TopWindows().value(1);
            Tell(QStringLiteral("closing a window %1x%2 at %3,%4").arg(top.width()).arg(top.height()).arg(top.x()).arg(top.y()));
            m_screen->Key("Escape");
            m_phaseAt = Now();
        }
        return;
    }
    // Rows whose names stand whole in the list, not the one already open.
    const int selected = m_view.acted == QLatin1String("select") ? SelectedLine() : -1;
    QList<int> candidates;
    for (int i = 0; i < m_lines.size(); ++i) {
        const int top = m_lines.at(i).top;
        if (i != selected && top > m_view.pitch / 3 && top < m_view.list.height() - m_view.pitch)
            candidates << i;
    }
    if (candidates.isEmpty())
        return;
    static const QStringList hands = {QStringLiteral("rest"), QStringLiteral("roam"), QStringLiteral("move")};
    m_hand = m_settings.hand == QLatin1String("mix") ? hands.at(int(m_random.bounded(3))) : m_settings.hand;
    const InkLine& line = m_lines.at(candidates.at(int(m_random.bounded(candidates.size()))));
    m_aim = ListOnScreen().topLeft() + QPoint(m_view.pressX, line.Center());
    const quint32 kind = m_random.bounded(10);
    m_button = m_view.rightPresses && kind >= 8 ? 3 : 1;
    m_twice = m_view.doublePresses && kind >= 6 && kind < 8;
    if (m_hand == QLatin1String("roam")) {
        // Elsewhere in the list until just before the press.
        const InkLine& other = m_lines.at(int(m_random.bounded(m_lines.size())));
        m_screen->MoveTo(ListOnScreen().topLeft() + QPoint(m_view.pressX, other.Center()));
    } else {
        m_screen->MoveTo(m_aim);
    }
    m_restInk = InkLine();
    m_restSince = Now();
    m_pressDue = -1;
    m_changeWaited = Now();
    m_nextJiggle = Now() + 50;
    m_phase = Phase::Wait;
}

void ScreenJudge::Wait()
{
    const qint64 now = Now();
    if (m_hand == QLatin1String("move") && now >= m_nextJiggle) {
        m_nextJiggle = now + 50;
        const int step = 1 + int(m_random.bounded(3));
        m_jiggle = m_jiggle > 0 ? -step : step;
        m_screen->MoveTo(m_aim + QPoint(m_jiggle, 0));
    }
    if (m_hand != QLatin1String("roam"))
        WatchRestingRow();
    if (m_pressDue < 0) {
        // A seeded moment after the next change the screen shows.
        if (m_lastChange > m_changeWaited + 50 || now - m_changeWaited > kQuietWaitMs)
            m_pressDue = qMax(m_lastChange, m_changeWaited) + qint64(m_random.bounded(kSpanMs + 1));
        return;
    }
    if (m_hand == QLatin1String("roam") && m_screen->Pointer() != m_aim && now >= m_pressDue - 300)
        m_screen->MoveTo(m_aim);
    if (now >= m_pressDue)
        PressNow();
}

void ScreenJudge::WatchRestingRow()
{
    const int at = LineAt(m_screen->Pointer().y());
    if (!m_restInk.IsValid()) {
        if (at >= 0 && Now() - m_restSince > 200) {
            m_restInk = m_lines.at(at);
        }
        return;
    }
    if (at >= 0 && m_lines.at(at).top == m_restInk.top && m_lines.at(at).SameInk(m_restInk))
        return;
    bool elsewhere = false;
    for (const InkLine& line : m_lines)
        elsewhere = elsewhere || line.SameInk(m_restInk);
    QString what;
    if (!elsewhere) {
        ++m_gone;
        what = QStringLiteral("gone");
    } else if (m_topCameNow || NewLineAbove(m_restInk.top)) {
        // A row came in at the list's top, or a new row above the hand:
        // showing it wins over keeping the rows still (the list holds a new
        // row 1.5 s at most).
        ++m_released;
        what = QStringLiteral("released");
    } else if (OthersInOrder()) {
        // The row itself went elsewhere (an ended chat's row may, 3 s after
        // its end), the others kept their order.
        ++m_own;
        what = QStringLiteral("own");
    } else {
        ++m_moved;
        what = QStringLiteral("moved");
    }
    Tell(QStringLiteral("rest %1 at=%2 ms after the hand came, row at y=%3 (list y %4)")
             .arg(what)
             .arg(Now() - m_restSince)
             .arg(m_restInk.top)
             .arg(m_screen->Pointer().y() - ListOnScreen().top()));
    Shot(QStringLiteral("rest%1-%2").arg(what).arg(m_moved + m_released + m_gone + m_own));
    m_restInk = at >= 0 ? m_lines.at(at) : InkLine();
}

// Whether a row never seen before showed above that height at this read.
bool ScreenJudge::NewLineAbove(int top) const
{
    return m_newLineNow && m_newLineTop < top;
}

// Whether the lines other than the rested one stand in the same order as at
// the read before, as far as both show them.
bool ScreenJudge::OthersInOrder() const
{
    QList<InkLine> before;
    QList<InkLine> now;
    for (const InkLine& line : m_previousLines) {
        if (!line.SameInk(m_restInk))
            before << line;
    }
    for (const InkLine& line : m_lines) {
        if (!line.SameInk(m_restInk))
            now << line;
    }
    // Rows going past the list's edges are no change of order.
    for (int i = 0; i < qMin(before.size(), now.size()); ++i) {
        if (!before.at(i).SameInk(now.at(i)))
            return false;
    }
    return true;
}

void ScreenJudge::PressNow()
{
    const qint64 now = Now();
    const int at = LineAt(m_aim.y());
    m_pressedInk = at >= 0 ? m_lines.at(at) : InkLine();
    m_pressedY = m_screen->Pointer().y() - ListOnScreen().top();
    m_stoodAtLeast = at >= 0 ? now - m_since.at(at) : 0;
    m_stoodAtMost = at >= 0 ? now - m_sinceAfter.at(at) : 0;
    const int selected = SelectedLine();
    m_selectedBefore = selected >= 0 ? m_lines.at(selected) : InkLine();
    m_windowsBefore = m_screen->TopWindows().size();
    m_invitationsBefore = m_invitations.size();
    m_pressedAt = now;
    m_spotChangedAt = -1;
    m_pageChangedAt = -1;
    m_reselected = false;
    m_pageBefore = m_view.page.isEmpty() ? QImage() : m_screen->Grab(m_view.page.translated(m_window.topLeft()));
    m_screen->Press(m_button, m_twice);
    m_phase = Phase::Observe;
}

void ScreenJudge::Observe()
{
    if (m_spotChangedAt < 0 && m_pressedInk.IsValid()) {
        const int at = LineAt(ListOnScreen().top() + m_pressedY);
        if (at < 0 || m_lines.at(at).top != m_pressedInk.top || !m_lines.at(at).SameInk(m_pressedInk))
            m_spotChangedAt = Now();
    }
    bool acted = false;
    InkLine actedLine;
    if (m_button == 3) {
        acted = m_screen->TopWindows().size() > m_windowsBefore;
    } else if (m_view.acted == QLatin1String("invite")) {
        acted = m_invitations.size() > m_invitationsBefore;
    } else {
        // Another chat opened when its heading changed; the row selected
        // tells which (a selection scrolling back into sight is no press).
        const int selected = SelectedLine();
        const bool newSelection
            = selected >= 0 && !(m_selectedBefore.IsValid() && m_lines.at(selected).SameInk(m_selectedBefore));
        const bool pageChanged = !m_pageBefore.isNull()
                                 && m_screen->Grab(m_view.page.translated(m_window.topLeft())) != m_pageBefore;
        acted = m_pageBefore.isNull() ? newSelection : pageChanged;
        // The page may be drawn a tick before the list: the row selected
        // with it shows a moment later.
        if (pageChanged && !newSelection) {
            if (m_pageChangedAt < 0)
                m_pageChangedAt = Now();
            if (Now() - m_pageChangedAt < kSelectionLagMs)
                return;
        }
        // The chat already open whose row had lost its selection (made
        // again as its chat ended): the press selects it, the page stays.
        m_reselected = !acted && newSelection && m_pressedInk.IsValid() && m_lines.at(selected).SameInk(m_pressedInk);
        if (acted && newSelection)
            actedLine = m_lines.at(selected);
        // Otherwise judged by how long the row stood only.
        m_pageOnly = acted && !newSelection;
    }
    if (!acted && Now() - m_pressedAt < kObserveMs)
        return;
    Judge(acted, actedLine);
    // A menu or a message the press opened goes.
    if (m_screen->TopWindows().size() > m_windowsBefore)
        m_screen->Key("Escape");
    m_phase = Phase::Aim;
}

void ScreenJudge::Judge(bool acted, const InkLine& actedLine)
{
    ++m_pressCount;
    QString extra;
    bool wrong = false;
    bool lost = false;
    if (acted) {
        ++m_took;
        bool otherRow = actedLine.IsValid() && m_pressedInk.IsValid() && !actedLine.SameInk(m_pressedInk)
                        && !SelectedAlike(m_pressedInk, actedLine);
        if (m_view.acted == QLatin1String("invite") && m_pressedInk.IsValid()) {
            const QString expected = KnownId(m_pressedInk);
            const QString sent = m_invitations.last();
            if (!expected.isEmpty())
                ++m_identified;
            otherRow = !expected.isEmpty() && !sent.contains(QStringLiteral("visitorId=") + expected + QLatin1Char(','));
        }
        wrong = m_stoodAtMost < kStoodMs || otherRow;
    } else {
        // A press on the chat already open shows nothing: not a lost one.
        const bool open = m_view.acted == QLatin1String("select") && m_pressedInk.IsValid()
                          && ((m_selectedBefore.IsValid() && m_selectedBefore.SameInk(m_pressedInk)) || m_reselected);
        const bool stood = m_pressedInk.IsValid() && m_stoodAtLeast >= kStoodMs && !open;
        // Told apart, not counted lost: the row it was aimed at had left the
        // spot, as the screen showed right after.
        const bool raced = stood && m_spotChangedAt >= 0 && m_spotChangedAt - m_pressedAt <= kRaceMs;
        lost = stood && !raced;
        m_raced += raced ? 1 : 0;
        if (open)
            extra += QStringLiteral(" open-already");
        if (raced)
            extra += QStringLiteral(" raced=%1").arg(m_spotChangedAt - m_pressedAt);
    }
    m_wrong += wrong ? 1 : 0;
    m_lost += lost ? 1 : 0;
    QString how = m_button == 3 ? QStringLiteral("right") : m_twice ? QStringLiteral("double") : QStringLiteral("single");
    if (m_view.acted == QLatin1String("invite") && acted)
        extra += QStringLiteral(" sent=") + m_invitations.last();
    if (m_pageOnly)
        extra += QStringLiteral(" page-only");
    m_pageOnly = false;
    if (actedLine.IsValid() || m_pressedInk.IsValid())
        extra += QStringLiteral(" at=%1 row=%2 acted=%3")
                     .arg(m_pressedY)
                     .arg(m_pressedInk.IsValid() ? m_pressedInk.top : -1)
                     .arg(actedLine.IsValid() ? actedLine.top : -1);
    if (m_settings.why)
        extra += QStringLiteral(" pressed-mono=%1 guard=[%2]").arg(Monotonic(m_pressedAt)).arg(GuardVerdict());
    Tell(QStringLiteral("press %1 %2 stood=%3..%4 took=%5 wrong=%6 lost=%7%8")
             .arg(m_pressCount)
             .arg(how + QLatin1Char(' ') + m_hand)
             .arg(m_stoodAtLeast)
             .arg(m_stoodAtMost)
             .arg(acted ? 1 : 0)
             .arg(wrong ? 1 : 0)
             .arg(lost ? 1 : 0)
             .arg(extra));
    if (wrong || lost) {
        if (m_settings.why)
            TellWhy();
        Shot(QStringLiteral("press%1").arg(m_pressCount));
        if (!m_settings.shots.isEmpty())
            m_screen->Grab(QRect(QPoint(0, 0), m_screen->ScreenSize()))
                .save(QStringLiteral("%1/press%2-screen.png").arg(m_settings.shots).arg(m_pressCount));
    }
}

QString ScreenJudge::GuardVerdict() const
{
    QStringList verdicts;
    for (const auto& line : m_guardLines) {
        if (line.first >= m_pressedAt && line.second.startsWith(QLatin1String("press ")))
            verdicts << line.second;
    }
    return verdicts.isEmpty() ? QStringLiteral("the client told of no press") : verdicts.join(QStringLiteral(" | "));
}

void ScreenJudge::TellWhy() const
{
    for (const auto& line : m_guardLines) {
        if (line.first >= m_pressedAt - 1500)
            Tell(QStringLiteral("  why %1 (probe +%2) %3").arg(Monotonic(line.first)).arg(line.first - m_pressedAt).arg(line.second));
    }
}

// Whose row that is, when the screen has told (empty when not known).
QString ScreenJudge::KnownId(const InkLine& line) const
{
    for (const auto& known : m_known) {
        if (known.first.SameInk(line))
            return known.second;
    }
    return QString();
}

// The list as it was at the read before and now, for a look by eye.
void ScreenJudge::Shot(const QString& name) const
{
    if (m_settings.shots.isEmpty())
        return;
    m_previousPicture.save(QStringLiteral("%1/%2-before.png").arg(m_settings.shots, name));
    m_picture.save(QStringLiteral("%1/%2-now.png").arg(m_settings.shots, name));
}

void ScreenJudge::Finish()
{
    m_timer.stop();
    m_phase = Phase::Done;
    qint64 stillOut = 0;
    for (qint64 arrival : m_arrivals)
        stillOut = qMax(stillOut, Now() - arrival);
    Tell(QStringLiteral("all done view=%1 hand=%2 pace=%3 seed=%4 presses=%5 took=%6 wrong=%7 lost=%8 "
                        "moved=%9 released=%10 gone=%11 own=%12 arrivals-seen=%13 longest-out-of-sight=%14 "
                        "unseen=%15 unseen-longest=%16 late=%17 identified=%18 raced=%19")
             .arg(m_view.name, m_settings.hand)
             .arg(m_settings.paceMs)
             .arg(m_settings.seed)
             .arg(m_pressCount)
             .arg(m_took)
             .arg(m_wrong)
             .arg(m_lost)
             .arg(m_moved)
             .arg(m_released)
             .arg(m_gone)
             .arg(m_own)
             .arg(m_arrivalsSeen)
             .arg(m_longestOutOfSight)
             .arg(m_arrivals.size())
             .arg(stillOut)
             .arg(m_late)
             .arg(m_identified)
             .arg(m_raced));
    QCoreApplication::exit(m_wrong == 0 && m_moved == 0 ? 0 : 1);
}
