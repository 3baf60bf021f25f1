/*
 * Offers the colleagues whose name or static id contains the typed text.
 */
#include "UISearchBox.h"

#include "MContactItemData.h"
#include "UICommonDataModel.h"

UISearchBox::UISearchBox(QWidget* parent)
    : UICompletingLineEdit(parent)
{
}

void UISearchBox::FillCandidates(const QString& text)
{
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    QList<MContactItemData*> colleagues = cache->GetColleagueMemberList();
    for (const MContactItemData* colleague : colleagues) {
        if (colleague && (colleague->GetName().contains(text) || colleague->GetStaticId().contains(text)))
            AddCandidate(colleague->GetName(), colleague->GetStaticId());
    }
    // The list goes back to the model once the loop has read its items; a return added above would
    // skip this.
    cache->FreeColleagueMemberList(&colleagues);
}

QString UISearchBox::TakeCandidate(const QModelIndex& index)
{
    if (!index.isValid())
        return QString();
    // An invalid index has already returned, so the key of the last pick stays.
    m_selectedKey = index.data(Qt::UserRole + 1).toString();
    return index.data(Qt::ToolTipRole).toString();
}
