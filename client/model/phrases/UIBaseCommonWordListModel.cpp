/*
 * Rebuilds a flat search list on each Refresh and announces every match with AddNode.
 * m_wordDataList owns the records; the map and the notifications carry the same pointers, so they
 * are valid only until the next Refresh.
 */
#include "UIBaseCommonWordListModel.h"
#include "GlobalConstants.h"
#include "ObserverCommands.h"

#include "MCommonWordData.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "SlicedFree.h"
#include "UICommonWordInfo.h"

namespace {
}

UIBaseCommonWordListModel::UIBaseCommonWordListModel() = default;

UIBaseCommonWordListModel::~UIBaseCommonWordListModel()
{
    qDeleteAll(m_wordDataList);
}

void UIBaseCommonWordListModel::Init() {}

void UIBaseCommonWordListModel::Refresh(const QString& searchText)
{
    // Sent before ClearRecords, so listeners can let go of the records before they are deleted.
    NotifyObjectChange(ObserverCmd::ClearAllNode, QString(), nullptr);
    ClearRecords();
    DbUiCommonWordService* store = DbUiService::GetInstance()->CommonWordService();
    auto* group = static_cast<UICommonWordInfo*>(
        store->GetCommonWordInfoById(m_groupId, GlobalConst::TypeCommonWordInfo, this));
    if (group) {
        AddMatches(group->ChildList(), searchText);
        // Detached from this model first, which leaves SlicedFree as the only one to free the
        // group.
        group->setParent(nullptr);
        SlicedFree::GetInstance()->Free(group->TakeApart());
    }
    // The company tree is only read here and not freed, unlike the group.
    if (UICommonWordInfo* company = store->CompanyCommonWordInfo())
        AddMatches(company->ChildList(), searchText);
}

void UIBaseCommonWordListModel::ClearRecords()
{
    qDeleteAll(m_wordDataList);
    m_wordDataList.clear();
    m_wordDataMap.clear();
}

void UIBaseCommonWordListModel::AddMatches(const QList<UICommonWordInfo*>& children, const QString& searchText)
{
    for (UICommonWordInfo* item : children) {
        if (!item)
            continue;
        if (item->HasChildren()) {
            AddMatches(item->ChildList(), searchText);
            continue;
        }
        // The comparison is case-sensitive. An empty search text is contained in every string, so
        // it lists all entries without children.
        if (!item->Title().contains(searchText) && !item->Content().contains(searchText))
            continue;
        MCommonWordData* record = CreateCommonWord(item);
        m_wordDataList.append(record);
        m_wordDataMap.insert(record->GetId(), record);
        NotifyObjectChange(ObserverCmd::AddNode, record->GetId(), record);
    }
}

void UIBaseCommonWordListModel::Lazy_RemoveCache(QString, QString, QList<QObject*>) {}

void UIBaseCommonWordListModel::Lazy_RemoveCache(QString, QString, QObject*) {}

bool UIBaseCommonWordListModel::IsCheckByKey(QString, QString, QObject*)
{
    return true;
}
