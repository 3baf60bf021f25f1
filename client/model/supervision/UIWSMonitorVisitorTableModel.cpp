/*
 * Keeps the rows of website visitors and sends out invitations for them. Add events, update events
 * and the full reload all pass through AddVisitorRow, which refreshes a known visitor or creates a
 * new row. A click stores only the visitor's id, and the single invitations look the row up again
 * from it. Every invitation, single or batch, leaves as the same bus signal; a batch also reports
 * its count to the agent.
 */
#include "UIWSMonitorVisitorTableModel.h"

#include "CommonSignalController.h"
#include "ObserverCommands.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "LogHelper.h"
#include "UIVisitorInfo.h"

namespace {
// These words travel in the bus signal as the kind of invitation, so its receivers must know the
// same spelling.
const QString kInvite = QStringLiteral("invite");
const QString kDirect = QStringLiteral("direct");
} // namespace

UIWSMonitorVisitorTableModel::UIWSMonitorVisitorTableModel() = default;

UIWSMonitorVisitorTableModel::~UIWSMonitorVisitorTableModel() = default;

void UIWSMonitorVisitorTableModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorVisitorTableModel;
    using B = CommonSignalController;
    connect(bus, &B::S_AddVisitor, this, &M::R_AddVisitor);
    connect(bus, &B::S_UpdateVisitor, this, &M::R_UpdateVisitor);
    connect(bus, &B::S_DelVisitor, this, &M::R_DelVisitor);
    connect(bus, &B::S_OnClickMonitorVisitorItem, this, &M::R_OnClickMonitorVisitorItem);
}

void UIWSMonitorVisitorTableModel::InitFilterSetting()
{
    m_rows.LoadFilter(DbUiService::GetInstance()->PersonalConfigService()->GetMonitorVisitorFilterSetting());
}

void UIWSMonitorVisitorTableModel::ApplyFilter(const QString& searchText, const CommInfo& filter)
{
    m_rows.ApplyFilter(this, ObserverCmd::AddVisitorInfo, searchText, filter);
}

void UIWSMonitorVisitorTableModel::ClearRows()
{
    // An empty id selects nobody, since AddVisitorRow never stores a row under an empty key.
    m_selectedVid.clear();
    m_rows.Clear(this);
}

void UIWSMonitorVisitorTableModel::ReloadAllVisitors()
{
    ClearRows();
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    // The map has to be handed back through FreeCurrentVisitorMap, so its visitors are used only
    // inside this method.
    QMap<QString, UIVisitorInfo*> visitors = cache->GetCurrentVisitorInfo();
    for (UIVisitorInfo* visitor : qAsConst(visitors)) {
        if (visitor)
            AddVisitorRow(*visitor);
    }
    cache->FreeCurrentVisitorMap(&visitors);
}

void UIWSMonitorVisitorTableModel::AddVisitorRow(const UIVisitorInfo& info)
{
    const QString key = info.Vid();
    if (key.isEmpty())
        return;
    // A known visitor's row is refilled in place, so pointers to it and the selection stay valid.
    if (MMonitorVisitorData* row = m_rows.Find(key)) {
        row->FillFromVisitorInfo(info);
        // A row the filter hides is still brought up to date, but the views are not told about it.
        if (m_rows.Passes(row))
            NotifyObject(ObserverCmd::UpdateVisitorInfo, row);
        return;
    }
    auto* row = new MMonitorVisitorData();
    row->FillFromVisitorInfo(info);
    m_rows.Add(this, ObserverCmd::AddVisitorInfo, key, row);
}

void UIWSMonitorVisitorTableModel::R_AddVisitor(UIVisitorInfo info)
{
    AddVisitorRow(info);
}

void UIWSMonitorVisitorTableModel::R_UpdateVisitor(UIVisitorInfo info)
{
    // An update for a visitor not yet held adds the row, so a missed add event mends itself.
    AddVisitorRow(info);
}

void UIWSMonitorVisitorTableModel::R_DelVisitor(QString uid)
{
    m_rows.Remove(this, uid);
}

void UIWSMonitorVisitorTableModel::R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj)
{
    // Keeping the id instead of the pointer means a visitor who has left is simply not found
    // later. A null click keeps the previous selection.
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
    // Without a selection, or once the visitor's row is gone, nothing is sent and no message
    // appears.
    if (MMonitorVisitorData* row = m_rows.Find(m_selectedVid))
        Invite(row, kInvite);
}

void UIWSMonitorVisitorTableModel::ForceInviteSelectedVisitor()
{
    if (MMonitorVisitorData* row = m_rows.Find(m_selectedVid))
        Invite(row, kDirect);
}

void UIWSMonitorVisitorTableModel::InviteVisitorsByUrl(const QString& firstActiveUrl, const QString& lastActiveUrl,
                                                       const QString&)
{
    // Every held row counts, whatever the page's filter; empty texts match all.
    int count = 0;
    // This walks the live list, so receivers of the invitation signal must not add or remove rows
    // while it runs.
    for (MMonitorVisitorData* row : m_rows.All()) {
        // Both conditions must hold. With "shop" as the first text and an empty last text, lastOk
        // is true for every row and only rows whose firstActiveUrl contains "shop" are invited;
        // two empty texts invite every held row.
        const bool lastOk = lastActiveUrl.isEmpty() || row->InfoContains(QStringLiteral("lastActiveUrl"), lastActiveUrl);
        const bool firstOk =
            firstActiveUrl.isEmpty() || row->InfoContains(QStringLiteral("firstActiveUrl"), firstActiveUrl);
        if (!lastOk || !firstOk)
            continue;
        // Invite returns no result, so the count is the number of requests sent out.
        Invite(row, kInvite);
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
    // Calling an empty std::function throws, so without a message function the text only reaches
    // the log.
    if (m_message)
        m_message(QString::fromUtf8("提示"), text);
}

void UIWSMonitorVisitorTableModel::ShowHeldRows(IUIObserver* table) const
{
    // Uses the same command as a live add, so the table needs no separate handling for rows that
    // came before it.
    m_rows.ShowTo(table, ObserverCmd::AddVisitorInfo);
}
