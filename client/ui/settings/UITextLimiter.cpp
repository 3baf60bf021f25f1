#include "UITextLimiter.h"

#include <QTextCursor>
#include <QTextEdit>

bool UITextLimiter::Cut(QTextEdit* edit, int maxLength)
{
    if (!edit)
        return false;
    const QString text = edit->toPlainText();
    const int excess = text.size() - maxLength;
    if (excess <= 0)
        return false;
    const int cursor = edit->textCursor().position();
    // A text set from outside has its cursor at the start: keep its beginning.
    const QString kept = cursor >= excess ? text.left(cursor - excess) + text.mid(cursor) : text.left(maxLength);
    edit->setPlainText(kept);
    QTextCursor end = edit->textCursor();
    end.setPosition(kept.size());
    edit->setTextCursor(end);
    return true;
}
