#pragma once

#include <QMetaType>

// The enumerations of the data library's interface, which the shared
// utilities speak as well. They cross to the client and to the protocol
// library as plain integers of these values.

enum EPRESENCESTATUS
{
    E_PRESENCE_NONE = 0,
    E_PRESENCE_ONLINE = 1,
    E_PRESENCE_BUSY = 2,
    E_PRESENCE_LEAVE = 3,
    E_PRESENCE_OFFLINE = 4,
};

// Chat-row item types (4 for a monitored colleague's chat, among others) are
// passed unchanged where a user type is expected: the fixed underlying type
// makes every int a valid value.
enum EUSERTYPE : int
{
    E_USER_UNKNOWN = 0,
    E_USER_CUSTOMER = 1, // an agent; wire text "1"
    E_USER_VISITOR = 2,  // a visitor; wire text "0"
};

enum EVISITORSTATUS
{
    E_VISITOR_STATUS_NONE = 0,
    E_VISITOR_STATUS_BROWSE = 1,
    E_VISITOR_STATUS_CHAT = 2,
    E_VISITOR_STATUS_INVITE = 3,
    E_VISITOR_STATUS_OTHER4 = 4,
    E_VISITOR_STATUS_OTHER5 = 5,
};

enum EMESSAGETYPE
{
    E_MSG_UNKNOWN = 0,
    E_MSG_CLOSE = 1,
    E_MSG_QUIT = 2,
    E_MSG_AUTO_ACCEPT_INVITE = 3,
    E_MSG_COMPOSING = 4,
    E_MSG_DENY = 5,
    E_MSG_FILE = 6,
    E_MSG_MESSAGE = 7,
    E_MSG_MONITOR_SUCCESS = 8,
    E_MSG_OPINION = 9,
    E_MSG_SCREENSHOTS = 10,
    E_MSG_TRANS = 11,
    E_MSG_LEAVE_MSG = 12,
    E_MSG_FREE_PHONE = 13,
    E_MSG_POP_MESSAGE = 14,
    E_MSG_AUTO_MONITOR = 15,
};

enum ELOGINSTATUS
{
    E_LOGIN_NONE = 0,
    E_LOGIN_LOGGING_IN = 2,
    E_LOGIN_ONLINE = 3,
    E_LOGIN_OFFLINE = 4,
    E_LOGIN_CONNECTION_LOST = 5,
    E_LOGIN_CONNECTION_BROKEN = 8,
    E_LOGIN_RECONNECTED = 10,
};

enum ESUMMARIZEONCLOSE
{
    E_SUMMARIZE_NONE = 0,
    E_SUMMARIZE_SHOW = 1,
    E_SUMMARIZE_ASK = 2,
};

Q_DECLARE_METATYPE(EPRESENCESTATUS)
Q_DECLARE_METATYPE(EUSERTYPE)
Q_DECLARE_METATYPE(EVISITORSTATUS)
Q_DECLARE_METATYPE(EMESSAGETYPE)
Q_DECLARE_METATYPE(ELOGINSTATUS)
Q_DECLARE_METATYPE(ESUMMARIZEONCLOSE)
