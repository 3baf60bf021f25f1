/*
 * Keeps the rows of the monitored-chat table, one per visitor, in step with the chats announced on
 * the signal bus. A full reload or a chat signal ends in AddChatRow, which decides whether a chat
 * gets a row. The search text and filter only choose which held rows are announced, so a hidden
 * row stays in memory and can reappear. m_rowList and m_rowMap hold the same pointers and must
 * change together.
 */
#include "UIWSMonitorChatTableModel.h"
#include "ObserverCommands.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "MMonitorChatData.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonDataModel.h"

namespace {
} // namespace

UIWSMonitorChatTableModel::UIWSMonitorChatTableModel() = default;

UIWSMonitorChatTableModel::~UIWSMonitorChatTableModel()
{
    // Rows are deleted through the list alone; the map points to the same objects, and deleting
    // through both would free them twice.
    qDeleteAll(m_rowList);
    delete m_filter;
}

void UIWSMonitorChatTableModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorChatTableModel;
    using B = CommonSignalController;
    // These connections are not unique, so a second Init would make each handler run twice per
    // signal.
    connect(bus, &B::S_AddChat, this, &M::R_AddChat);
    connect(bus, &B::S_UpdateChat, this, &M::R_UpdateChat);
    connect(bus, &B::S_DelChat, this, &M::R_DelChat);
    connect(bus, &B::S_OnClickMonitorChatItem, this, &M::R_OnClickMonitorChatItem);
}

bool UIWSMonitorChatTableModel::IsCheckByKey(QString type, QString, QObject*)
{
    return type == ObserverCmd::AddChatInfo;
}

void UIWSMonitorChatTableModel::InitFilterSetting()
{
    // The saved setting is copied, so the service's object is not tied to this model. With none
    // saved the filter stays null, and Passes matches against a default CommInfo instead.
    CommInfo* saved = DbUiService::GetInstance()->PersonalConfigService()->GetMonitorChatFilterSetting();
    delete m_filter;
    m_filter = saved ? new CommInfo(*saved) : nullptr;
}

void UIWSMonitorChatTableModel::ApplyFilter(const QString& searchText, const CommInfo& filter)
{
    m_filterKey = searchText;
    delete m_filter;
    m_filter = new CommInfo(filter);
    // Observers empty their table first and then get the passing rows again; the rows themselves
    // are neither rebuilt nor freed.
    NotifyObject(ObserverCmd::ClearTable, nullptr);
    for (MMonitorChatData* row : qAsConst(m_rowMap)) {
        if (Passes(row))
            NotifyObject(ObserverCmd::AddChatInfo, row);
    }
}

bool UIWSMonitorChatTableModel::Passes(const MMonitorChatData* row) const
{
    return row->IsMatch(m_filterKey, m_filter ? *m_filter : CommInfo());
}

void UIWSMonitorChatTableModel::ClearRows()
{
    // The clear command and the reset of the current item come before the deletion, so neither is
    // left to do with rows already freed.
    NotifyObject(ObserverCmd::ClearTable, nullptr);
    m_currentItem.clear();
    qDeleteAll(m_rowList);
    m_rowList.clear();
    m_rowMap.clear();
}

void UIWSMonitorChatTableModel::ReloadAllChats()
{
    ClearRows();
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    QMap<QString, UIChatInfo*> chats = cache->GetAllCacheChatList();
    for (UIChatInfo* chat : qAsConst(chats)) {
        if (chat)
            AddChatRow(*chat);
    }
    // The chats belong to the cache's list and go back to it for release; the table keeps only its
    // own row objects.
    cache->FreeAllCacheChatMap(&chats);
}

void UIWSMonitorChatTableModel::AddChatRow(const UIChatInfo& info)
{
    UIChatUserInfo* visitor = info.GetVisitorInfo();
    // A chat without a visitor has no key to file the row under, and a chat whose CustomerID is
    // m_userId gets no row in this table.
    if (!visitor || info.CustomerID() == m_userId)
        return;
    const QString key = visitor->UserId();
    if (m_rowMap.contains(key))
        return;
    auto* row = new MMonitorChatData();
    row->FillFromChatInfo(info);
    m_rowMap.insert(key, row);
    m_rowList.append(row);
    // The row is stored even when the filter rejects it, so that a later ApplyFilter can bring it
    // up.
    if (Passes(row))
        NotifyObject(ObserverCmd::AddChatInfo, row);
}

void UIWSMonitorChatTableModel::R_AddChat(UIChatInfo info)
{
    AddChatRow(info);
}

void UIWSMonitorChatTableModel::R_UpdateChat(UIChatInfo info)
{
    AddChatRow(info);
}

void UIWSMonitorChatTableModel::R_DelChat(QString, QString vid)
{
    MMonitorChatData* row = m_rowMap.value(vid);
    // A chat that got no row, such as one AddChatRow left out, ends here without a removal being
    // announced.
    if (!row)
        return;
    NotifyValue(ObserverCmd::RemoveItem, vid);
    m_rowList.removeOne(row);
    m_rowMap.remove(vid);
    // Deletion waits for the event loop, so code still running on the current signal can finish
    // with the row.
    row->deleteLater();
}

MMonitorChatData* UIWSMonitorChatTableModel::GetCurrentItem() const
{
    return m_currentItem.data();
}

void UIWSMonitorChatTableModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    m_currentItem = dataObj;
}
