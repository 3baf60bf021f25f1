/*
 * Turns a key press in the line edit into the text of a hot key and emits it through S_AddHotKey.
 * The event filter sees the press before the edit does, and OfferKey emits it and closes the
 * window if FindHotkey finds nothing under that key. The delete button emits an empty key, and
 * cancel closes without emitting.
 */
#include "UIHotkeyWnd.h"

#include "HotKeyText.h"
#include "UIMessageTip.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"

#include "ui_UIHotkeyWnd.h"

#include <QKeyEvent>

UIHotkeyWnd::UIHotkeyWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIHotkeyWnd)
{
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    m_ui->m_hotkeyLineEdit->installEventFilter(this);
    connect(m_ui->m_delBtn, &QToolButton::clicked, this, &UIHotkeyWnd::R_OnDeleteBtnClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIHotkeyWnd::R_OnCancelBtnClick);
}

UIHotkeyWnd::~UIHotkeyWnd()
{
    delete m_ui;
}

bool UIHotkeyWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->m_hotkeyLineEdit && event->type() == QEvent::KeyPress) {
        auto* press = static_cast<QKeyEvent*>(event);
        const QString key = HotKeyText::FromKey(press->key(), press->modifiers());
        // An empty text means the press gives no hot key, and the window goes on waiting.
        if (!key.isEmpty())
            OfferKey(key);
    }
    return QWidget::eventFilter(watched, event);
}

void UIHotkeyWnd::OfferKey(const QString& key)
{
    if (DbUiService::GetInstance()->CommonWordService()->FindHotkey(key)) {
        UIMessageTip::Show(QStringLiteral("提示"), QStringLiteral("热键已存在，请重新输入!"));
        return;
    }
    emit S_AddHotKey(key);
    // With WA_DeleteOnClose the deletion is deferred to the event loop, so eventFilter can still
    // return through this object.
    close();
}

void UIHotkeyWnd::R_OnCancelBtnClick()
{
    close();
}

void UIHotkeyWnd::R_OnDeleteBtnClick()
{
    // The phrase loses its hot key: the dialogs offer no other way to clear it.
    m_ui->m_hotkeyLineEdit->clear();
    emit S_AddHotKey(QString());
    close();
}
