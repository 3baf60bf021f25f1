#pragma once

#include "MBaseData.h"

#include <QList>

class CommInfo;
class UIVisitorCol;

// One column of the visitor card; its choices are copies owned by the record.
class MCardColData : public MBaseData
{
    Q_OBJECT
public:
    MCardColData();
    MCardColData(const MCardColData&) = delete;
    ~MCardColData() override;

    void FillFromVisitorCol(const UIVisitorCol& column);

    QString GetColType() const { return m_colType; }
    void SetColType(const QString& value) { m_colType = value; }
    QString GetId() const { return m_id; }
    void SetId(const QString& value) { m_id = value; }
    QString GetColName() const { return m_colName; }
    void SetColName(const QString& value) { m_colName = value; }
    QString GetSelfText() const { return m_selfText; }
    void SetSelfText(const QString& value) { m_selfText = value; }
    // The pointers are the record's; callers read them, never free them.
    QList<CommInfo*> GetItemList() const { return m_itemList; }
    int GetSortIndex() const { return m_sortIndex; }
    void SetSortIndex(int value) { m_sortIndex = value; }

private:
    QString m_colType;
    QString m_id;
    QString m_colName;
    QString m_selfText;
    QList<CommInfo*> m_itemList;
    int m_sortIndex = 0;
};
