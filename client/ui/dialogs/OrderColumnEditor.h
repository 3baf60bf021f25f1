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
};
