#pragma once

#include "MaskedText.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QTextEdit;

// The text of a line or text box that may hold mobile numbers hidden from
// the agent: the box shows them masked, follows each of the agent's changes,
// and reads back what it stands for: the numbers he left alone whole, those
// whose stars he retyped as typed. An edit that would leave some of a
// number's stars is refused, the box keeping its text, with a tip at the box
// naming its field. It lives as long as its box.
class UIMaskedEditText : public QObject
{
    Q_OBJECT

public:
    // caption: the field's name as the agent reads it beside the box.
    UIMaskedEditText(QLineEdit* box, const QString& caption);
    UIMaskedEditText(QTextEdit* box, const QString& caption);

    // Shows the stored text, masked where numbers are hidden.
    void SetText(const QString& stored);
    void Clear() { SetText(QString()); }
    // What the box stands for, untrimmed.
    QString Text() const;

    // The tip of a refused edit of that field.
    static QString RefusalTip(const QString& caption);

private:
    QString Shown() const;
    int Cursor() const;
    // Shows the text as the box's own, not as the agent's change.
    void PutShown(const QString& text);
    // Undoes the edit that made the text box show shown.
    void PutBack(const QString& shown);
    bool Check(const QString& text, int cursor);
    void Refuse();
    void R_Changed();
    void R_CursorMoved();

    QPointer<QLineEdit> m_line;
    QPointer<QTextEdit> m_text;
    QString m_caption;
    MaskedText m_masked;
    // The box's text is being set by this object, not changed by the agent.
    bool m_setting = false;
    // Where the text box's selection stood before the agent's change, to
    // put it back with a refused one.
    int m_anchor = 0;
    int m_position = 0;
};
