#pragma once

#include "MaskedText.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QTextEdit;

// The text of a line or text box that may hold mobile numbers hidden from
// the agent: the box shows them masked, follows each of the agent's changes,
// and reads back what it stands for: the numbers he left alone whole, what
// he retyped as typed. It lives as long as its box.
class UIMaskedEditText : public QObject
{
    Q_OBJECT

public:
    explicit UIMaskedEditText(QLineEdit* box);
    explicit UIMaskedEditText(QTextEdit* box);

    // Shows the stored text, masked where numbers are hidden.
    void SetText(const QString& stored);
    void Clear() { SetText(QString()); }
    // What the box stands for, untrimmed.
    QString Text() const;

private:
    QString Shown() const;
    int Cursor() const;
    void R_Changed();

    QPointer<QLineEdit> m_line;
    QPointer<QTextEdit> m_text;
    MaskedText m_masked;
    // The box's text is being set by this object, not changed by the agent.
    bool m_setting = false;
};
