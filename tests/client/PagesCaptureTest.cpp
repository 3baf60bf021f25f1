// The capture overlay on a synthetic background: selecting, moving, resizing
// by its eight handles, finishing, Escape, its context menu and saving.

#include "FileAnswers.h"
#include "fullScreenWidget.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Logical size of the overlay and its background. Both stay below 512, so x / 256 and y / 256 are
// 0 or 1 in a picture of ratio 1.
const int kWidth = 400;
const int kHeight = 300;

// Every pixel its own colour, so a cut can be checked against its place.
QPixmap Background(qreal ratio = 1.0)
{
    // The image is made in device pixels: a ratio of 2.0 gives 800 x 600 pixels that still cover
    // 400 x 300 logical points.
    QImage image(int(kWidth * ratio), int(kHeight * ratio), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // Red and green repeat after 256 pixels, so blue carries the number of the 256-pixel
        // block. Pixel (300, 10) is (44, 10, 64) while (44, 10) is (44, 10, 0). At 800 x 600 blue
        // reaches at most 3 * 64 + 2 * 16 = 224, so it stays in its byte and the colours stay
        // distinct.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Only the logical size changes here; the pixels made above are kept as they are.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Delivers one mouse event straight to the widget. The call is synchronous and needs no shown
// window, so a test can check the state on the next line.
void Send(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton)
{
    // A move carries no held button, unlike a real drag in Qt. The drags in these tests therefore
    // work only while the overlay remembers the press itself and does not ask the move event for
    // its buttons.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton
                                                                                                  : button;
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// Goes through a halfway point first, so a result that added up each move's distance from the
// press would come out wrong. Only the last position may count.
void Drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    Send(w, QEvent::MouseButtonPress, from);
    Send(w, QEvent::MouseMove, (from + to) / 2);
    Send(w, QEvent::MouseMove, to);
    Send(w, QEvent::MouseButtonRelease, to);
}

// Keeps the order of the menu, which the tests also use to pick an action by index.
QStringList Texts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

class PagesCapture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The overlay is loaded but not shown. Tests that check visibility call show() themselves.
        overlay.loadBackgroundPixmap(Background(), 0, 0, kWidth, kHeight);
    }

    // An ASSERT leaves only this helper, not the test that called it, so a failed selection is
    // reported and the test still goes on.
    void Select(const QPoint& from, const QPoint& to)
    {
        Drag(&overlay, from, to);
        ASSERT_EQ(overlay.GetState(), fullScreenWidget::Selected);
    }

    fullScreenWidget overlay;
};

} // namespace

TEST_F(PagesCapture, DraggingSelectsAndCutsThatPartOfTheBackground)
{
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Idle);
    // Dragged from the lower right to the upper left, so the rectangle has to be put in order. Its
    // size is the distance between the points: 110 - 10 = 100 and 70 - 20 = 50, without an extra
    // pixel for the end point.
    Select(QPoint(110, 70), QPoint(10, 20));
    EXPECT_EQ(overlay.GetSelectRect(), QRect(10, 20, 100, 50));
    EXPECT_EQ(overlay.GetSelectedPixmap().toImage(), Background().copy(10, 20, 100, 50).toImage());
    // Handles sit on the corner pixels and between them.
    EXPECT_EQ(overlay.GetHandleRect(1), QRect(8, 18, 6, 6));
    // A handle starts two pixels before its anchor. The last pixel of the selection is (109, 69),
    // which gives (107, 67). The middle one is anchored at x = (10 + 109) / 2 = 59, which gives
    // 57.
    EXPECT_EQ(overlay.GetHandleRect(5), QRect(107, 67, 6, 6));
    EXPECT_EQ(overlay.GetHandleRect(6), QRect(57, 67, 6, 6));

    // A new selection needs reselect first: a press outside does nothing.
    Drag(&overlay, QPoint(300, 250), QPoint(350, 280));
    EXPECT_EQ(overlay.GetSelectRect(), QRect(10, 20, 100, 50));
}

TEST_F(PagesCapture, MovingStopsAtTheEdgesAndKeepsTheSize)
{
    Select(QPoint(50, 50), QPoint(150, 110));
    // The pointer travels by (-300, -20). Unlimited, the left edge would land at -250; it stops at
    // 0 while the top still moves from 50 to 30.
    Drag(&overlay, QPoint(100, 80), QPoint(-200, 60));
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Moved);
    EXPECT_EQ(overlay.GetSelectRect(), QRect(0, 30, 100, 60));
    // Each drag starts from where the last one ended, so the press must lie inside the current
    // rectangle, here (0, 30, 100, 60).
    Drag(&overlay, QPoint(50, 60), QPoint(900, 900));
    EXPECT_EQ(overlay.GetSelectRect(), QRect(kWidth - 100, kHeight - 60, 100, 60));
    Drag(&overlay, QPoint(350, 270), QPoint(340, 250));
    EXPECT_EQ(overlay.GetSelectRect(), QRect(290, 220, 100, 60));
}

// One resize of the start rectangle (100, 100, 100, 80): which handle is pulled, where the pointer
// is let go, and the rectangle that must result.
struct HandleCase
{
    int handle;
    QPoint to;
    QRect expected;
};

class PagesCaptureHandles : public PagesCapture, public ::testing::WithParamInterface<HandleCase>
{
};

TEST_P(PagesCaptureHandles, ResizingByEachHandleFollowsThePointerAndTurnsOver)
{
    const HandleCase c = GetParam();
    Select(QPoint(100, 100), QPoint(200, 180));
    // The centre of the 6 x 6 handle is its anchor pixel. For handle 5 that is (199, 179), yet a
    // release at (260, 200) must give a width of 160: the edge goes to the pointer itself and is
    // not shifted by the 61 pixels travelled.
    const QPoint handle = overlay.GetHandleRect(c.handle).center();
    // If the press missed the handle, the drag would not be a resize and the checks below would
    // say nothing about this handle.
    ASSERT_EQ(overlay.HitHandle(handle), c.handle);
    Drag(&overlay, handle, c.to);
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Resized);
    EXPECT_EQ(overlay.GetSelectRect(), c.expected);

    // The resized rectangle is the base of the next action.
    Drag(&overlay, c.expected.center(), c.expected.center() + QPoint(3, 4));
    EXPECT_EQ(overlay.GetSelectRect(), c.expected.translated(3, 4));
}

// Handles count clockwise from the top left corner, and a middle handle changes one axis only.
// Cases 2 and 4 cross the opposite edge: in case 4 the right edge goes to 60, past the left edge
// at 100, so the result spans 60 to 100.
INSTANTIATE_TEST_SUITE_P(PagesCapture, PagesCaptureHandles,
                         ::testing::Values(HandleCase{1, {120, 110}, {120, 110, 80, 70}},
                                           HandleCase{2, {150, 250}, {100, 180, 100, 70}},
                                           HandleCase{3, {230, 90}, {100, 90, 130, 90}},
                                           HandleCase{4, {60, 140}, {60, 100, 40, 80}},
                                           HandleCase{5, {260, 200}, {100, 100, 160, 100}},
                                           HandleCase{6, {150, 120}, {100, 100, 100, 20}},
                                           HandleCase{7, {80, 190}, {80, 100, 120, 90}},
                                           HandleCase{8, {150, 140}, {150, 100, 50, 80}}));

TEST_F(PagesCapture, RectangleMathsOutsideOfAnyDrag)
{
    // The order of the points does not matter: 5 - 1 = 4 wide and 9 - 2 = 7 high.
    EXPECT_EQ(fullScreenWidget::RectFromPoints(QPoint(5, 9), QPoint(1, 2)), QRect(1, 2, 4, 7));
    // Zero means that no handle was hit, which must also hold before there is a selection.
    EXPECT_EQ(overlay.HitHandle(QPoint(0, 0)), 0);
    EXPECT_FALSE(overlay.IsInSelection(QPoint(0, 0)));
    Select(QPoint(10, 10), QPoint(20, 20));
    // With no drag under way, both calculations return the selection unchanged.
    EXPECT_EQ(overlay.ResizedRect(), QRect(10, 10, 10, 10));
    EXPECT_EQ(overlay.MovedRect(), QRect(10, 10, 10, 10));
}

TEST_F(PagesCapture, DoubleClickFinishesEvenAnEmptySelection)
{
    overlay.show();
    QSignalSpy finished(&overlay, &fullScreenWidget::finishPixmap);
    QSignalSpy hidden(&overlay, &fullScreenWidget::HideScreenWnd);
    // Nothing has been pressed yet, so there is no selection to finish, not even an empty one.
    Send(&overlay, QEvent::MouseButtonDblClick, QPoint(5, 5));
    EXPECT_EQ(finished.count(), 0);

    // Press and release on one spot start a selection without any area. The double click then
    // finishes it, and does so with the right button too.
    Send(&overlay, QEvent::MouseButtonPress, QPoint(40, 40));
    Send(&overlay, QEvent::MouseButtonRelease, QPoint(40, 40));
    Send(&overlay, QEvent::MouseButtonDblClick, QPoint(40, 40), Qt::RightButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).value<QPixmap>().size().isEmpty());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(PagesCapture, EscapeHidesAndReportsWithoutAPicture)
{
    overlay.show();
    Select(QPoint(10, 10), QPoint(60, 60));
    QSignalSpy finished(&overlay, &fullScreenWidget::finishPixmap);
    QSignalSpy hidden(&overlay, &fullScreenWidget::HideScreenWnd);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Another key must leave the overlay open; only then does the Escape below prove anything.
    QApplication::sendEvent(&overlay, &other);
    EXPECT_TRUE(overlay.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &escape);
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Idle);
}

TEST_F(PagesCapture, ContextMenuOffersSavingInsideAndReselectOrQuitOutside)
{
    // Without a selection every point counts as outside, so the entries are reselect and quit. The
    // same point offers saving once the selection surrounds it.
    EXPECT_EQ(Texts(overlay.PrepareContextMenu(QPoint(30, 30))), QStringList({"重选", "退出"}));
    Select(QPoint(10, 10), QPoint(60, 60));
    EXPECT_EQ(Texts(overlay.PrepareContextMenu(QPoint(30, 30))), QStringList({"保存选区"}));
    QMenu* outside = overlay.PrepareContextMenu(QPoint(100, 100));
    ASSERT_EQ(Texts(outside), QStringList({"重选", "退出"}));

    overlay.show();
    QSignalSpy hidden(&overlay, &fullScreenWidget::HideScreenWnd);
    // Reselect drops the selection but leaves the overlay open, ready for a new drag.
    outside->actions().at(0)->trigger();
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Idle);
    EXPECT_TRUE(overlay.isVisible());
    overlay.PrepareContextMenu(QPoint(100, 100))->actions().at(1)->trigger();
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(overlay.isVisible());
}

TEST_F(PagesCapture, SavingWritesTheSelectionAndCancellingKeepsEverything)
{
    QTemporaryDir dir;
    overlay.show();
    Select(QPoint(10, 10), QPoint(60, 40));
    QSignalSpy hidden(&overlay, &fullScreenWidget::HideScreenWnd);
    QString caption;
    QString folder;
    // Stands in for the save dialog: it notes what was asked and returns an empty path, which is
    // what a cancelled dialog gives.
    FileAnswers::Save([&](QWidget*, const QString& c, const QString& f, const QString&) {
        caption = c;
        folder = f;
        return QString();
    });
    overlay.savePixmap();
    EXPECT_EQ(caption, QStringLiteral("保存图片"));
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.GetState(), fullScreenWidget::Selected);
    // Not the program's working folder: the agent's own, or the one last used.
    EXPECT_EQ(QDir(folder), QDir(QDir::homePath()));

    const QString path = dir.path() + "/cut.png";
    FileAnswers::Save([&](QWidget*, const QString&, const QString& f, const QString&) {
        folder = f;
        return path;
    });
    overlay.savePixmap();
    // 60 - 10 by 40 - 10, read back from the written file.
    EXPECT_EQ(QImage(path).size(), QSize(50, 30));
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    // A successful save closed the overlay, so it is loaded again. The third save is cancelled as
    // well and serves only to see which folder is offered.
    overlay.loadBackgroundPixmap(Background(), 0, 0, kWidth, kHeight);
    Select(QPoint(10, 10), QPoint(60, 40));
    FileAnswers::Save([&](QWidget*, const QString&, const QString& f, const QString&) {
        folder = f;
        return QString();
    });
    overlay.savePixmap();
    // Takes the answer away again, because its lambda refers to local variables of this test.
    FileAnswers::Save(nullptr);
    EXPECT_EQ(QDir(folder), QDir(dir.path()));
}

TEST_F(PagesCapture, APictureOfTwiceTheDevicePixelsIsCutInItsOwnPixels)
{
    const QPixmap sharp = Background(2.0);
    overlay.loadBackgroundPixmap(sharp, 0, 0, kWidth, kHeight);
    Select(QPoint(10, 10), QPoint(60, 40));
    // Logical coordinates are doubled: the selection at (10, 10) of 50 x 30 becomes the pixels at
    // (20, 20) of 100 x 60.
    const QPixmap cut = overlay.GetSelectedPixmap();
    EXPECT_EQ(cut.devicePixelRatio(), 2.0);
    EXPECT_EQ(cut.size(), QSize(100, 60));
    EXPECT_EQ(cut.toImage(), sharp.toImage().copy(20, 20, 100, 60));
}

TEST_F(PagesCapture, PaintingShadesAllButTheSelection)
{
    // Makes one grabbed pixel match one background pixel, so the same coordinates can be compared
    // in both pictures.
    overlay.resize(kWidth, kHeight);
    const QImage idle = overlay.grab().toImage();
    Select(QPoint(100, 150), QPoint(200, 230));
    const QImage painted = overlay.grab().toImage();
    const QImage background = Background().toImage();
    // Inside: the desktop as it is; outside: darker; the coordinates above the selection.
    EXPECT_EQ(painted.pixel(150, 200), background.pixel(150, 200));
    // Red is 250 at this place, which leaves room for a darker value to show.
    EXPECT_LT(qRed(painted.pixel(250, 270)), qRed(background.pixel(250, 270)));
    // The handle is anchored at (100, 189) and covers x 98 to 103 and y 187 to 192.
    EXPECT_EQ(painted.pixel(100, 190), qRgb(0, 0, 255)); // the left middle handle
    // Before a selection the tip box sits in the middle of the working area.
    EXPECT_NE(idle.pixel(250, 190), painted.pixel(250, 190));
}
