#include "UIMaskedEditText.h"

#include "UIMaskedLineGuard.h"
#include "UISearchCBox.h"

#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolTip>

UIMaskedEditText::UIMaskedEditText(QLineEdit* box, const QString& caption)
    : QObject(box)
    , m_line(box)
    , m_caption(caption)
{
    // A line box refuses the edit before it takes it: its undo steps and
    // selection stay as they were.
    box->setValidator(new UIMaskedLineGuard([this](const QString& text, int cursor) { return Check(text, cursor); }, this));
    connect(box, &QLineEdit::textChanged, this, &UIMaskedEditText::R_Changed);
}

UIMaskedEditText::UIMaskedEditText(QTextEdit* box, const QString& caption)
    : QObject(box)
    , m_text(box)
    , m_caption(caption)
{
    connect(box, &QTextEdit::textChanged, this, &UIMaskedEditText::R_Changed);
    connect(box, &QTextEdit::cursorPositionChanged, this, &UIMaskedEditText::R_CursorMoved);
    connect(box, &QTextEdit::selectionChanged, this, &UIMaskedEditText::R_CursorMoved);
}

QString UIMaskedEditText::RefusalTip(const QString& caption)
{
    return QStringLiteral("“%1”中隐藏的号码不能只改其中几位：请选中整个号码后重新输入。").arg(caption);
}

void UIMaskedEditText::SetText(const QString& stored)
{
    m_masked = MaskedText(stored);
    PutShown(m_masked.Shown());
    // A box may hold the text a little otherwise than it was given (a line
    // box keeps to its maximum length).
    m_masked.Follow(Shown());
    R_CursorMoved();
}

void UIMaskedEditText::PutShown(const QString& text)
{
    m_setting = true;
    if (auto* search = qobject_cast<UISearchCBox*>(m_line.data()))
        search->SetText(text);
    else if (m_line)
        m_line->setText(text);
    else if (m_text)
        m_text->setPlainText(text);
    m_setting = false;
}

QString UIMaskedEditText::Text() const
{
    return m_masked.WholeOf(Shown());
}

QString UIMaskedEditText::Shown() const
{
    if (m_line)
        return m_line->text();
    return m_text ? m_text->toPlainText() : QString();
}

int UIMaskedEditText::Cursor() const
{
    if (m_line)
        return m_line->cursorPosition();
    return m_text ? m_text->textCursor().position() : -1;
}

bool UIMaskedEditText::Check(const QString& text, int cursor)
{
    if (m_setting || m_masked.Allows(text, cursor))
        return true;
    Refuse();
    return false;
}

void UIMaskedEditText::Refuse()
{
    QWidget* box = m_line ? static_cast<QWidget*>(m_line.data()) : m_text.data();
    if (box)
        QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())), RefusalTip(m_caption), box);
}

void UIMaskedEditText::R_Changed()
{
    if (m_setting)
        return;
    const QString shown = Shown();
    if (m_masked.Allows(shown, Cursor())) {
        m_masked.Follow(shown, Cursor());
        R_CursorMoved();
        return;
    }
    // The text box takes an edit before anybody may refuse it (a line box
    // too when its undo brings a text back): the text goes back as it was.
    PutShown(m_masked.Shown());
    if (m_text) {
        QTextCursor cursor = m_text->textCursor();
        const int end = int(m_masked.Shown().size());
        cursor.setPosition(qMin(m_anchor, end));
        cursor.setPosition(qMin(m_position, end), QTextCursor::KeepAnchor);
        m_text->setTextCursor(cursor);
    }
    Refuse();
}

void UIMaskedEditText::R_CursorMoved()
{
    // Only where the text is the one followed: during a change the cursor
    // already stands where the change put it.
    if (!m_text || m_setting || m_text->toPlainText() != m_masked.Shown())
        return;
    const QTextCursor cursor = m_text->textCursor();
    m_anchor = cursor.anchor();
    m_position = cursor.position();
}
