#pragma once

#include "CommInfo.h"
#include "RecordOwnership.h"
#include "TvdataGlobal.h"

#include <QList>

// One column of the visitor list as the server defines it, with its choices.
// Owns its maps and choices.
class TVDATA_EXPORT VisitorCols
{
public:
    VisitorCols() = default;

    // "selfText", "colType", "sortIndex", "hidden".
    CommInfo* GetAttrInfo() const { return m_attrInfo.get(); }
    void SetAttrInfo(const CommInfo& info);
    // "colName".
    CommInfo* GetDataInfo() const { return m_dataInfo.get(); }
    void SetDataInfo(const CommInfo& info);

    QList<CommInfo*> GetItems() const { return m_items.Items(); }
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

    RecordOwnership::Owned<CommInfo> m_attrInfo;
    RecordOwnership::Owned<CommInfo> m_dataInfo;
    RecordOwnership::OwnedList<CommInfo> m_items;
};
