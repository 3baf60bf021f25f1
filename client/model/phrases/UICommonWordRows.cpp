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
    for (int i = 0; i < nodes.size(); ++i) {
        for (const UICommonWordInfo* child : nodes.at(i)->ChildList()) {
            if (child)
                add(child, i);
        }
    }
    return rows;
}
