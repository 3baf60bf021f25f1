#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

class CommInfo;

// The definition of one column of the visitor card and visitor lists. Choice
// columns carry their choices as attribute maps, which the column owns.
class TVDATA_EXPORT UIVisitorCol : public QObject
{
    Q_OBJECT

public:
    UIVisitorCol();
    UIVisitorCol(const UIVisitorCol& other);
    explicit UIVisitorCol(const UIVisitorCol* other); // null gives a default record
    ~UIVisitorCol() override;

    QString ColType() const { return m_colType; }
    void ColType(QString value) { m_colType = std::move(value); }
    bool Hidden() const { return m_hidden; }
    void Hidden(bool value) { m_hidden = value; }
    QString Id() const { return m_id; }
    void Id(QString value) { m_id = std::move(value); }
    QString ColName() const { return m_colName; }
    void ColName(QString value) { m_colName = std::move(value); }
    QString SelfText() const { return m_selfText; }
    void SelfText(QString value) { m_selfText = std::move(value); }
    QString Text() const { return m_text; }
    void Text(QString value) { m_text = std::move(value); }
    int SortIndex() const { return m_sortIndex; }
    void SortIndex(int value) { m_sortIndex = value; }

    // The choices; they stay owned by the column.
    QList<CommInfo*> ItemList() const { return m_itemList; }
    // Takes ownership of the new choices and frees the former ones that are
    // not part of the new list.
    void ItemList(QList<CommInfo*> items);
    // Appends a copy; the argument stays the caller's.
    void AddItem(const CommInfo& item);

private:
    void CopyFields(const UIVisitorCol& other);

    QString m_colType;
    bool m_hidden = false;
    QString m_id;
    QString m_colName;
    QString m_selfText;
    QString m_text;
    int m_sortIndex = 0;
    QList<CommInfo*> m_itemList;
};
