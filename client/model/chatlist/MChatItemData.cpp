#include "MChatItemData.h"

#include "MMonitorChatData.h"

#include <QMetaType>

namespace {
// The bus carries this record by pointer and declares it only, so the type
// is registered where it is complete.
const int kChatItemDataRegistered = qRegisterMetaType<MChatItemData*>("MChatItemData*");
} // namespace

namespace {
}

MChatItemData::MChatItemData() = default;

MChatItemData::MChatItemData(const MChatItemData& other)
    : MBaseData(other)
{
    CopyIdentity(other);
    m_newChat = other.m_newChat;
}

MChatItemData::~MChatItemData() = default;

void MChatItemData::CopyIdentity(const MChatItemData& other)
{
    SetValueMap(other.GetValueMap());
    SetName(other.m_name);
    SetChatState(other.m_chatState);
    m_itemType = other.m_itemType;
    m_staticId = other.m_staticId;
    m_userId = other.m_userId;
    StoreChatId(other.m_chatId);
    m_takeOver = other.m_takeOver;
}

void MChatItemData::SetChatId(const QString& id)
{
    StoreChatId(id);
}

void MChatItemData::StoreChatId(const QString& id)
{
    if (m_chatId == id)
        return;
    const QString old = m_chatId;
    m_chatId = id;
    emit S_OnChatIdChanged(old, id);
}

void MChatItemData::SetName(const QString& name)
{
    if (m_name.compare(name, Qt::CaseInsensitive) != 0)
        emit S_OnNameChanged(m_name, name);
    m_name = name;
}

void MChatItemData::SetChatState(ECHATITEMSTATE state)
{
    if (m_chatState != state)
        emit S_OnChatStateChanged(m_chatState, state);
    m_chatState = state;
}

void MChatItemData::SetBaseInfo(const QString& userId, const QString& staticId, const QString& chatId,
                                const QString& name, int itemType, ECHATITEMSTATE chatState)
{
    m_userId = userId;
    m_staticId = staticId;
    StoreChatId(chatId);
    m_name = name;
    m_itemType = itemType;
    m_chatState = chatState;
}

void MChatItemData::CopyFromMonitorChatData(const MMonitorChatData& row)
{
    // The row's exact keys land lower-cased like every other value, so the
    // entry's readers find them whatever spelling the row used.
    SetValueMap(row.GetInfoMap());
    SetName(row.GetName());
    SetChatState(E_CHATITEM_MONITOR);
    m_itemType = E_CHATITEMTYPE_MONITOR;
    m_staticId = row.GetStaticId();
    m_userId = row.GetUserId();
    StoreChatId(row.GetChatId());
    // The row keeps the address and the engine under its own spellings;
    // reading other spellings would blank the values just copied.
    SetValueByKey(QStringLiteral("ip"), row.GetInfoByKey(QStringLiteral("visitor_ip")));
    SetValueByKey(QStringLiteral("CustomerID"), row.GetCustomerId());
    SetValueByKey(QStringLiteral("CustomerName"), row.GetCustomerName());
    SetValueByKey(QStringLiteral("VisitorMsgCount"), row.GetInfoByKey(QStringLiteral("visitorMsgCount")));
    SetValueByKey(QStringLiteral("UserMsgCount"), row.GetInfoByKey(QStringLiteral("userMsgCount")));
    SetValueByKey(QStringLiteral("Device"), row.GetInfoByKey(QStringLiteral("device")));
    SetValueByKey(QStringLiteral("xst"), row.GetInfoByKey(QStringLiteral("xst")));
    SetValueByKey(QStringLiteral("SearchEngineId"), row.GetInfoByKey(QStringLiteral("searchEngineId")));
}
