#pragma once

#include <QMap>
#include <QString>

// The visitor details the chat page shows beside a visitor's transcript; every
// field goes to the page under its own name.
struct JsVisitorPageInfo
{
    QString cusName;
    QString cusType;
    QString visitorUserId;
    QString lastActiveUrl;
    QString fromWeb;
    QString cusSource;
    QString keyWord;
    QString searchEngineId;
    QString ip;
    QString location;
    QString ie;
    QString chatType;
    QString visitorTime;
    QString stayTime;
    QString visitorCount;
    QString lastActiveUrlTitle;
    QString invteChatCount;
    QString denyCount;
    QString IPexplain;
    QString baselineSize;
    QString colorDepth;
    QString system;
    QString language;
    QString timeSet;
    QString device;
    QString browserTitle;
    QString chatid;

    QMap<QString, QString> ToMap() const;
};
