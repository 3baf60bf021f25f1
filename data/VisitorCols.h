#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

#include <QList>

// One column of the visitor list as the server defines it, with its choices.
// Owns its maps and choices.
class TVDATA_EXPORT VisitorCols
{
public:
    VisitorCols() = default;
    VisitorCols(const VisitorCols& other);
    VisitorCols& operator=(const VisitorCols& other);
    ~VisitorCols();

    // "selfText", "colType", "sortIndex", "hidden".
    CommInfo* GetAttrInfo() const { return m_attrInfo; }
    void SetAttrInfo(const CommInfo& info);
    // "colName".
    CommInfo* GetDataInfo() const { return m_dataInfo; }
    void SetDataInfo(const CommInfo& info);

    QList<CommInfo*> GetItems() const { return m_items; }
    void AddItem(const CommInfo& item);

    QString GetText() const;
    QString GetColType() const;
    QString GetColName() const;
    // -1 without attributes; 0 when "sortIndex" is not a number.
    int GetSortIndex() const;
    // Shown only when "hidden" is exactly "1".
    bool IsHidden() const;

private:
    QString AttrValue(const QString& key) const;

    CommInfo* m_attrInfo = nullptr;
    CommInfo* m_dataInfo = nullptr;
    QList<CommInfo*> m_items;
};
