/*
 * Finds the phrases that match what is being typed and shows them in a pop-up. OfferForInput
 * drives it: it checks the setting, makes the window if there is none, searches, and then places
 * and shows it or hides it. The rows come from a shared list model, to which the pop-up's list is
 * attached for as long as the window lives.
 */
#include "UICommonWordSearchWnd.h"

#include "IUIController.h"
#include "UIChatCommonWordListModel.h"
#include "UICommonWordListPanel.h"

#include "ui_UICommonWordSearchWnd.h"

#include <QEvent>

UICommonWordSearchWnd::UICommonWordSearchWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UICommonWordSearchWnd)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    UIChatCommonWordListModel::GetInstance()->Attach(m_ui->m_my_chat_commonWordListWidget);
    // The window filters its own events, which is how eventFilter gets to see it lose activation.
    installEventFilter(this);
}

UICommonWordSearchWnd::~UICommonWordSearchWnd()
{
    // The model outlives the pop-up and must not call a deleted list.
    UIChatCommonWordListModel::GetInstance()->Detach(m_ui->m_my_chat_commonWordListWidget);
    delete m_ui;
}

UICommonWordListPanel* UICommonWordSearchWnd::ListPanel() const
{
    return m_ui->m_my_chat_commonWordListWidget;
}

bool UICommonWordSearchWnd::SearchCommonWord(const QString& text)
{
    UIChatCommonWordListModel::GetInstance()->Refresh(text);
    // The count is read at once, so Refresh must have filled the attached list by the time it
    // returns.
    return m_ui->m_my_chat_commonWordListWidget->count() != 0;
}

bool UICommonWordSearchWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowDeactivate) {
        hide();
        return true;
    }
    return false;
}

void UICommonWordSearchWnd::OfferForInput(QPointer<UICommonWordSearchWnd>* popup, const QString& sendBoxText,
                                          QWidget* inputArea, QWidget* sendBox)
{
    // A missing setting reads as "0", so the feature is off unless turned on.
    if (IUIController::GetInstance()->GetConfigValue(QStringLiteral("intelligentinput"), QStringLiteral("0"))
        == QLatin1String("0"))
        return;
    const QString text = sendBoxText.trimmed();
    if (text.isEmpty()) {
        if (*popup)
            (*popup)->hide();
        return;
    }
    // The caller's QPointer turns null if the pop-up is deleted, and the next search then makes a
    // new one.
    if (!*popup)
        *popup = new UICommonWordSearchWnd();
    if (!(*popup)->SearchCommonWord(text)) {
        (*popup)->hide();
        return;
    }
    const QPoint at = inputArea->mapToGlobal(inputArea->pos());
    (*popup)->move(at.x() - 2, at.y() - 148);
    (*popup)->show();
    sendBox->setFocus();
}
