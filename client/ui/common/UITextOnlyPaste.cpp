/*
 * Filters the box's key presses and answers a paste of only a picture or files with a tooltip.
 */
#include "UITextOnlyPaste.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QToolTip>

UITextOnlyPaste::UITextOnlyPaste(QPlainTextEdit* box)
    : QObject(box)
{
}

void UITextOnlyPaste::Install(QPlainTextEdit* box)
{
    if (box)
        box->installEventFilter(new UITextOnlyPaste(box));
}

const char* UITextOnlyPaste::TipText()
{
    return "这里只能发送文字，图片请用截图或文件发送";
}

bool UITextOnlyPaste::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
        return QObject::eventFilter(watched, event);
    const QMimeData* pasted = QApplication::clipboard()->mimeData();
    // Text wins: a clipboard with both text and a picture is pasted as usual.
    if (!pasted || pasted->hasText() || !(pasted->hasImage() || pasted->hasUrls()))
        return QObject::eventFilter(watched, event);
    // The cast holds because Install, the one maker of this filter, puts it on a QPlainTextEdit.
    auto* box = static_cast<QPlainTextEdit*>(watched);
    QToolTip::showText(box->mapToGlobal(QPoint(0, 0)), QString::fromUtf8(TipText()), box);
    // The key press ends here and does not reach the box.
    return true;
}
