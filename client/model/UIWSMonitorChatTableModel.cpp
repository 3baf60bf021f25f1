#include "UIWSMonitorChatTableModel.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "MMonitorChatData.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UICommonDataModel.h"

namespace {
const QString kAddRow = QStringLiteral("ADD_CHAT_INFO");
const QString kClearTable = QStringLiteral("CLEAR_TABLE");
const QString kRemoveRow = QStringLiteral("REMOVE_ITEM");
const QString kUpdateRow = QStringLiteral("UPDATE_CHAT_INFO");
} // namespace

UIWSMonitorChatTableModel::UIWSMonitorChatTableModel() = default;

UIWSMonitorChatTableModel::~UIWSMonitorChatTableModel()
{
    qDeleteAll(m_rowList);
    delete m_filter;
}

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
    return type == kAddRow;
}

void UIWSMonitorChatTableModel::InitFilterSetting()
{
    CommInfo* saved = DbUiService::GetInstance()->PersonalConfigService()->GetMonitorChatFilterSetting();
    delete m_filter;
    m_filter = saved ? new CommInfo(*saved) : nullptr;
}

void UIWSMonitorChatTableModel::ApplyFilter(const QString& searchText, const CommInfo& filter)
{
    m_filterKey = searchText;
    delete m_filter;
    m_filter = new CommInfo(filter);
    NotifyObject(kClearTable, nullptr);
    for (MMonitorChatData* row : qAsConst(m_rowMap)) {
        if (Passes(row))
            NotifyObject(kAddRow, row);
    }
}

bool UIWSMonitorChatTableModel::Passes(const MMonitorChatData* row) const
{
    return row->IsMatch(m_filterKey, m_filter ? *m_filter : CommInfo());
}

void UIWSMonitorChatTableModel::ClearRows()
{
    NotifyObject(kClearTable, nullptr);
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
    cache->FreeAllCacheChatMap(&chats);
}

void UIWSMonitorChatTableModel::AddChatRow(const UIChatInfo& info)
{
    UIChatUserInfo* visitor = info.GetVisitorInfo();
    if (!visitor || info.CustomerID() == m_userId)
        return;
    const QString key = visitor->UserId();
    if (m_rowMap.contains(key))
        return;
    auto* row = new MMonitorChatData();
    row->FillFromChatInfo(info);
    m_rowMap.insert(key, row);
    m_rowList.append(row);
    if (Passes(row))
        NotifyObject(kAddRow, row);
}

void UIWSMonitorChatTableModel::R_AddChat(UIChatInfo info)
{
    AddChatRow(info);
}

void UIWSMonitorChatTableModel::R_UpdateChat(UIChatInfo info)
{
    const UIChatUserInfo* visitor = info.GetVisitorInfo();
    MMonitorChatData* row = visitor ? m_rowMap.value(visitor->UserId()) : nullptr;
    if (!row) {
        AddChatRow(info);
        return;
    }
    // Taken over: the agent's own chats are not listed.
    if (info.CustomerID() == m_userId) {
        RemoveRow(visitor->UserId());
        return;
    }
    // The chat's message counts and holder as the service has them now.
    row->FillFromChatInfo(info);
    if (Passes(row))
        NotifyObject(kUpdateRow, row);
}

void UIWSMonitorChatTableModel::R_DelChat(QString, QString vid)
{
    RemoveRow(vid);
}

void UIWSMonitorChatTableModel::RemoveRow(const QString& vid)
{
    MMonitorChatData* row = m_rowMap.take(vid);
    if (!row)
        return;
    // Out of the rows first, so the count the page shows with the removal
    // is the new one; the record lives until the table has let it go.
    m_rowList.removeOne(row);
    NotifyValue(kRemoveRow, vid);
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
