#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class QAction;
class QMenu;

// The screenshot tool: covers the screen with a darkened picture of the
// desktop, lets the agent drag out a rectangle, move it and resize it by
// eight handles; a double click hands the picture of the rectangle over, the
// context menu saves it to a file. Coordinates are logical pixels; a picture
// grabbed on a screen with a device pixel ratio above 1 is cut in its own
// pixels, so the selection keeps the screen's sharpness.
class fullScreenWidget : public QWidget
{
    Q_OBJECT

public:
    enum State { Idle = 0, Selecting = 1, Selected = 2, Moving = 4, Moved = 5, Resizing = 6, Resized = 7 };

    fullScreenWidget();
    ~fullScreenWidget() override;

    // A picture of the whole desktop, with the screen's device pixel ratio.
    QPixmap getFullScreenPixmap();
    // Whether a capture can come up now: a dialog that blocks the other
    // windows would block the overlay too, which the agent then could not leave.
    static bool MayOpen();

    int GetState() const { return m_state; }
    int GetHandle() const { return m_handle; }
    QRect GetSelectRect() const { return m_selectRect; }
    QPixmap GetSelectedPixmap() const { return m_selectedPixmap; }
    QRect GetHandleRect(int handle) const;

    // The rectangle maths, open for the tests of each state.
    static QRect RectFromPoints(const QPoint& p, const QPoint& q);
    QRect MovedRect();
    QRect ResizedRect() const;
    QRect CurrentRect();
    int HitHandle(const QPoint& point) const;
    bool IsInSelection(const QPoint& point);
    // Fills the context menu for a right click at the point and returns it.
    QMenu* PrepareContextMenu(const QPoint& point);

signals:
    void finishPixmap(QPixmap pixmap);
    void HideScreenWnd();

public slots:
    void loadBackgroundPixmap(QPixmap pixmap);
    void loadBackgroundPixmap(QPixmap pixmap, int x, int y, int width, int height);
    void cancelSelectedRect();
    void savePixmap();
    void R_QuitWnd();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override;

private:
    void ResetSelection();
    void ClampMove();
    void CommitRect();
    void UpdateSelectRect();
    QPixmap CutSelection(const QRect& rect) const;
    void DrawTip(QPainter& painter);
    void DrawSelection(QPainter& painter);
    void DrawHandles(QPainter& painter);
    void DrawCoordinates(QPainter& painter);
    void UpdateCursor(const QPoint& point);
    void SetHandleCursor(int handle);
    void HideAndReport();
    void BringToFront();
    // Takes the keys back once the window system has the overlay up, and from
    // a window of ours that took them meanwhile (the main window a visitor's
    // line brings forward); never from a dialog or menu of the capture itself.
    void KeepTheKeys();

    QPixmap m_backgroundPixmap;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    QPixmap m_selectedPixmap;
    QPoint m_startPoint;
    QPoint m_endPoint;
    QPoint m_moveStartPoint;
    QPoint m_moveEndPoint;
    QRect m_selectRect;
    QRect m_handleRects[8];
    int m_state = Idle;
    // The overlay had the keys since it came up: losing them to no window of
    // ours means the agent turned to another program.
    bool m_keysOnceHeld = false;
    int m_handle = 0;
    QMenu* m_contextMenu = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_cancelAction = nullptr;
    QAction* m_quitAction = nullptr;
    const QSize m_tipSize{400, 200};
    const QSize m_coordinatesSize{200, 100};
};
