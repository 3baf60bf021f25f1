/*
 * Shows a text with an OK button and a repeating timer, both of which end in S_Closed. The tip
 * does not close itself: the signal asks the frame around it, and the timer asks again at each
 * interval until the tip is gone. Show makes a tip, fills it and hands it to the frame presenter.
 */
#include "UIMessageTip.h"

#include "UIPlainText.h"

#include "IUIFramePresenter.h"

#include "ui_UIMessageTip.h"

#include <QKeyEvent>
#include <QTimer>

namespace {
const int kTipIntervalMs = 30000;
}

UIMessageTip::UIMessageTip(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIMessageTip)
    , m_timer(new QTimer())
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    m_timer->setInterval(kTipIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &UIMessageTip::R_OnTimeOut);
    m_timer->start();
    connect(m_ui->m_btnOk, &QToolButton::clicked, this, &UIMessageTip::R_OKClicked);
}

UIMessageTip::~UIMessageTip()
{
    m_timer->stop();
    // The timer has no parent, so it must be freed here; deleteLater also covers a tip destroyed
    // from inside its own timeout signal.
    m_timer->deleteLater();
    delete m_ui;
}

void UIMessageTip::SetContent(const QString& text)
{
    UIPlainText::Set(m_ui->m_tipContent, text, UIPlainText::kTextChars);
}

QString UIMessageTip::Content() const
{
    return m_ui->m_tipContent->text();
}

void UIMessageTip::SetInterval(int msec)
{
    if (msec <= 0)
        return; // a zero interval would ask to close at once, over and over
    // Calling SetInterval(5000) twenty seconds into the default wait gives five more seconds from
    // now.
    m_timer->setInterval(msec);
    m_timer->start();
}

int UIMessageTip::Interval() const
{
    return m_timer->interval();
}

void UIMessageTip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The agent answers with the keyboard at once, window manager or not.
    window()->activateWindow();
    m_ui->m_btnOk->setFocus(Qt::ActiveWindowFocusReason);
}

void UIMessageTip::keyPressEvent(QKeyEvent* event)
{
    // A Qt tool button leaves Return and Enter unhandled, so they rise from the focused OK button
    // to the tip.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    R_OKClicked();
}

void UIMessageTip::R_OKClicked()
{
    emit S_Closed();
}

void UIMessageTip::R_OnTimeOut()
{
    emit S_Closed();
}

void UIMessageTip::Show(const QString& title, const QString& text)
{
    auto* tip = new UIMessageTip();
    tip->SetContent(text);
    if (IUIFramePresenter* frames = UIServiceSlot<IUIFramePresenter>::Get())
        frames->ShowCentred(tip, title, true);
}
