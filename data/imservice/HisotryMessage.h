#pragma once

#include <QDateTime>
#include <QString>

// One history message as the protocol layer keeps it; value, text and time
// mean what the protocol layer makes of them.
struct HisotryMessage
{
    QString vid;
    QString chatId;
    qint32 value = 0;
    QString text;
    QDateTime time;
};
