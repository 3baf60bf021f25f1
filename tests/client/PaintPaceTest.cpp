// A paced window paints no two frames closer than a frame apart, however its
// widgets ask, and paints the last change; a change after a quiet frame is
// painted at the next turn.
#include "UIPaintPace.h"

#include "TestSupport.h"
#include "TvTestClock.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace PaintPaceTest {

// A widget that notes when it is painted and how far its content had come.
class Counted : public QWidget
{
public:
    using QWidget::QWidget;
    QList<qint64> paintedAt;
    int content = 0;
    int paintedContent = -1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintedAt << TvTestClock::NowMs();
        paintedContent = content;
    }
};

// Turns of the event loop, the clock a millisecond further at each.
void TurnFor(TvTestClock& clock, qint64 ms)
{
    for (qint64 i = 0; i < ms; ++i) {
        clock.Advance(1);
        QCoreApplication::processEvents();
    }
}

TEST(PaintPace, FramesKeepTheirDistanceAndTheLastChangeIsPainted)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    // The program's clock, driven by the test alone: a thread held by a loaded
    // machine between the pace's reading and the paint's moves neither.
    TvTestClock clock;
    QWidget window;
    auto* child = new Counted(&window);
    child->resize(50, 50);
    window.resize(100, 100);
    UIPaintPace::Install(child);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TvTestTime::Scaled(5000))) << "seed " << seed;
    // The first paint comes with the window's exposure, not through the pace.
    TurnFor(clock, UIPaintPace::FrameMs + 5);
    child->paintedAt.clear();
    for (int burst = 0; burst < 12; ++burst) {
        // Changes in turns of their own, a random few milliseconds apart.
        const int changes = 1 + int(random.bounded(30));
        for (int i = 0; i < changes; ++i) {
            ++child->content;
            child->update();
            TurnFor(clock, random.bounded(4));
        }
        // The frame's end comes on a real timer; the clock goes on meanwhile.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                clock.Advance(5);
                return child->paintedContent == child->content;
            },
            TvTestTime::Scaled(5000)))
            << "seed " << seed << ", burst " << burst << ": the last change was never painted";
        // A quiet frame, then one change: painted at the next turns, not held.
        if (random.bounded(2)) {
            TurnFor(clock, UIPaintPace::FrameMs + 5);
            const int before = child->paintedAt.size();
            ++child->content;
            child->update();
            for (int turn = 0; turn < 3 && child->paintedAt.size() == before; ++turn)
                QCoreApplication::processEvents();
            EXPECT_GT(child->paintedAt.size(), before) << "seed " << seed << ": a change after a quiet frame waited";
        }
    }
    for (int i = 1; i < child->paintedAt.size(); ++i)
        EXPECT_GE(child->paintedAt.at(i) - child->paintedAt.at(i - 1), UIPaintPace::FrameMs)
            << "seed " << seed << ": paints " << i - 1 << " and " << i;
    EXPECT_GT(child->paintedAt.size(), 12) << "seed " << seed;
}

TEST(PaintPace, AWindowIsPacedOnce)
{
    QWidget window;
    auto* child = new QWidget(&window);
    UIPaintPace::Install(child);
    UIPaintPace::Install(&window);
    EXPECT_EQ(window.findChildren<UIPaintPace*>().size(), 1);
}

} // namespace PaintPaceTest
