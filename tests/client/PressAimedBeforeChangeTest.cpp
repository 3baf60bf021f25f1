// A press reaches the program a while after the hand made it. When the rows
// under it moved meanwhile, the press was aimed at the row drawn there before
// the move reached the screen: it acts on that row where it stands now, if
// that row had stood there long enough and is still in sight; otherwise it
// does nothing. A press made after the move showed is judged by what shows.
// The presses carry the X server's time stamps, as the hand's do: the cases
// run on a real X display, in a child of their own (the guard is one per
// program).
#include "StampedPresses.h"
#include "TestSupport.h"
#include "TvTestClock.h"
#include "X11Native.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {

constexpr int kAimedRowHeight = 24;
constexpr int kAimedRow = 5;
const char kAimedCaseVariable[] = "TV_PRESS_AIMED_CASE";

// What happens to the rows between the hand's press and the program taking it.
enum class AimedChange
{
    // The top row leaves: every row moves up one.
    TopRowLeaves,
    // The row aimed at leaves: the next slides into its place.
    AimedRowLeaves,
    // Two rows come above, 200 ms apart: the row aimed at had just come.
    TwoArriveQuickly,
};

enum class AimedGesture
{
    Click,
    DoubleClick,
    // The first press goes in before the rows move, the second after the move showed.
    DoubleClickAcrossChange,
};

struct AimedCase
{
    const char* name;
    AimedChange change;
    AimedGesture gesture;
    // When the hand pressed, from when the last change reached the screen.
    int pressedAfterShownMs;
    // The row the press acts on, or empty: it does nothing.
    const char* acts;
    // How long the move took from going to the server to the server saying
    // it showed: a press made meanwhile may have seen either drawing.
    int roundTripMs = 0;
};

const AimedCase kAimedCases[] = {
    {"a click made before the rows moved up clicks the row aimed at", AimedChange::TopRowLeaves, AimedGesture::Click,
     -150, "r5"},
    {"a double click made before the rows moved up opens the row aimed at", AimedChange::TopRowLeaves,
     AimedGesture::DoubleClick, -150, "r5"},
    {"a double click whose rows moved between its presses opens the row aimed at", AimedChange::TopRowLeaves,
     AimedGesture::DoubleClickAcrossChange, 100, "r5"},
    {"a click made within 400 ms after the move showed does nothing", AimedChange::TopRowLeaves, AimedGesture::Click,
     200, ""},
    {"a click aimed at a row that went away does nothing", AimedChange::AimedRowLeaves, AimedGesture::Click, -150, ""},
    {"a click aimed at a row that had just come does nothing", AimedChange::TwoArriveQuickly, AimedGesture::Click,
     -100, ""},
    {"a click made after the move went to the screen and before the server said it showed does nothing",
     AimedChange::TopRowLeaves, AimedGesture::Click, -100, "", 300},
};

class PressAimedBeforeChange
{
public:
    PressAimedBeforeChange()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(320, 12 * kAimedRowHeight);
        auto* layout = new QHBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_list = new QListWidget(m_window.get());
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setAutoScroll(false);
        layout->addWidget(m_list, 3);
        // A place beside the rows that takes a press and does nothing with it.
        m_aside = new QLabel(QStringLiteral("aside"), m_window.get());
        layout->addWidget(m_aside, 1);
        for (int i = 0; i < 10; ++i)
            Insert(i, QStringLiteral("r%1").arg(i));
        m_presses.SetWindow(m_window.get());
    }

    bool Show()
    {
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return false;
        Shown();
        return true;
    }

    void Insert(int row, const QString& name)
    {
        auto* item = new QListWidgetItem(name);
        item->setSizeHint(QSize(100, kAimedRowHeight));
        m_list->insertItem(row, item);
    }
    void Remove(int row) { delete m_list->takeItem(row); }

    // The rows are drawn and the server has them on the screen.
    void Shown()
    {
        QCoreApplication::processEvents();
        m_list->viewport()->repaint();
        QCoreApplication::processEvents();
    }

    // The moved rows go to the server now, and the server says they show
    // roundTripMs later on the program's clock.
    void SentThenShown(TvTestClock& clock, int roundTripMs)
    {
        m_list->doItemsLayout();
        m_list->viewport()->repaint();
        clock.Advance(roundTripMs);
        QCoreApplication::processEvents();
    }

    // How the guard maps the server's time stamps: a press beside the rows.
    bool Learn() { return m_presses.Learn(m_aside->mapTo(m_window.get(), m_aside->rect().center())); }

    QPoint Aimed() const
    {
        return m_list->viewport()->mapTo(m_window.get(),
                                         QPoint(20, kAimedRow * kAimedRowHeight + kAimedRowHeight / 2));
    }

    void Click(qint64 at) { m_presses.Click(Aimed(), at); }
    void DoubleClick(qint64 at)
    {
        Click(at);
        Click(at + 150);
    }

    QListWidget* List() const { return m_list; }
    QStringList Verdicts() const { return m_presses.Verdicts(); }

private:
    // Before the window: the guard comes first, and goes last.
    StampedPresses m_presses;
    std::unique_ptr<QWidget> m_window;
    QListWidget* m_list = nullptr;
    QLabel* m_aside = nullptr;
};

// The items stay what they were when the rows move: their names are read late.
QString RowName(const QList<QVariant>& signal)
{
    auto* item = qvariant_cast<QListWidgetItem*>(signal.value(0));
    return item ? item->text() : QString();
}

// Runs in a child on the X display (QT_QPA_PLATFORM=xcb).
TEST(PressAimedBeforeChangeChild, DISABLED_OneCase)
{
    const int which = qEnvironmentVariableIntValue(kAimedCaseVariable);
    ASSERT_TRUE(which >= 0 && which < int(std::size(kAimedCases)));
    ASSERT_TRUE(X11Native::IsPlatformX11()) << "runs on an X display only";
    const AimedCase& one = kAimedCases[which];
    TvTestClock clock;
    PressAimedBeforeChange rows;
    ASSERT_TRUE(rows.Show());
    // The rows have stood a while.
    clock.Advance(3000);
    QListWidget* list = rows.List();
    qRegisterMetaType<QListWidgetItem*>();
    QSignalSpy pressed(list, &QListWidget::itemPressed);
    QSignalSpy clicked(list, &QListWidget::itemClicked);
    QSignalSpy doubled(list, &QListWidget::itemDoubleClicked);
    const bool across = one.gesture == AimedGesture::DoubleClickAcrossChange;
    if (across) {
        ASSERT_TRUE(rows.Learn()) << rows.Verdicts().join(QLatin1Char('\n')).toStdString();
        rows.Click(TvTestClock::NowMs() - 150);
    }
    switch (one.change) {
    case AimedChange::TopRowLeaves:
        rows.Remove(0);
        break;
    case AimedChange::AimedRowLeaves:
        rows.Remove(kAimedRow);
        break;
    case AimedChange::TwoArriveQuickly:
        rows.Insert(0, QStringLiteral("n1"));
        rows.Shown();
        clock.Advance(200);
        rows.Insert(0, QStringLiteral("n2"));
        break;
    }
    if (one.roundTripMs > 0)
        rows.SentThenShown(clock, one.roundTripMs);
    else
        rows.Shown();
    const qint64 shownAt = TvTestClock::NowMs();
    clock.Advance(qMax(0, one.pressedAfterShownMs) + 100);
    if (!across) {
        ASSERT_TRUE(rows.Learn()) << rows.Verdicts().join(QLatin1Char('\n')).toStdString();
    }

    const qint64 at = shownAt + one.pressedAfterShownMs;
    if (one.gesture == AimedGesture::DoubleClick)
        rows.DoubleClick(at);
    else
        rows.Click(at);
    const std::string trace = rows.Verdicts().join(QLatin1Char('\n')).toStdString();

    const QString acts = QString::fromLatin1(one.acts);
    if (acts.isEmpty()) {
        EXPECT_EQ(pressed.count(), 0) << trace;
        EXPECT_EQ(clicked.count(), 0) << trace;
        EXPECT_EQ(doubled.count(), 0) << trace;
        EXPECT_TRUE(list->selectedItems().isEmpty()) << trace;
        return;
    }
    const int presses = one.gesture == AimedGesture::Click ? 1 : 2;
    // A view takes the release after a double-click for no click of its own.
    ASSERT_EQ(pressed.count(), presses) << trace;
    ASSERT_EQ(clicked.count(), 1) << trace;
    for (int i = 0; i < presses; ++i)
        EXPECT_EQ(RowName(pressed.at(i)), acts) << trace;
    EXPECT_EQ(RowName(clicked.first()), acts) << trace;
    ASSERT_EQ(list->selectedItems().size(), 1) << trace;
    EXPECT_EQ(list->selectedItems().first()->text(), acts) << trace;
    if (one.gesture != AimedGesture::Click) {
        ASSERT_EQ(doubled.count(), 1) << trace;
        EXPECT_EQ(RowName(doubled.first()), acts) << trace;
    }
}

class PressAimedBeforeChangeShown : public ::testing::TestWithParam<int>
{
};

TEST_P(PressAimedBeforeChangeShown, ActsOnTheRowAimedAtOrNothing)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QString log;
    EXPECT_TRUE(TestSupport::RunChildTestOnDisplay(display, QStringLiteral("PressAimedBeforeChangeChild.DISABLED_OneCase"),
                                                   QString::fromLatin1(kAimedCaseVariable),
                                                   QString::number(GetParam()), &log))
        << kAimedCases[GetParam()].name << "\n"
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, PressAimedBeforeChangeShown, ::testing::Range(0, int(std::size(kAimedCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return TestSupport::CaseName(kAimedCases[info.param].name);
                         });

} // namespace
