#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// The editor of one work-order column; the widget belongs to the form.
struct OrderColumnEditor
{
    QString Type;
    QString Key;
    QPointer<QWidget> Editor;
    // The card's value of a text column, and the masked form the editor
    // shows of it while mobile numbers are hidden (null when it shows it as
    // it is): an editor still showing the mask reads back the card's value.
    QString Stored;
    QString Masked;
};
