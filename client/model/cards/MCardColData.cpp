/*
 * Builds a card column record from a column of the data library, with its own copies of the
 * choices, which it frees itself.
 */
#include "MCardColData.h"

#include "CommInfo.h"
#include "UIVisitorCol.h"

MCardColData::MCardColData() = default;

MCardColData::~MCardColData()
{
    qDeleteAll(m_itemList);
}

void MCardColData::FillFromVisitorCol(const UIVisitorCol& column)
{
    m_colName = column.ColName();
    m_colType = column.ColType();
    m_id = column.Id();
    m_selfText = column.SelfText();
    m_sortIndex = column.SortIndex();
    // Choices are appended to those already held, and null entries are left out.
    for (const CommInfo* choice : column.ItemList()) {
        if (choice)
            m_itemList.append(new CommInfo(*choice));
    }
}
