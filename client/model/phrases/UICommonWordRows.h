#pragma once

#include <QList>
#include <QString>
#include <QVector>

class UICommonWordInfo;

// One phrase or folder as a row of a tree view: plain values, made on any
// thread, so a large tree is read beside the GUI thread and shown on it.
struct UICommonWordRow
{
    QString id;
    QString title;
    QString hotKey;
    QString content;
    int parent = -1; // index of the parent's row; -1: the top level
    bool folder = false; // has children
};
Q_DECLARE_TYPEINFO(UICommonWordRow, Q_MOVABLE_TYPE);

// The rows of phrase records with their subtrees, level by level: a row's
// parent is always an earlier row, siblings keep their order. Records whose
// id is "company" are left out at the top, with everything below them.
class UICommonWordRows
{
public:
    static QVector<UICommonWordRow> Flatten(const QList<UICommonWordInfo*>& records);
};
