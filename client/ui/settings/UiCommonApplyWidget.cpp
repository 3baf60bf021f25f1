/*
 * Wraps a page in a modal window and passes its button clicks on as signals. SetContentWidget
 * hands the frame to the page through S_SetConnect, and the page then connects itself to
 * S_ClickSave and S_ClickApply. Cancel, Escape and OK all end in onCancelClicked, which closes and
 * thereby deletes the frame.
 */
#include "UiCommonApplyWidget.h"

#include "ui_UiCommonApplyWidget.h"

#include <QKeyEvent>

UiCommonApplyWidget::UiCommonApplyWidget(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UiCommonApplyWidget)
{
    m_ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    // Closed by its title bar too, the frame goes away with its page.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(m_ui->m_cancelbtn, &QToolButton::clicked, this, &UiCommonApplyWidget::onCancelClicked);
    connect(m_ui->m_applybtn, &QToolButton::clicked, this, &UiCommonApplyWidget::onApplyClicked);
    connect(m_ui->m_okbtn, &QToolButton::clicked, this, &UiCommonApplyWidget::onOkClicked);
}

UiCommonApplyWidget::~UiCommonApplyWidget()
{
    delete m_ui;
}

void UiCommonApplyWidget::SetContentWidget(QWidget* page)
{
    if (!page)
        return;
    // Read before the layout takes the page, since the layout may resize it.
    m_contentWidth = page->width();
    m_contentHeight = page->height();
    m_ui->m_contentLayout->addWidget(page);
    setFixedSize(m_contentWidth, m_contentHeight);
    // The page is known only as a QWidget, so its signal is looked up by name; a page without it
    // is still shown but never receives the frame.
    if (page->metaObject()->indexOfSignal("S_SetConnect(QWidget*)") >= 0)
        connect(this, SIGNAL(S_SetConnect(QWidget*)), page, SIGNAL(S_SetConnect(QWidget*)));
    emit S_SetConnect(this);
}

void UiCommonApplyWidget::ShowWnd()
{
    show();
}

void UiCommonApplyWidget::R_Clicked()
{
    onCancelClicked();
}

void UiCommonApplyWidget::onCancelClicked()
{
    setAttribute(Qt::WA_DeleteOnClose);
    close();
}

void UiCommonApplyWidget::onApplyClicked()
{
    emit S_ClickApply();
}

void UiCommonApplyWidget::onOkClicked()
{
    // Saving comes before closing, while the page still exists.
    emit S_ClickSave();
    onCancelClicked();
}

void UiCommonApplyWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        onCancelClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}
