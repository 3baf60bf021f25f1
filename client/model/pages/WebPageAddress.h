#pragma once

#include <QString>
#include <QUrl>

class CommInfo;

// The kinds of the service's web pages that the edition windows open.
enum EURITYPE
{
    E_URI_REPORT = 1,
    E_URI_DIAGNOSIS = 2,
    E_URI_CHAT_RECORD = 3,
    E_URI_FORM = 4,
    E_URI_LEAVE_MESSAGE = 5,
    E_URI_VISITOR_CARD = 6,
    E_URI_VISITOR_FILTER = 7,
    E_URI_AUTO_REPLY = 8,
    E_URI_COMMON_WORD = 9,
    E_URI_CONSOLE = 10,
    E_URI_MINI_PAGE = 11,
    E_URI_CRM = 12,
    E_URI_FREE_PHONE = 13,
    E_URI_CARD_ALLOCATION = 14,
    E_URI_WORK_ORDER = 15,
    E_URI_AI = 16,
};

// Address of a web page of the service with the agent's identity in its
// query. The values are percent-encoded; the token goes only to http and
// https addresses of the service's own hosts. Addresses carry the token:
// never log them.
class WebPageAddress
{
public:
    struct Identity
    {
        QString companyId;
        QString userId;
        QString version;
        QString token;
        qint64 msecs = 0;
    };

    // Base address and page of one page kind.
    struct Target
    {
        QString base;
        QString page; // the value of "url", empty for none
        bool extension = false;
    };

    static QString ProcessName(int type);
    // The page kind's base and page from the company configuration and the
    // extension entries (extensions: null when the company has none).
    static Target TargetOf(int type, const CommInfo* companyConfig, const CommInfo* extension);
    // Empty when the base address is empty.
    static QUrl Compose(const Target& target, const Identity& identity, const CommInfo* companyConfig);
    // The extension entry key of types 14 to 16, else empty.
    static QString ExtensionKey(int type);
    // Whether the address is http or https on one of the service's hosts.
    static bool IsServiceAddress(const QUrl& url, const CommInfo* companyConfig);

    // The same from the running client's configuration and session.
    static QUrl Build(int type);
    static QString HelpPageAddress();
};
