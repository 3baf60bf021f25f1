#pragma once

#include <QMap>
#include <QString>

// One transcript line as the chat page receives it.
struct JsChatRecord
{
    QString messageId;
    QString msgType;
    QString body;
    QString sendId;
    QString time;
    QString fileUrl;
    QString senderDisplayName;

    // The seven fields under their own names.
    QMap<QString, QString> ToMap() const;
};
