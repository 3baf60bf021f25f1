/*
 * Keeps a row for each visitor whose chat is held by a colleague. Bus events and the full reload
 * both end in AddChatRow, which decides whether a chat belongs in the table, while m_rows stores
 * the rows, applies the filter and notifies the views. Rows are keyed by visitor id, not chat id.
 * The agent's own id has to be set before chats arrive, because own chats are recognised by
 * comparing with it.
 */
#include "UIWSMonitorChatTableModel.h"

#include "CommonSignalController.h"
#include "ObserverCommands.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

UIWSMonitorChatTableModel::UIWSMonitorChatTableModel() = default;

UIWSMonitorChatTableModel::~UIWSMonitorChatTableModel() = default;

void UIWSMonitorChatTableModel::Init()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UIWSMonitorChatTableModel;
    using B = CommonSignalController;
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
    m_rows.LoadFilter(DbUiService::GetInstance()->PersonalConfigService()->GetMonitorChatFilterSetting());
}

void UIWSMonitorChatTableModel::ApplyFilter(const QString& searchText, const CommInfo& filter)
{
    m_rows.ApplyFilter(this, ObserverCmd::AddChatInfo, searchText, filter);
}

void UIWSMonitorChatTableModel::ClearRows()
{
    // The selection is dropped first, so an observer reacting to the clearing cannot fetch a row
    // that is on its way out.
    m_currentItem.clear();
    m_rows.Clear(this);
}

void UIWSMonitorChatTableModel::ReloadAllChats()
{
    ClearRows();
    UICommonDataModel* cache = UICommonDataModel::GetInstance();
    // The map's entries have to be given back through FreeAllCacheChatMap, so the rows are filled
    // before that call and the pointers are not used after it.
    QMap<QString, UIChatInfo*> chats = cache->GetAllCacheChatList();
    for (UIChatInfo* chat : qAsConst(chats)) {
        if (chat)
            AddChatRow(*chat);
    }
    cache->FreeAllCacheChatMap(&chats);
}

void UIWSMonitorChatTableModel::AddChatRow(const UIChatInfo& info)
{
    UIChatUserInfo* visitor = info.GetVisitorInfo();
    if (!visitor || info.CustomerID() == m_userId)
        return;
    const QString key = visitor->UserId();
    // The first row for a visitor stands; a repeated add changes nothing, and fresh data comes in
    // through R_UpdateChat.
    if (m_rows.Find(key))
        return;
    // Nothing here deletes the row; from Add on it is reached and removed through m_rows.
    auto* row = new MMonitorChatData();
    row->FillFromChatInfo(info);
    m_rows.Add(this, ObserverCmd::AddChatInfo, key, row);
}

void UIWSMonitorChatTableModel::R_AddChat(UIChatInfo info)
{
    AddChatRow(info);
}

void UIWSMonitorChatTableModel::R_UpdateChat(UIChatInfo info)
{
    const UIChatUserInfo* visitor = info.GetVisitorInfo();
    MMonitorChatData* row = visitor ? m_rows.Find(visitor->UserId()) : nullptr;
    // An update can be the first sight of a chat. With m_userId 7, a chat held by 7 has no row;
    // when an update says 9 holds it, Find returns null and AddChatRow lists it. The opposite
    // change, from 9 to 7, takes the row out below.
    if (!row) {
        AddChatRow(info);
        return;
    }
    // Taken over: the agent's own chats are not listed.
    if (info.CustomerID() == m_userId) {
        m_rows.Remove(this, visitor->UserId());
        return;
    }
    // The chat's message counts and holder as the service has them now.
    row->FillFromChatInfo(info);
    m_rows.Update(this, ObserverCmd::UpdateChatInfo, row);
}

void UIWSMonitorChatTableModel::R_DelChat(QString, QString vid)
{
    m_rows.Remove(this, vid);
}

MMonitorChatData* UIWSMonitorChatTableModel::GetCurrentItem() const
{
    // The QPointer turns null when the row is destroyed, so callers must expect null even after a
    // click.
    return m_currentItem.data();
}

void UIWSMonitorChatTableModel::R_OnClickMonitorChatItem(MMonitorChatData* dataObj)
{
    // A null click is stored too and so clears the current item.
    m_currentItem = dataObj;
}

void UIWSMonitorChatTableModel::ShowHeldRows(IUIObserver* table) const
{
    m_rows.ShowTo(table, ObserverCmd::AddChatInfo);
}
