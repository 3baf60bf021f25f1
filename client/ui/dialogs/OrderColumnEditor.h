#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class UIMaskedEditText;

// The editor of one work-order column; the widget belongs to the form.
struct OrderColumnEditor
{
    QString Type;
    QString Key;
    QPointer<QWidget> Editor;
    // The text of a line or text column prefilled from the card: its mobile
    // numbers shown masked where they are hidden, read back whole where the
    // agent left them alone; null for the other columns.
    QPointer<UIMaskedEditText> Text;
};
