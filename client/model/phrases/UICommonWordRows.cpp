/*
 * Turns phrase trees into one flat list linked by parent index, then trims that list after an
 * import. Merged depends on the parents-first order Flatten produces, and takes its rows by value
 * so it can change and move them. AnyShown then tells whether a folder matched by Merged is among
 * them.
 */
#include "UICommonWordRows.h"

#include "UICommonWordInfo.h"

QVector<UICommonWordRow> UICommonWordRows::Flatten(const QList<UICommonWordInfo*>& records)
{
    QVector<UICommonWordRow> rows;
    QVector<const UICommonWordInfo*> nodes;
    const auto add = [&rows, &nodes](const UICommonWordInfo* node, int parent) {
        rows.append(UICommonWordRow{node->Id(), node->Title(), node->HotKey(), node->Content(), parent,
                                    node->HasChildren()});
        nodes.append(node);
    };
    for (const UICommonWordInfo* record : records) {
        if (record && record->Id() != QLatin1String("company"))
            add(record, -1);
    }
    // nodes grows during this walk, so its size is read again each time; it is filled in step with
    // rows, so i is also the parent's row index.
    for (int i = 0; i < nodes.size(); ++i) {
        for (const UICommonWordInfo* child : nodes.at(i)->ChildList()) {
            if (child)
                add(child, i);
        }
    }
    return rows;
}

QVector<UICommonWordRow> UICommonWordRows::Merged(QVector<UICommonWordRow> rows, const QHash<QString, QString>& matches)
{
    if (matches.isEmpty())
        return rows;
    // Parents come before their children: one pass renumbers them.
    QVector<int> renumbered(rows.size(), -1);
    QVector<UICommonWordRow> kept;
    kept.reserve(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        UICommonWordRow& row = rows[i];
        // A skipped row keeps its -1 too, so the skip passes down to every depth.
        if (row.parent >= 0 && renumbered.at(row.parent) < 0)
            continue; // below a row left out
        const auto own = matches.constFind(row.id);
        if (own != matches.constEnd()) {
            if (!row.folder)
                continue; // held already, with nothing of its own below it
            // Children link by index, so the new id leaves them attached.
            row.id = *own;
            row.shown = true;
        }
        row.parent = row.parent < 0 ? -1 : renumbered.at(row.parent);
        // Set before the append, when the size is the new index: if row 0 is dropped, row 1
        // becomes 0 and its child's parent changes from 1 to 0.
        renumbered[i] = kept.size();
        kept.append(std::move(row));
    }
    return kept;
}

bool UICommonWordRows::AnyShown(const QVector<UICommonWordRow>& rows)
{
    for (const UICommonWordRow& row : rows) {
        if (row.shown)
            return true;
    }
    return false;
}
