#pragma once

// The client's own enumerations. The chat actions sent to the service are the
// protocol library's (ProtoEnums.h).

#include "ProtoEnums.h"

#include <QMetaType>

// State of a chat-list entry.
enum ECHATITEMSTATE
{
    E_CHATITEM_NONE = 0,
    E_CHATITEM_VISITOR = 1,         // visitor without a chat
    E_CHATITEM_CHAT = 2,
    E_CHATITEM_INVITE = 3,
    E_CHATITEM_CLOSED = 5,
    E_CHATITEM_MONITOR = 6,         // a colleague's chat being watched
    E_CHATITEM_MONITOR_CLOSED = 7,
};

// Kind of a chat-list entry (MChatItemData::GetItemType); passed on where
// the protocol expects an EUSERTYPE (1 agent, 2 visitor).
enum ECHATITEMTYPE
{
    E_CHATITEMTYPE_NONE = 0,
    E_CHATITEMTYPE_COLLEAGUE = 1,
    E_CHATITEMTYPE_VISITOR = 2, // a visitor, or the agent's own chat with one
    E_CHATITEMTYPE_NOTICE = 3,  // a notice of the service, shown as its web page
    E_CHATITEMTYPE_MONITOR = 4, // a colleague's chat being watched
};

// The tab page a panel belongs to; 0 for panels on no tab.
enum E_TABTYPE
{
    E_TAB_NONE = 0,
    E_TAB_CHATLIST = 1,
    E_TAB_RECENTCHAT = 2,
    E_TAB_MONITORCHAT = 3,
    E_TAB_MONITORVISITOR = 4,
    E_TAB_MONITORCUSTOMER = 5,
};

Q_DECLARE_METATYPE(ECHATITEMSTATE)
Q_DECLARE_METATYPE(E_TABTYPE)
