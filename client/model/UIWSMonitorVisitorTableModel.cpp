/*
 * Keeps the rows of the monitored-visitor table and sends invitations to the visitors in it. Bus
 * signals and full reloads both go through AddVisitorRow, which refills a known visitor's row or
 * creates a new one. The filter only limits what observers are told, so rows it hides are still
 * held and still count for invitations by URL. The selection is kept as a visitor id, not as a
 * pointer, and is looked up again when an invitation is asked for.
 */
#include "UIWSMonitorVisitorTableModel.h"
#include "ObserverCommands.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "MMonitorVisitorData.h"
#include "UICommonDataModel.h"
#include "UIVisitorInfo.h"

namespace {
const QString kInvite = QStringLiteral("invite");
const QString kDirect = QStringLiteral("direct");
} // namespace

UIWSMonitorVisitorTableModel::UIWSMonitorVisitorTableModel() = default;

UIWSMonitorVisitorTableModel::~UIWSMonitorVisitorTableModel()
{
    // The list owns the rows; the map only finds them by visitor id.
    qDeleteAll(m_rowList);
    delete m_filter;
}

void UIWSMonitorVisitorTableModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorVisitorTableModel;
    using B = CommonSignalController;
    // Init should run once per model, since these connections would otherwise be doubled and so
    // would each handler's work.
    connect(bus, &B::S_AddVisitor, this, &M::R_AddVisitor);
    connect(bus, &B::S_UpdateVisitor, this, &M::R_UpdateVisitor);
    connect(bus, &B::S_DelVisitor, this, &M::R_DelVisitor);
    connect(bus, &B::S_OnClickMonitorVisitorItem, this, &M::R_OnClickMonitorVisitorItem);
}

void UIWSMonitorVisitorTableModel::InitFilterSetting()
{
    CommInfo* saved = DbUiService::GetInstance()->PersonalConfigService()->GetMonitorVisitorFilterSetting();
    delete m_filter;
    // Null means no saved filter, which Passes replaces with a default CommInfo.
    m_filter = saved ? new CommInfo(*saved) : nullptr;
}

void UIWSMonitorVisitorTableModel::ApplyFilter(const QString& searchText, const CommInfo& filter)
{
    m_filterKey = searchText;
    delete m_filter;
    m_filter = new CommInfo(filter);
    // The table is emptied and refilled from the held rows, so a new filter needs no new data from
    // the cache.
    NotifyObject(ObserverCmd::ClearTable, nullptr);
    for (MMonitorVisitorData* row : qAsConst(m_rowMap)) {
        if (Passes(row))
            NotifyObject(ObserverCmd::AddVisitorInfo, row);
    }
}

bool UIWSMonitorVisitorTableModel::Passes(const MMonitorVisitorData* row) const
{
    return row->IsMatch(m_filterKey, m_filter ? *m_filter : CommInfo());
}

void UIWSMonitorVisitorTableModel::ClearRows()
{
    // Observers are told to clear before the rows they were given are deleted, and the selected id
    // is dropped with them.
    NotifyObject(ObserverCmd::ClearTable, nullptr);
    m_selectedVid.clear();
    qDeleteAll(m_rowList);
    m_rowList.clear();
    m_rowMap.clear();
}

void UIWSMonitorVisitorTableModel::ReloadAllVisitors()
{
    ClearRows();
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    QMap<QString, UIVisitorInfo*> visitors = cache->GetCurrentVisitorInfo();
    for (UIVisitorInfo* visitor : qAsConst(visitors)) {
        if (visitor)
            AddVisitorRow(*visitor);
    }
    // The visitor objects are released through the cache that supplied them, once their data has
    // gone into the rows.
    cache->FreeCurrentVisitorMap(&visitors);
}

void UIWSMonitorVisitorTableModel::AddVisitorRow(const UIVisitorInfo& info)
{
    const QString key = info.Vid();
    // An empty id is refused as a key. This also means that an empty m_selectedVid never finds a
    // row.
    if (key.isEmpty())
        return;
    // A known visitor's row is refilled in place, so pointers to it that observers hold stay valid
    // and no second row appears for the same id.
    if (MMonitorVisitorData* row = m_rowMap.value(key)) {
        row->FillFromVisitorInfo(info);
        if (Passes(row))
            NotifyObject(ObserverCmd::UpdateVisitorInfo, row);
        return;
    }
    auto* row = new MMonitorVisitorData();
    row->FillFromVisitorInfo(info);
    m_rowMap.insert(key, row);
    m_rowList.append(row);
    // A new row is held whether or not it passes; only its announcement depends on the filter.
    if (Passes(row))
        NotifyObject(ObserverCmd::AddVisitorInfo, row);
}

void UIWSMonitorVisitorTableModel::R_AddVisitor(UIVisitorInfo info)
{
    AddVisitorRow(info);
}

void UIWSMonitorVisitorTableModel::R_UpdateVisitor(UIVisitorInfo info)
{
    AddVisitorRow(info);
}

void UIWSMonitorVisitorTableModel::R_DelVisitor(QString uid)
{
    MMonitorVisitorData* row = m_rowMap.value(uid);
    if (!row)
        return;
    // Observers hear of the removal by id while the row still exists; the row leaves both
    // containers before its deferred deletion. m_selectedVid may go on naming it, but the lookup
    // then finds nothing.
    NotifyValue(ObserverCmd::RemoveItem, uid);
    m_rowList.removeOne(row);
    m_rowMap.remove(uid);
    row->deleteLater();
}

void UIWSMonitorVisitorTableModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    // A null click keeps the earlier selection.
    if (dataObj)
        m_selectedVid = dataObj->GetVid();
}

void UIWSMonitorVisitorTableModel::Invite(MMonitorVisitorData* row, const QString& how)
{
    // The controller owns the permission check and the protocol call.
    emit CommonSignalController::GetInstance()->S_OnClickButtonMonitorVisitorItem(how, row);
}

void UIWSMonitorVisitorTableModel::InviteSelectedVisitor()
{
    // When the selected visitor has left, or none was selected, the lookup gives null and no
    // invitation goes out.
    if (MMonitorVisitorData* row = m_rowMap.value(m_selectedVid))
        Invite(row, kInvite);
}

void UIWSMonitorVisitorTableModel::ForceInviteSelectedVisitor()
{
    // Differs from InviteSelectedVisitor only in the word sent with the signal, by which the
    // receiver tells the two kinds apart.
    if (MMonitorVisitorData* row = m_rowMap.value(m_selectedVid))
        Invite(row, kDirect);
}

void UIWSMonitorVisitorTableModel::InviteVisitorsByUrl(const QString& firstActiveUrl, const QString& lastActiveUrl,
                                                       const QString&)
{
    // Every held row counts, whatever the page's filter; empty texts match all.
    int count = 0;
    for (MMonitorVisitorData* row : qAsConst(m_rowList)) {
        const bool lastOk = lastActiveUrl.isEmpty() || row->InfoContains(QStringLiteral("lastActiveUrl"), lastActiveUrl);
        const bool firstOk =
            firstActiveUrl.isEmpty() || row->InfoContains(QStringLiteral("firstActiveUrl"), firstActiveUrl);
        // Both conditions must hold. With firstActiveUrl "shop" and lastActiveUrl empty, a row
        // whose first URL contains "shop" is invited whatever its last URL is.
        if (!lastOk || !firstOk)
            continue;
        Invite(row, kInvite);
        // Counts the requests emitted here; the signal brings back no result, so the total shown
        // to the agent is the number of matching rows.
        ++count;
    }
    if (count == 0)
        Tell(QString::fromUtf8("没有找到符合条件的访客！"));
    else
        Tell(QString::fromUtf8("已成功对%1个访客发出邀请！").arg(count));
}

void UIWSMonitorVisitorTableModel::Tell(const QString& text) const
{
    LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__, text);
    // The text is logged in either case; the message callback is optional and is called only when
    // one is set.
    if (m_message)
        m_message(QString::fromUtf8("提示"), text);
}
