#include "UIMessageBox.h"

#include "UIPlainText.h"
#include "UIWindowLeave.h"

#include "IWindowControl.h"

#include "ui_UIMessageBox.h"

#include <QKeyEvent>

UIMessageBox::UIMessageBox(QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui::UIMessageBox)
{
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->setupUi(this);
    connect(m_ui->m_btnOk, &QToolButton::clicked, this, &UIMessageBox::R_OKClicked);
    connect(m_ui->m_btnCancel, &QToolButton::clicked, this, &UIMessageBox::R_CancelClicked);
    m_ui->m_btnCancel->hide();
}

UIMessageBox::~UIMessageBox()
{
    delete m_ui;
}

void UIMessageBox::SetContent(const QString& text)
{
    UIPlainText::Set(m_ui->m_tipContent, text, UIPlainText::kTextChars);
}

QString UIMessageBox::Content() const
{
    return m_ui->m_tipContent->text();
}

void UIMessageBox::SetCancelBtnVisible(bool visible)
{
    m_ui->m_btnCancel->setVisible(visible);
}


void UIMessageBox::showEvent(QShowEvent* event)
{
    // Without a window manager nothing draws the box's title and close
    // button: it draws its own, before the login as after it.
    UIWindowLeave::Attach(this, !IWindowControl::Instance().HasWindowManager());
    QDialog::showEvent(event);
    // The agent answers with the keyboard at once, window manager or not.
    activateWindow();
    m_ui->m_btnOk->setFocus(Qt::ActiveWindowFocusReason);
}

void UIMessageBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (m_ui->m_btnCancel->isVisible() && m_ui->m_btnCancel->hasFocus())
        R_CancelClicked();
    else
        R_OKClicked();
}

void UIMessageBox::R_OKClicked()
{
    emit S_ResultOK(true);
    close();
}

void UIMessageBox::R_CancelClicked()
{
    emit S_ResultOK(false);
    close();
}
