// A paced window paints no two frames closer than a frame apart, however its
// widgets ask, and paints the last change; a change after a quiet frame is
// painted at the next turn.
#include "UIPaintPace.h"

#include "TestSupport.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace PaintPaceTest {

// A widget that notes when it is painted and how far its content had come.
class Counted : public QWidget
{
public:
    explicit Counted(QWidget* parent)
        : QWidget(parent)
    {
        clock.start();
    }
    QList<qint64> paintedAt;
    int content = 0;
    int paintedContent = -1;
    QElapsedTimer clock;

protected:
    void paintEvent(QPaintEvent*) override
    {
        paintedAt << clock.elapsed();
        paintedContent = content;
    }
};

// Turns of the event loop until ms have passed on the clock.
void TurnFor(const QElapsedTimer& clock, qint64 ms)
{
    const qint64 until = clock.elapsed() + ms;
    while (clock.elapsed() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(PaintPace, FramesKeepTheirDistanceAndTheLastChangeIsPainted)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    QWidget window;
    auto* child = new Counted(&window);
    child->resize(50, 50);
    window.resize(100, 100);
    UIPaintPace::Install(child);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, TvTestTime::Scaled(5000))) << "seed " << seed;
    // The first paint comes with the window's exposure, not through the pace.
    TurnFor(child->clock, UIPaintPace::FrameMs + 5);
    child->paintedAt.clear();
    for (int burst = 0; burst < 12; ++burst) {
        // Changes in turns of their own, a random few milliseconds apart.
        const int changes = 1 + int(random.bounded(30));
        for (int i = 0; i < changes; ++i) {
            ++child->content;
            child->update();
            TurnFor(child->clock, random.bounded(4));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return child->paintedContent == child->content; }, TvTestTime::Scaled(5000)))
            << "seed " << seed << ", burst " << burst << ": the last change was never painted";
        // A quiet frame, then one change: painted at the next turns, not held.
        if (random.bounded(2)) {
            TurnFor(child->clock, UIPaintPace::FrameMs + 5);
            const int before = child->paintedAt.size();
            ++child->content;
            child->update();
            for (int turn = 0; turn < 3 && child->paintedAt.size() == before; ++turn)
                QCoreApplication::processEvents();
            EXPECT_GT(child->paintedAt.size(), before) << "seed " << seed << ": a change after a quiet frame waited";
        }
    }
    for (int i = 1; i < child->paintedAt.size(); ++i)
        EXPECT_GE(child->paintedAt.at(i) - child->paintedAt.at(i - 1), UIPaintPace::FrameMs - 1)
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
