/*
 * Builds the box without a parent and leaves key handling to QTextEdit.
 */
#include "UITextEdit.h"

UITextEdit::UITextEdit(QWidget*)
    : QTextEdit(nullptr)
{
}

void UITextEdit::keyPressEvent(QKeyEvent* event)
{
    QTextEdit::keyPressEvent(event);
}
