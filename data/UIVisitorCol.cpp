/*
 * Copies column definitions and looks after the choice maps a column owns. The maps are copied one
 * by one, so a copied column can be changed or freed without touching the source.
 */
#include "UIVisitorCol.h"

#include "CommInfo.h"
#include "RecordOwnership.h"

#include <utility>

UIVisitorCol::UIVisitorCol() = default;

UIVisitorCol::UIVisitorCol(const UIVisitorCol& other)
    : QObject()
{
    CopyFields(other);
}

UIVisitorCol::UIVisitorCol(const UIVisitorCol* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIVisitorCol::~UIVisitorCol()
{
    RecordOwnership::DeleteAll(m_itemList);
}

void UIVisitorCol::ItemList(QList<CommInfo*> items)
{
    // The new list may hold maps of the former one: those stay.
    QList<CommInfo*> former = std::exchange(m_itemList, std::move(items));
    // With former maps a, b and new maps b, c, a is freed and b lives on.
    RecordOwnership::DeleteAllBut(former, m_itemList);
}

void UIVisitorCol::AddItem(const CommInfo& item)
{
    m_itemList.append(new CommInfo(item));
}

void UIVisitorCol::CopyFields(const UIVisitorCol& other)
{
    m_colName = other.m_colName;
    m_colType = other.m_colType;
    m_hidden = other.m_hidden;
    m_id = other.m_id;
    m_selfText = other.m_selfText;
    m_text = other.m_text;
    m_sortIndex = other.m_sortIndex;
    for (const CommInfo* item : other.m_itemList) {
        // Null entries are left out, so the copy may have fewer choices than the source.
        if (item)
            m_itemList.append(new CommInfo(*item));
    }
}
