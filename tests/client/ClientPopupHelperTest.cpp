/*
 * Checks where the client's pop-ups appear, whether they block, and what is left of them once
 * answered. Each window test calls a UICommUtilsHelper function and, unless that hands back the
 * window, searches the application's top-level widgets for the result, leaving out windows from
 * earlier tests. It then answers by calling the content's R_OKClicked() directly. Closing only
 * schedules a deletion, so deferred deletes are run before a test asks whether a window is gone.
 */
#include "TestSupport.h"
#include "UICommUtilsHelper.h"

#include "BaseWnd.h"
#include "EarlierWindows.h"
#include "UIIeWnd.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UINotifyMessageBox.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Searches all descendants of the frame, not just its direct children, and gives null when there
// is no Content among them.
template <class Content>
Content* ContentOf(BaseWnd* frame)
{
    return frame->findChild<Content*>();
}

class ClientPopupHelper : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The order matters: the first call only schedules the deletions, and the second carries
        // them out before the next test looks at the top-level widgets.
        m_earlierWindows.DeleteLaterTheNewOnes();
        TestSupport::RunDeferredDeletes();
    }
    static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // The visible frames this test opened; earlier tests' windows are theirs.
    QList<BaseWnd*> VisibleFrames() const
    {
        QList<BaseWnd*> frames;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* frame = qobject_cast<BaseWnd*>(widget);
            // The cast gives null for top-level widgets that are not a BaseWnd, so an unframed
            // notice box is not counted here.
            if (frame && frame->isVisible() && !m_earlierWindows.IsEarlier(frame))
                frames << frame;
        }
        return frames;
    }

    // Built with the fixture, which GoogleTest creates anew for each test, so it exists before the
    // test body opens a window.
    EarlierWindows m_earlierWindows;
};

TEST_F(ClientPopupHelper, CornerRectanglesSitAgainstTheBottomRight)
{
    // The area ends at x 1280 and y 1024. The tip leaves 5 pixels on the right (1280 - 5 - 280 =
    // 995) and 40 below (1024 - 40 - 120 = 864); the toast is 350 wide and touches the right edge
    // (1280 - 350 = 930).
    const QRect area(0, 0, 1280, 1024);
    EXPECT_EQ(UICommUtilsHelper::CornerTipRect(area), QRect(995, 864, 280, 120));
    EXPECT_EQ(UICommUtilsHelper::NotifyToastRect(area), QRect(930, 864, 350, 120));
    EXPECT_EQ(UICommUtilsHelper::NotifyBoxRect(area), QRect(995, 864, 280, 120));
    // A task bar on the left or at the top moves the area's origin.
    EXPECT_EQ(UICommUtilsHelper::CornerTipRect(QRect(60, 30, 1220, 994)), QRect(995, 864, 280, 120));
    // A content that cannot be as small keeps the margins.
    EXPECT_EQ(UICommUtilsHelper::CornerTipRect(area, QSize(300, 130)), QRect(975, 854, 300, 130));
}

TEST_F(ClientPopupHelper, MessageTipReturnsAtOnceAsACentredModalFrame)
{
    UICommUtilsHelper::ShowMessageTip(QStringLiteral("提示"), QStringLiteral("已保存"));
    const QList<BaseWnd*> frames = VisibleFrames();
    ASSERT_EQ(frames.size(), 1);
    // A QPointer turns null when its widget is deleted, which a plain pointer could not show after
    // the tip is confirmed.
    QPointer<BaseWnd> frame = frames.first();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(frame->pos(), BaseWnd::CenterPosition(QApplication::desktop()->size(), frame->size()));
    UIMessageTip* tip = ContentOf<UIMessageTip>(frame);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Content(), QStringLiteral("已保存"));

    // Confirming the tip closes and deletes its frame.
    tip->R_OKClicked();
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(frame.isNull());
}

TEST_F(ClientPopupHelper, CornerTipsShareTheirPlaceAndCloseOnTheirOwn)
{
    UICommUtilsHelper::ShowCornerMessageTip("提示", "one");
    UICommUtilsHelper::ShowCornerMessageTip("提示", "two");
    const QList<BaseWnd*> frames = VisibleFrames();
    ASSERT_EQ(frames.size(), 2);
    for (BaseWnd* frame : frames) {
        // The expected place is worked out from the frame's actual size, as the content may need
        // more than the default 280 by 120.
        EXPECT_EQ(frame->pos(), UICommUtilsHelper::CornerTipRect(Available(), frame->size()).topLeft());
        EXPECT_EQ(frame->pos(), frames.first()->pos());
        EXPECT_NE(frame->windowModality(), Qt::ApplicationModal);
    }
    QPointer<BaseWnd> first = frames.at(0);
    QPointer<BaseWnd> second = frames.at(1);
    // Confirming one tip must leave the other alone, although both lie at the same position.
    ContentOf<UIMessageTip>(first)->R_OKClicked();
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
}

TEST_F(ClientPopupHelper, MessageBoxBlocksUntilTheAgentAnswers)
{
    QString seenTitle, seenText;
    QPointer<UIMessageBox> seenBox;
    // The answerer has to exist before ShowMessageBox, which does not return until the box is
    // answered. Title and text are copied inside the callback because the box may be gone
    // afterwards.
    WindowAnswerer<UIMessageBox> agent([&](UIMessageBox* box) {
        seenBox = box;
        seenTitle = box->windowTitle();
        seenText = box->Content();
        box->R_OKClicked();
    });
    UICommUtilsHelper::ShowMessageBox(QStringLiteral("提示"), QStringLiteral("确定退出吗？"));
    EXPECT_EQ(seenTitle, QStringLiteral("提示"));
    EXPECT_EQ(seenText, QStringLiteral("确定退出吗？"));
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(seenBox.isNull()) << "the box deletes itself when closed";
}

TEST_F(ClientPopupHelper, NotifyToastIsAFramedCornerNotice)
{
    UICommUtilsHelper::ShowNotifyToast("提示", "您有客人留言未查看！", "https://crm.example/leave", "查看");
    const QList<BaseWnd*> frames = VisibleFrames();
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first()->pos(),
              UICommUtilsHelper::NotifyToastRect(Available(), frames.first()->size()).topLeft());
    UINotifyMessageBox* notice = ContentOf<UINotifyMessageBox>(frames.first());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->Content(), QStringLiteral("您有客人留言未查看！"));
    EXPECT_EQ(notice->Url(), "https://crm.example/leave");
}

TEST_F(ClientPopupHelper, ViewingANoticeOpensItsAddressInTheWebWindow)
{
    // The address is on the loopback host, so the test depends on no outside server.
    UICommUtilsHelper::ShowNotifyToast("提示", "您有客人留言未查看！", "http://127.0.0.1:9/leave", "查看");
    const QList<BaseWnd*> frames = VisibleFrames();
    ASSERT_EQ(frames.size(), 1);
    UINotifyMessageBox* notice = ContentOf<UINotifyMessageBox>(frames.first());
    ASSERT_NE(notice, nullptr);
    notice->R_OKClicked();
    QList<UIIeWnd*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<UIIeWnd*>(widget);
        if (window && window->isVisible() && !m_earlierWindows.IsEarlier(window))
            windows << window;
    }
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isMaximized());
}

TEST_F(ClientPopupHelper, NoticeBoxIsReturnedTitledAndGoesWhenItIsDone)
{
    QPointer<UINotifyMessageBox> notice =
        UICommUtilsHelper::ShowNotifyMessageBox("服务通知", "系统通知", QString(), "查看", "notice-1", false);
    ASSERT_FALSE(notice.isNull());
    EXPECT_TRUE(VisibleFrames().isEmpty()) << "no frame around it";
    EXPECT_TRUE(notice->isVisible());
    // A window of its own with the notice's title and the window system's
    // frame: the agent sees what it is and can close it.
    EXPECT_FALSE(notice->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("服务通知"));
    EXPECT_TRUE(notice->windowFlags() & Qt::WindowStaysOnTopHint);
    // geometry() leaves out the window system's frame, so the rectangle is that of the notice
    // itself.
    EXPECT_EQ(notice->geometry(), UICommUtilsHelper::NotifyBoxRect(Available(), notice->size()));
    EXPECT_EQ(notice->Category(), "notice-1");
    EXPECT_FALSE(notice->IsAutoClose());
    EXPECT_FALSE(notice->IsTimerActive());

    // The spy must be connected before the click, and it keeps the recorded arguments after the
    // notice is deleted. The signal's first argument is the notice's category.
    QSignalSpy gone(notice.data(), &UINotifyMessageBox::S_GotoUrlBegin);
    notice->R_OKClicked();
    TestSupport::RunDeferredDeletes();
    EXPECT_GE(gone.count(), 1);
    EXPECT_EQ(gone.at(0).at(0).toString(), "notice-1");
    EXPECT_TRUE(notice.isNull());
}

} // namespace
