#include "UIVisitorCol.h"

#include "CommInfo.h"

#include <QSet>

namespace {
// A list handed in may name one map twice; each is freed once.
void DeleteItems(const QList<CommInfo*>& items, const QList<CommInfo*>& keep = {})
{
    QSet<CommInfo*> unique(items.cbegin(), items.cend());
    for (CommInfo* item : keep)
        unique.remove(item);
    qDeleteAll(unique);
}
}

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
    DeleteItems(m_itemList);
    m_itemList.clear();
}

void UIVisitorCol::ItemList(QList<CommInfo*> items)
{
    const QList<CommInfo*> former = m_itemList;
    m_itemList = std::move(items);
    DeleteItems(former, m_itemList);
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
        if (item)
            m_itemList.append(new CommInfo(*item));
    }
}
