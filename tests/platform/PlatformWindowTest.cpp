/*
 * Checks bringing a window to the front, alerting, and the idle time. QtWindowControl acts on real
 * widgets, while the X11 classes are asked without an X display and have to answer with zero or
 * null. The fakes are reached through Instance() and record calls or give back a set value.
 */
#include "FakeIdleTime.h"
#include "FakeWindowControl.h"
#include "IIdleTime.h"
#include "IWindowControl.h"
#include "QtWindowControl.h"
#include "ScopedPlatformInstance.h"
#include "X11IdleTime.h"
#include "X11Native.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TEST(PlatformWindow, BringToFrontShowsAndActivatesTheWindow)
{
    QWidget first;
    QWidget second;
    first.show();
    second.show();
    QApplication::setActiveWindow(&second);
    // The second window has to be active first, or the activation of the first one below would
    // prove nothing. Activation may arrive later through the event loop, so it is polled for.
    TV_TRY_ASSERT_EQ(QApplication::activeWindow(), &second, TvTestTime::Scaled(5000));

    QtWindowControl control;
    first.hide();
    control.BringToFront(&first);
    EXPECT_TRUE(first.isVisible());
    TV_TRY_ASSERT_EQ(QApplication::activeWindow(), &first, TvTestTime::Scaled(5000));
}

TEST(PlatformWindow, ChildWidgetActsOnItsWindowAndNullIsIgnored)
{
    QWidget top;
    auto* child = new QWidget(&top);
    QtWindowControl control;
    // Only the child is passed, yet its top-level window, never shown before, has to appear.
    control.BringToFront(child);
    EXPECT_TRUE(top.isVisible());
    control.Alert(child);
    control.Alert(nullptr);
    control.BringToFront(nullptr);
}

TEST(PlatformWindow, FakeRecordsCallsInOrder)
{
    FakeWindowControl fake;
    ScopedPlatformInstance<IWindowControl> use(&fake);
    QWidget window;
    IWindowControl::Instance().Alert(&window);
    IWindowControl::Instance().Alert(&window);
    IWindowControl::Instance().BringToFront(&window);
    ASSERT_EQ(fake.Calls().size(), 3);
    EXPECT_EQ(fake.Calls()[2].op, FakeWindowControl::Op::BringToFront);
    EXPECT_EQ(fake.Calls()[2].window, &window);
    EXPECT_EQ(fake.Count(FakeWindowControl::Op::Alert), 2);
    // The fake only notes BringToFront(); the window stays hidden.
    EXPECT_FALSE(window.isVisible());
}

TEST(PlatformIdle, WithoutX11DisplayIdleIsZero)
{
    X11IdleTime idle;
    EXPECT_EQ(idle.IdleSeconds(), 0u);
}

TEST(PlatformIdle, WithoutX11DisplayNoNativeHandles)
{
    EXPECT_FALSE(X11Native::IsPlatformX11());
    EXPECT_EQ(X11Native::GetDisplay(), nullptr);
    EXPECT_EQ(X11Native::GetConnection(), nullptr);
    // 0 is X's None, so callers can tell that there is no root window.
    EXPECT_EQ(X11Native::AppRootWindow(), 0u);
}

TEST(PlatformIdle, FakeAnswersTheSetTime)
{
    FakeIdleTime fake;
    ScopedPlatformInstance<IIdleTime> use(&fake);
    fake.SetIdleSeconds(301);
    EXPECT_EQ(IIdleTime::Instance().IdleSeconds(), 301u);
    EXPECT_EQ(fake.Queries(), 1);
}
