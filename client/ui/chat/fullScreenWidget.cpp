/*
 * Shows a picture of the desktop full screen and lets the user drag out a rectangle, move it,
 * resize it by eight handles, and save it or hand it to the host by a double click. Mouse events
 * only change m_state and the drag points; UpdateSelectRect derives the rectangle, its picture and
 * the handle squares from them, on release and on each paint outside Idle. A background must be
 * loaded first, since its size also bounds the moves. Whichever way the overlay closes,
 * HideScreenWnd tells the host.
 */
#include "fullScreenWidget.h"

#include "UISaveFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cstdlib>

namespace {

const QColor kOutline(0, 0, 255);
constexpr int kKeysLookMs = 300;

// Spans all screens of the virtual desktop; without a primary screen it is a null rectangle, which
// showEvent tests for.
QRect DesktopGeometry()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

} // namespace

fullScreenWidget::fullScreenWidget()
    : QWidget(nullptr)
{
    setWindowState(Qt::WindowFullScreen | Qt::WindowActive);
    setFocusPolicy(Qt::StrongFocus);
    m_contextMenu = new QMenu(this);
    m_saveAction = new QAction(QStringLiteral("保存选区"), this);
    m_cancelAction = new QAction(QStringLiteral("重选"), this);
    m_quitAction = new QAction(QStringLiteral("退出"), this);
    connect(m_saveAction, &QAction::triggered, this, &fullScreenWidget::savePixmap);
    connect(m_cancelAction, &QAction::triggered, this, &fullScreenWidget::cancelSelectedRect);
    connect(m_quitAction, &QAction::triggered, this, &fullScreenWidget::R_QuitWnd);
    ResetSelection();
}

fullScreenWidget::~fullScreenWidget() = default;

QPixmap fullScreenWidget::getFullScreenPixmap()
{
    ResetSelection();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPixmap();
    // Window 0 is the whole desktop, every screen of it, in device pixels.
    QPixmap desktop = screen->grabWindow(0);
    // Drawn at this ratio, 3840 device pixels at ratio 2 cover 1920 logical ones, the unit of the
    // mouse points; CutSelection converts back.
    desktop.setDevicePixelRatio(screen->devicePixelRatio());
    return desktop;
}

bool fullScreenWidget::MayOpen()
{
    // A modal dialog blocks input to the other windows, so an overlay opened over one could not be
    // used or closed.
    return QApplication::activeModalWidget() == nullptr;
}

void fullScreenWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a window manager the full-screen state alone does not cover the desktop.
    const QRect desktop = DesktopGeometry();
    if (desktop.isValid() && geometry() != desktop)
        setGeometry(desktop);
    // Cleared on each show, so that KeepTheKeys may still claim the keys when no window of this
    // program is active yet.
    m_keysOnceHeld = false;
    BringToFront();
    // The window system may hand the keys elsewhere before it maps the
    // overlay: a look once it is up.
    QTimer::singleShot(kKeysLookMs, this, &fullScreenWidget::KeepTheKeys);
}

void fullScreenWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Looks on a later turn of the event loop, when the change of active window is through and
    // KeepTheKeys can see who took over.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        QTimer::singleShot(0, this, &fullScreenWidget::KeepTheKeys);
}

// Takes the activation back unless a dialog or menu of this program needs it. If another window of
// this program is active, the overlay comes forward again. If none is, it does so only while it
// has not been active since this show; after that the loss counts as the user's own switch.
void fullScreenWidget::KeepTheKeys()
{
    if (!isVisible() || isActiveWindow() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // Another program the agent turned to keeps them.
    if (QApplication::activeWindow() == nullptr && m_keysOnceHeld)
        return;
    BringToFront();
}

void fullScreenWidget::BringToFront()
{
    // Every time, not only the first: a window mapped again keeps its old
    // place in the stack (below a main window raised since), and only the
    // first show activated it by its initial state, so Escape went elsewhere.
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

bool fullScreenWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_keysOnceHeld = true;
    return QWidget::event(event);
}

// Returns to Idle but leaves m_selectRect and m_selectedPixmap as they were. They are not used in
// Idle: painting stops at the tip, hit tests fail and a double click is ignored.
void fullScreenWidget::ResetSelection()
{
    m_state = Idle;
    m_handle = 0;
    m_startPoint = m_endPoint = m_moveStartPoint = m_moveEndPoint = QPoint(0, 0);
    for (QRect& handle : m_handleRects)
        handle = QRect();
    setCursor(Qt::CrossCursor);
}

void fullScreenWidget::loadBackgroundPixmap(QPixmap pixmap)
{
    const QRect desktop = DesktopGeometry();
    // Without a window manager the full-screen state alone does not cover the desktop.
    setGeometry(desktop);
    loadBackgroundPixmap(pixmap, 0, 0, desktop.width(), desktop.height());
    // An overlay already on screen gets no new showEvent, so it is raised and repainted here.
    if (isVisible()) {
        BringToFront();
        update();
    }
}

// The position only places the drawing, while width and height also limit ClampMove and centre the
// tip. Any earlier selection is dropped, as it belonged to the old picture.
void fullScreenWidget::loadBackgroundPixmap(QPixmap pixmap, int x, int y, int width, int height)
{
    m_backgroundPixmap = pixmap;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    ResetSelection();
}

// ---- rectangle maths ----

QRect fullScreenWidget::RectFromPoints(const QPoint& p, const QPoint& q)
{
    // The points may come in any order. The size is the plain difference: (110,70) and (10,20)
    // give x 10, y 20, width 100, height 50.
    return QRect(qMin(p.x(), q.x()), qMin(p.y(), q.y()), std::abs(p.x() - q.x()), std::abs(p.y() - q.y()));
}

// Cuts the drag offset so that the moved rectangle stays inside the background, and writes it back
// into m_moveEndPoint. With m_width 1920 and a rectangle from x 1800 to 1900, a drag of +50
// becomes +20.
void fullScreenWidget::ClampMove()
{
    const QRect r = RectFromPoints(m_startPoint, m_endPoint);
    // Left plus width, because QRect::right() is one less and would let the rectangle slip a pixel
    // past the edge.
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    QPoint d = m_moveEndPoint - m_moveStartPoint;
    if (r.left() + d.x() < 0)
        d.setX(-r.left());
    if (r.top() + d.y() < 0)
        d.setY(-r.top());
    if (right + d.x() > m_width)
        d.setX(m_width - right);
    if (bottom + d.y() > m_height)
        d.setY(m_height - bottom);
    m_moveEndPoint = m_moveStartPoint + d;
}

// Shifts both corners by the same clamped offset, so the size is kept. The corners themselves are
// not changed, so repeated calls during a drag do not add up.
QRect fullScreenWidget::MovedRect()
{
    ClampMove();
    const QPoint d = m_moveEndPoint - m_moveStartPoint;
    return RectFromPoints(m_startPoint + d, m_endPoint + d);
}

// Handles count clockwise from 1 at the top left to 8 at the left middle. The opposite corner or
// side stays fixed, and pulling past it flips the rectangle: with x from 100 to 200, handle 4
// pulled to x 60 gives left 60 and width 40.
QRect fullScreenWidget::ResizedRect() const
{
    const QRect r = RectFromPoints(m_startPoint, m_endPoint);
    const int right = r.left() + r.width();
    const int bottom = r.top() + r.height();
    const QPoint m = m_moveEndPoint;
    switch (m_handle) {
    case 1:
        return RectFromPoints(QPoint(right, bottom), m);
    case 2:
        return QRect(r.left(), qMin(m.y(), bottom), r.width(), std::abs(m.y() - bottom));
    case 3:
        return RectFromPoints(QPoint(r.left(), bottom), m);
    case 4:
        return QRect(qMin(r.left(), m.x()), r.top(), std::abs(r.left() - m.x()), r.height());
    case 5:
        return RectFromPoints(QPoint(r.left(), r.top()), m);
    case 6:
        return QRect(r.left(), qMin(r.top(), m.y()), r.width(), std::abs(m.y() - r.top()));
    case 7:
        return RectFromPoints(QPoint(right, r.top()), m);
    case 8:
        return QRect(qMin(m.x(), right), r.top(), std::abs(right - m.x()), r.height());
    default:
        return r;
    }
}

// During a drag this follows the pointer; otherwise the two corner points are the rectangle. Not
// const, because MovedRect may trim m_moveEndPoint.
QRect fullScreenWidget::CurrentRect()
{
    if (m_state == Moving)
        return MovedRect();
    if (m_state == Resizing)
        return ResizedRect();
    return RectFromPoints(m_startPoint, m_endPoint);
}

// Gives 1 to 8, or 0 for no handle. On a tiny selection the squares overlap and the lowest number
// wins.
int fullScreenWidget::HitHandle(const QPoint& point) const
{
    if (m_state == Idle || m_state == Selecting)
        return 0;
    for (int i = 0; i < 8; ++i) {
        if (m_handleRects[i].contains(point))
            return i + 1;
    }
    return 0;
}

bool fullScreenWidget::IsInSelection(const QPoint& point)
{
    if (m_state == Idle || m_state == Selecting)
        return false;
    return CurrentRect().contains(point);
}

QRect fullScreenWidget::GetHandleRect(int handle) const
{
    return handle >= 1 && handle <= 8 ? m_handleRects[handle - 1] : QRect();
}

void fullScreenWidget::CommitRect()
{
    m_startPoint = m_selectRect.topLeft();
    // Not bottomRight(), which is one pixel short: left 10 and width 100 must give end x 110, or
    // the rectangle would shrink with each commit.
    m_endPoint = QPoint(m_selectRect.left() + m_selectRect.width(), m_selectRect.top() + m_selectRect.height());
    m_moveStartPoint = m_moveEndPoint = QPoint(0, 0);
}

// ---- mouse and keys ----

void fullScreenWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->pos();
    // Only Idle starts a new rectangle. Once one exists, a press outside it and its handles
    // changes nothing, and the selection must be cancelled first.
    if (m_state == Idle) {
        m_state = Selecting;
        m_startPoint = pos;
        m_endPoint = pos;
        return;
    }
    const int handle = HitHandle(pos);
    // The handle squares reach into the selection, so a hit on one has to rule out a move.
    if (IsInSelection(pos) && handle == 0) {
        m_state = Moving;
        m_moveStartPoint = m_moveEndPoint = pos;
    } else if (handle != 0) {
        m_state = Resizing;
        m_handle = handle;
        m_moveStartPoint = m_moveEndPoint = pos;
    }
}

void fullScreenWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_state == Selecting) {
        m_state = Selected;
        m_endPoint = event->pos();
    } else if (m_state == Moving) {
        m_state = Moved;
        m_moveEndPoint = event->pos();
    } else if (m_state == Resizing) {
        m_state = Resized;
        m_moveEndPoint = event->pos();
    } else {
        // Reached when the press started no drag, for instance outside the selection.
        return;
    }
    // The rectangle is settled now, whether or not a paint follows.
    UpdateSelectRect();
    update();
}

void fullScreenWidget::mouseDoubleClickEvent(QMouseEvent*)
{
    // The first click of the pair has already run through press and release, so inside a selection
    // the state is Moved by now. Two clicks on an untouched overlay also get here, with an empty
    // selection and thus a null pixmap.
    if (m_state != Selected && m_state != Moved && m_state != Resized)
        return;
    // Gone before the host acts on the picture: a tip or a question it shows
    // must not open under the overlay.
    hide();
    emit finishPixmap(m_selectedPixmap);
    emit HideScreenWnd();
}

void fullScreenWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->pos();
    if (m_state == Selecting) {
        m_endPoint = pos;
        update();
    } else if (m_state == Moving || m_state == Resizing) {
        // Only the point is stored; the paint that update() asks for works out the rectangle.
        m_moveEndPoint = pos;
        update();
    }
    UpdateCursor(pos);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over the handles.
    setMouseTracking(true);
}

void fullScreenWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return;
    ResetSelection();
    HideAndReport();
}

void fullScreenWidget::HideAndReport()
{
    hide();
    emit HideScreenWnd();
}

QMenu* fullScreenWidget::PrepareContextMenu(const QPoint& point)
{
    // The actions belong to the overlay, not to the menu, so clear() takes them out without
    // deleting them and they can be added again.
    m_contextMenu->clear();
    if (IsInSelection(point)) {
        m_contextMenu->addAction(m_saveAction);
    } else {
        m_contextMenu->addAction(m_cancelAction);
        m_contextMenu->addAction(m_quitAction);
    }
    return m_contextMenu;
}

void fullScreenWidget::contextMenuEvent(QContextMenuEvent* event)
{
    PrepareContextMenu(event->pos())->exec(event->globalPos());
}

void fullScreenWidget::cancelSelectedRect()
{
    ResetSelection();
    update();
}

void fullScreenWidget::R_QuitWnd()
{
    HideAndReport();
}

void fullScreenWidget::savePixmap()
{
    const QString path = UISaveFileDialog::Ask(this, QStringLiteral("保存图片"), QDir::currentPath(),
                                               QStringLiteral("Images (*.jpg *.png *.bmp)"));
    // No path chosen: the overlay stays open with its selection.
    if (path.isEmpty())
        return;
    // The format name comes from the suffix, so "shot.png" is written as "PNG".
    m_selectedPixmap.save(path, QFileInfo(path).suffix().toUpper().toLatin1().constData());
    HideAndReport();
}

// ---- painting ----

QPixmap fullScreenWidget::CutSelection(const QRect& rect) const
{
    if (rect.isEmpty())
        return QPixmap();
    // The background may hold more device pixels than logical ones.
    const qreal ratio = m_backgroundPixmap.devicePixelRatio();
    // At ratio 1.5, x 100 and width 200 become device x 150 and width 300. The cut gets the same
    // ratio below, so it draws 200 wide again.
    const QRect device(qRound(rect.x() * ratio), qRound(rect.y() * ratio), qRound(rect.width() * ratio),
                       qRound(rect.height() * ratio));
    QPixmap cut = m_backgroundPixmap.copy(device);
    cut.setDevicePixelRatio(ratio);
    return cut;
}

void fullScreenWidget::UpdateSelectRect()
{
    switch (m_state) {
    case Selecting:
    case Selected:
        m_selectRect = RectFromPoints(m_startPoint, m_endPoint);
        break;
    case Moving:
    case Moved:
        m_selectRect = MovedRect();
        break;
    case Resizing:
    case Resized:
        m_selectRect = ResizedRect();
        break;
    default:
        return;
    }
    m_selectedPixmap = CutSelection(m_selectRect);
    const QRect r = m_selectRect;
    // Here the last pixel inside is wanted, so that the handles sit on the edge: left 100 and
    // width 200 give right 299 and midX 199.
    const int right = r.left() + r.width() - 1;
    const int bottom = r.top() + r.height() - 1;
    const int midX = (r.left() + right) / 2;
    const int midY = (r.top() + bottom) / 2;
    // This order defines the handle numbers that HitHandle, ResizedRect and SetHandleCursor rely
    // on; change them together.
    const QPoint points[8] = {{r.left(), r.top()}, {midX, r.top()},  {right, r.top()},    {right, midY},
                              {right, bottom},     {midX, bottom},   {r.left(), bottom},  {r.left(), midY}};
    for (int i = 0; i < 8; ++i)
        m_handleRects[i] = QRect(points[i] - QPoint(2, 2), QSize(6, 6));
    // During a drag the corners must stay as they were at the press, because each paint measures
    // the whole offset from there.
    if (m_state == Moved || m_state == Resized)
        CommitRect();
}

void fullScreenWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(m_x, m_y, m_backgroundPixmap);
    // Dims everything; DrawSelection then puts the bright cut back on top.
    painter.fillRect(QRect(m_x, m_y, m_width, m_height), QColor(0, 0, 0, 100));
    painter.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
    if (m_state == Idle) {
        DrawTip(painter);
        return;
    }
    // Mouse moves leave the rectangle stale, so it is brought up to date before drawing.
    UpdateSelectRect();
    DrawSelection(painter);
    DrawCoordinates(painter);
}

void fullScreenWidget::DrawTip(QPainter& painter)
{
    const QRect box((m_width - m_tipSize.width()) / 2, (m_height - m_tipSize.height()) / 2, m_tipSize.width(),
                    m_tipSize.height());
    painter.fillRect(box, QColor(100, 100, 100, 200));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter,
                     QStringLiteral("温馨提示\n鼠标拖动进行截屏;截屏区域内右键保存;\n截屏区域外右键取消;ESC退出;"));
}

void fullScreenWidget::DrawSelection(QPainter& painter)
{
    if (m_selectRect.width() > 0 && m_selectRect.height() != 0)
        painter.drawPixmap(m_selectRect.topLeft(), m_selectedPixmap);
    // Uses the outline pen set in paintEvent, so this has to run before DrawCoordinates switches
    // to black.
    painter.drawRect(m_selectRect);
    DrawHandles(painter);
}

void fullScreenWidget::DrawHandles(QPainter& painter)
{
    for (const QRect& handle : m_handleRects)
        painter.fillRect(handle, kOutline);
}

void fullScreenWidget::DrawCoordinates(QPainter& painter)
{
    const QRect r = m_selectRect;
    // The label sits above the selection if it fits there, otherwise inside its top edge. For a
    // label 60 high, a selection at y 100 puts it at 40, one at y 50 leaves it at 50.
    const int top = r.top() > m_coordinatesSize.height() ? r.top() - m_coordinatesSize.height() : r.top();
    const QRect box(QPoint(r.left() + 5, top), m_coordinatesSize);
    painter.fillRect(box, QColor(239, 234, 228, 200));
    painter.setPen(Qt::black);
    const QString text = QStringLiteral(" 坐标信息\n x:%1 y:%2\n w:%3 h:%4")
                             .arg(r.left(), 4)
                             .arg(r.top(), 4)
                             .arg(r.width(), 4)
                             .arg(r.height(), 4);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---- cursor ----

void fullScreenWidget::UpdateCursor(const QPoint& point)
{
    switch (m_state) {
    case Idle:
    case Selecting:
        setCursor(Qt::CrossCursor);
        break;
    case Moving:
        setCursor(Qt::OpenHandCursor);
        break;
    case Resizing:
        // Goes by the handle grabbed at the press, since the pointer need not stay over its
        // square.
        SetHandleCursor(m_handle);
        break;
    default:
        if (IsInSelection(point))
            setCursor(Qt::OpenHandCursor);
        else
            SetHandleCursor(HitHandle(point));
        break;
    }
}

// Opposite handles share a cursor, as they pull along the same line; 0, no handle, gives the
// arrow.
void fullScreenWidget::SetHandleCursor(int handle)
{
    switch (handle) {
    case 1:
    case 5:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case 3:
    case 7:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case 2:
    case 6:
        setCursor(Qt::SizeVerCursor);
        break;
    case 4:
    case 8:
        setCursor(Qt::SizeHorCursor);
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}
