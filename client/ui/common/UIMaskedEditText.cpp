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
    if (!box)
        return;
    // At the caret, where the agent looks: below the box it could lie over
    // the button he presses next.
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QToolTip::showText(box->mapToGlobal(caret.bottomLeft()), RefusalTip(m_caption), box);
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
    if (m_text)
        PutBack(shown);
    else
        PutShown(m_masked.Shown());
    Refuse();
}

void UIMaskedEditText::PutBack(const QString& shown)
{
    // Only what the edit changed goes back: the box keeps its scroll place,
    // and nothing under the pointer moves (a tip would go with it).
    const QString before = m_masked.Shown();
    const int shorter = int(qMin(before.size(), shown.size()));
    int prefix = 0;
    while (prefix < shorter && before.at(prefix) == shown.at(prefix))
        ++prefix;
    int suffix = 0;
    while (suffix < shorter - prefix && before.at(before.size() - 1 - suffix) == shown.at(shown.size() - 1 - suffix))
        ++suffix;
    m_setting = true;
    QTextCursor edit(m_text->document());
    edit.setPosition(prefix);
    edit.setPosition(int(shown.size()) - suffix, QTextCursor::KeepAnchor);
    edit.insertText(before.mid(prefix, before.size() - suffix - prefix));
    QTextCursor cursor = m_text->textCursor();
    const int end = int(before.size());
    cursor.setPosition(qMin(m_anchor, end));
    cursor.setPosition(qMin(m_position, end), QTextCursor::KeepAnchor);
    m_text->setTextCursor(cursor);
    m_setting = false;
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
