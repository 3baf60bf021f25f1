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
    // The details as the page shows them (chat.js's JsSetVisitorInfo): a row
    // "label：value" for each field given, in the page's order, then one for
    // each extra label in the order the page gets them (their UTF-8 bytes).
    // Empty when the page orders them otherwise (labels that are numbers).
    QString PageText(const QMap<QString, QString>& extra, bool* sameOrder) const;
};
