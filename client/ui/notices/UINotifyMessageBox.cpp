/*
 * Shows a notice whose button opens m_url, and reports m_category when the notice is answered,
 * times out or is closed. Button and timer both go through ReportAndAskToClose, which emits the
 * category first and S_Closed second. The notice does not close itself there, so while it stays up
 * the timer reports and asks again.
 */
#include "UINotifyMessageBox.h"

#include "UIPlainText.h"

#include "IUIPageHost.h"
#include "ui_UINotifyMessageBox.h"

#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

UINotifyMessageBox::UINotifyMessageBox(QWidget* parent, int periodMs)
    : QWidget(parent)
    , m_ui(new Ui::UINotifyMessageBox)
    , m_timer(new QTimer())
{
    m_ui->setupUi(this);
    connect(m_ui->m_btnOk, &QToolButton::clicked, this, &UINotifyMessageBox::R_OKClicked);
    // A zero or negative period falls back to the default.
    m_timer->setInterval(periodMs > 0 ? periodMs : kPeriodMs);
    connect(m_timer, &QTimer::timeout, this, &UINotifyMessageBox::R_OnTimeOut);
    m_timer->start();
}

UINotifyMessageBox::~UINotifyMessageBox()
{
    m_timer->stop();
    m_timer->deleteLater();
    delete m_ui;
}

void UINotifyMessageBox::SetContent(const QString& text)
{
    UIPlainText::Set(m_ui->m_tipContent, text, UIPlainText::kTextChars);
}

QString UINotifyMessageBox::Content() const
{
    return m_ui->m_tipContent->text();
}

void UINotifyMessageBox::SetBtnText(const QString& text)
{
    m_ui->m_btnOk->setText(text);
}

void UINotifyMessageBox::SetUrl(const QString& url)
{
    if (!url.isEmpty())
        m_url = url;
}

void UINotifyMessageBox::SetCategory(const QString& category)
{
    m_category = category;
}

void UINotifyMessageBox::SetAutoClose(bool autoClose)
{
    // Only false touches the timer, which runs from the constructor on; true just records the
    // choice.
    m_autoClose = autoClose;
    if (!autoClose)
        m_timer->stop();
}

bool UINotifyMessageBox::IsTimerActive() const
{
    return m_timer->isActive();
}

void UINotifyMessageBox::R_OKClicked()
{
    if (!m_url.isEmpty()) {
        // Opened before the request to close, which may destroy the notice and m_url with it.
        if (IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get())
            host->OpenWebWindow(m_url);
    }
    ReportAndAskToClose();
}

void UINotifyMessageBox::R_OnTimeOut()
{
    ReportAndAskToClose();
}

void UINotifyMessageBox::ReportAndAskToClose()
{
    emit S_GotoUrlBegin(m_category);
    // A slot connected to S_Closed may delete the notice at once, so the flag is reset only if it
    // still exists.
    QPointer<UINotifyMessageBox> self(this);
    m_askingToClose = true;
    emit S_Closed();
    if (self)
        m_askingToClose = false;
}

void UINotifyMessageBox::closeEvent(QCloseEvent* event)
{
    // Reached with the flag clear when the close did not come from S_Closed, so the category is
    // still unreported.
    if (!m_askingToClose)
        emit S_GotoUrlBegin(m_category);
    QWidget::closeEvent(event);
}
