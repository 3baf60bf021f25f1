#include "TvTestClock.h"
#include "UIPressGuard.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A top-level window at that place of the screen with one button filling it.
struct Window
{
    explicit Window(const QRect& place)
    {
        widget = std::make_unique<QWidget>();
        button = new QPushButton(QStringLiteral("查看"), widget.get());
        widget->setGeometry(place);
        button->setGeometry(0, 0, place.width(), place.height());
    }
    std::unique_ptr<QWidget> widget;
    QPushButton* button = nullptr;
};

class NoticePressGuard : public ::testing::Test
{
protected:
    // The program's clock moved on to that time.
    void At(qint64 at) { m_clock.Advance(at - Now()); }
    static qint64 Now() { return TvTestClock::NowMs(); }

    // Clicks the button at that time, through its window as the window
    // system hands a click to the program; whether it acted.
    bool ClickAt(qint64 at, QPushButton* button, const QPoint& spot = QPoint(10, 10))
    {
        At(at);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, spot);
        return clicked.count() == 1;
    }

    TvTestClock m_clock;
};

TEST_F(NoticePressGuard, APressActsOnlyOnWhatStoodAtItsSpotForAWhile)
{
    const QRect corner(900, 700, 300, 150);
    Window below(QRect(0, 0, 1280, 1000));
    below.widget->show();
    Window first(corner);
    UIPressGuard::Watch(first.widget.get());
    const qint64 shown = Now();
    first.widget->show();
    const qint64 settle = UIPressGuard::kSettleMs;

    // The notice that has just come takes no press, at once nor just before it settled.
    EXPECT_FALSE(ClickAt(shown, first.button));
    EXPECT_FALSE(ClickAt(shown + settle - 1, first.button));
    EXPECT_TRUE(ClickAt(shown + settle, first.button));

    // A second one over it: the spot is fresh again, for both.
    Window second(corner);
    UIPressGuard::Watch(second.widget.get());
    At(shown + 1000);
    second.widget->show();
    EXPECT_FALSE(ClickAt(shown + 1100, second.button));
    EXPECT_FALSE(ClickAt(shown + 1200, first.button));
    EXPECT_TRUE(ClickAt(shown + 1000 + settle, second.button));

    // Both go: the main window's button under that spot waits, elsewhere it acts.
    At(shown + 2000);
    second.widget->hide();
    first.widget.reset();
    const QPoint underTheCorner = corner.center();
    EXPECT_FALSE(ClickAt(shown + 2100, below.button, underTheCorner));
    EXPECT_TRUE(ClickAt(shown + 2100, below.button, QPoint(100, 100)));
    EXPECT_TRUE(ClickAt(shown + 2000 + settle, below.button, underTheCorner));
}

TEST_F(NoticePressGuard, ARefusedPressTakesItsReleaseAlong)
{
    Window notice(QRect(900, 700, 300, 150));
    UIPressGuard::Watch(notice.widget.get());
    notice.widget->show();
    QSignalSpy pressed(notice.button, &QPushButton::pressed);
    QSignalSpy released(notice.button, &QPushButton::released);
    QWindow* window = notice.widget->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    m_clock.Advance(UIPressGuard::kSettleMs);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(released.count(), 0);
    // The next press, once the notice stood, is whole again.
    EXPECT_TRUE(ClickAt(Now() + 1, notice.button));
}

} // namespace
