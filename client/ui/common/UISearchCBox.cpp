/*
 * Matches the typed text against item names in its own copies of the choices.
 */
#include "UISearchCBox.h"

#include "CommInfo.h"

#include <QStandardItemModel>

UISearchCBox::UISearchCBox(QWidget* parent)
    : UICompletingLineEdit(parent)
{
}

UISearchCBox::~UISearchCBox()
{
    // The copies made in SetItemList belong to this box.
    qDeleteAll(m_itemList);
}

void UISearchCBox::SetItemList(const QList<CommInfo*>& list)
{
    // A second call adds to the earlier items. Nulls are left out here, so FillCandidates uses
    // each item unchecked.
    for (const CommInfo* item : list) {
        if (item)
            m_itemList.append(new CommInfo(*item));
    }
}

void UISearchCBox::SetText(const QString& text)
{
    setText(text);
    HidePopup();
}

void UISearchCBox::FillCandidates(const QString& text)
{
    for (const CommInfo* item : m_itemList) {
        const QString name = item->GetValueByKey(QStringLiteral("itemName"));
        // Case counts in the match, and an empty text matches every item.
        if (name.contains(text))
            AddCandidate(name, item->GetValueByKey(QStringLiteral("id")));
    }
}

QString UISearchCBox::TakeCandidate(const QModelIndex& index)
{
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

void UISearchCBox::ApplyCandidateText(const QString& text)
{
    SetText(text);
}
