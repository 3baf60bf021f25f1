/*
 * Swallows key presses, so QLineEdit's own key handling never runs.
 */
#include "UI_SummaryTag_LineEdit.h"

UI_SummaryTag_LineEdit::UI_SummaryTag_LineEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

void UI_SummaryTag_LineEdit::keyPressEvent(QKeyEvent*)
{
}
