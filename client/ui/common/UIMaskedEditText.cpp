#include "UIMaskedEditText.h"

#include "UISearchCBox.h"

#include <QLineEdit>
#include <QTextEdit>

UIMaskedEditText::UIMaskedEditText(QLineEdit* box)
    : QObject(box)
    , m_line(box)
{
    connect(box, &QLineEdit::textChanged, this, &UIMaskedEditText::R_Changed);
}

UIMaskedEditText::UIMaskedEditText(QTextEdit* box)
    : QObject(box)
    , m_text(box)
{
    connect(box, &QTextEdit::textChanged, this, &UIMaskedEditText::R_Changed);
}

void UIMaskedEditText::SetText(const QString& stored)
{
    m_masked = MaskedText(stored);
    m_setting = true;
    if (auto* search = qobject_cast<UISearchCBox*>(m_line.data()))
        search->SetText(m_masked.Shown());
    else if (m_line)
        m_line->setText(m_masked.Shown());
    else if (m_text)
        m_text->setPlainText(m_masked.Shown());
    m_setting = false;
    // A box may hold the text a little otherwise than it was given (a line
    // box keeps to its maximum length).
    m_masked.Follow(Shown());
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

void UIMaskedEditText::R_Changed()
{
    if (!m_setting)
        m_masked.Follow(Shown(), Cursor());
}
