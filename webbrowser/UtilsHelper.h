#pragma once

#include <QObject>
#include <QString>

namespace WebBrowser {

// Line writers of the web-page window program: every line it writes carries
// the sender "webprocess".
class UtilsHelper : public QObject
{
    Q_OBJECT
public:
    static void SendToCorvane(const QString& body);
    static void SendToRelay(const QString& receiver, const QString& body);
};

} // namespace WebBrowser
