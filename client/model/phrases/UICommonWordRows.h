#pragma once

#include <QHash>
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
    // A folder the view shows already (id is its id): the rows below it go in front of its own.
    bool shown = false;
};
Q_DECLARE_TYPEINFO(UICommonWordRow, Q_MOVABLE_TYPE);

// The rows of phrase records with their subtrees, level by level: a row's
// parent is always an earlier row, siblings keep their order. Records whose
// id is "company" are left out at the top, with everything below them.
class UICommonWordRows
{
public:
    static QVector<UICommonWordRow> Flatten(const QList<UICommonWordInfo*>& records);
    // The rows of an import once merged into a group that held some of them
    // (matches: the record's id and the group's own, CommonWordMerge): a
    // folder the group held becomes the group's, shown already, and a phrase
    // it held goes with everything below it.
    static QVector<UICommonWordRow> Merged(QVector<UICommonWordRow> rows, const QHash<QString, QString>& matches);
    static bool AnyShown(const QVector<UICommonWordRow>& rows);
};
