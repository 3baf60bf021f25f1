/*
 * Gives a window a way out by Escape and, on request, a title bar drawn as a child widget. Attach
 * makes one helper per window, owned by the window and installed as its event filter. From then on
 * the filter keeps the bar as wide as the window, copies title changes into it and handles an
 * Escape that reaches the window.
 */
#include "UIWindowLeave.h"

#include "UIWindowDrag.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {
const char kLeaveName[] = "UIWindowLeave";
const char kBarName[] = "UIWindowLeaveTitleBar";
const char kExemptProperty[] = "tvLeftOnlyByItsOwnWay";
} // namespace

// Has to come before Attach, which is where the mark is read; a helper already attached keeps
// working.
void UIWindowLeave::Exempt(QWidget* window)
{
    if (window)
        window->setProperty(kExemptProperty, true);
}

UIWindowLeave* UIWindowLeave::Attach(QWidget* window, bool ownTitleBar)
{
    if (!window || window->property(kExemptProperty).toBool())
        return nullptr;
    // A second call returns the first helper, whatever its ownTitleBar says, so the margin and
    // height are not enlarged twice.
    if (UIWindowLeave* known = Of(window))
        return known;
    return new UIWindowLeave(window, ownTitleBar);
}

UIWindowLeave* UIWindowLeave::Of(const QWidget* window)
{
    return window ? window->findChild<UIWindowLeave*>(QLatin1String(kLeaveName), Qt::FindDirectChildrenOnly) : nullptr;
}

UIWindowLeave::UIWindowLeave(QWidget* window, bool ownTitleBar)
    : QObject(window)
    , m_window(window)
{
    // Of finds the helper by this name among the window's direct children.
    setObjectName(QLatin1String(kLeaveName));
    window->installEventFilter(this);
    if (ownTitleBar)
        BuildTitleBar();
}

void UIWindowLeave::BuildTitleBar()
{
    m_bar = new QWidget(m_window);
    m_bar->setObjectName(QLatin1String(kBarName));
    m_bar->setAttribute(Qt::WA_StyledBackground, true);
    m_bar->setStyleSheet(QStringLiteral("QWidget#%1{background-color: rgb(37, 170, 226);}"
                                        "QPushButton{background:transparent;border:none;color:white;font-size:18px;}"
                                        "QPushButton:hover,QPushButton:pressed{background-color:#56a6ec;}")
                             .arg(QLatin1String(kBarName)));
    auto* layout = new QHBoxLayout(m_bar);
    layout->setContentsMargins(6, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(m_bar);
    icon->setFixedSize(16, 16);
    icon->setScaledContents(true);
    // The window's own style sheet (a white page, say) must not paint the bar's parts.
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    icon->setPixmap(m_window->windowIcon().pixmap(16, 16));
    layout->addWidget(icon);
    m_title = new QLabel(m_bar);
    m_title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A title holding markup is shown as written.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setText(m_window->windowTitle());
    layout->addWidget(m_title, 1);
    m_close = new QPushButton(QStringLiteral("\u00d7"), m_bar);
    m_close->setToolTip(QStringLiteral("关闭"));
    m_close->setFixedSize(30, kTitleHeight);
    // Keeps the keyboard focus on the window's own controls.
    m_close->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_close);
    // Closes directly, unlike Escape, which first looks for a 取消 button.
    connect(m_close, &QPushButton::clicked, m_window, &QWidget::close);

    // The window's own layout keeps its space below the bar.
    const QMargins margins = m_window->contentsMargins();
    // A top margin of 0 becomes 30, which moves down what the window's layout places.
    m_window->setContentsMargins(margins.left(), margins.top() + kTitleHeight, margins.right(), margins.bottom());
    // A fixed-height window ignores a plain resize, so its fixed height itself has to grow: 400
    // becomes 430. Other windows are resized by the same amount, so the content keeps its height.
    if (m_window->minimumHeight() == m_window->maximumHeight() && m_window->minimumHeight() > 0)
        m_window->setFixedHeight(m_window->minimumHeight() + kTitleHeight);
    else
        m_window->resize(m_window->width(), m_window->height() + kTitleHeight);
    // The bar is in no layout of the window, so its place is set by hand here and again on each
    // resize.
    m_bar->setGeometry(0, 0, m_window->width(), kTitleHeight);
    m_bar->raise();
    m_bar->show();
    UIWindowDrag::Attach(m_bar);
}

bool UIWindowLeave::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        // Null when the window manager draws the title bar.
        if (m_bar)
            m_bar->setGeometry(0, 0, m_window->width(), kTitleHeight);
        break;
    case QEvent::WindowTitleChange:
        if (m_title)
            m_title->setText(m_window->windowTitle());
        break;
    case QEvent::KeyPress: {
        // Only an Escape no part of the window used reaches the window itself;
        // the window's own key handling goes first, and what it leaves ignored leaves.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            break;
        // Handlers that do not use a key ignore it, so the event has to start out accepted for the
        // check below to tell the two cases apart.
        key->accept();
        // Calling event() directly goes past the event filters, so this one is not entered again.
        // The cast is needed because event() is protected in QWidget but public in QObject.
        static_cast<QObject*>(m_window)->event(key);
        if (!key->isAccepted()) {
            key->accept();
            Leave();
        }
        // The window has already had the key above; returning false would deliver it a second
        // time.
        return true;
    }
    default:
        break;
    }
    return false;
}

// Clicking 取消 runs whatever the window does on a cancel, which a bare close might not.
void UIWindowLeave::Leave()
{
    for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) {
        // The text must match exactly, and a hidden or disabled button does not count. The first
        // match is clicked and the search ends.
        if (button->isVisibleTo(m_window) && button->isEnabled() && button->text() == QStringLiteral("取消")) {
            button->click();
            return;
        }
    }
    m_window->close();
}
