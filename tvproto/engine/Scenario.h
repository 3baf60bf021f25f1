#pragma once

#include "CommInfo.h"
#include "ServiceData.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// How the service answers one command.
struct ScenarioAnswer
{
    QString code = QStringLiteral("200");
    QString reason = QStringLiteral("ok");
    QString body;
    // Events that follow the answer (an accepted visitor's chat opens, ...).
    QStringList fire;
};

// What the server tells the agent's client about his account at login besides
// the company configuration.
struct ScenarioServerSettings
{
    // The server's automatic-reply texts and timers (minutes), by field name;
    // unset when the account names none.
    bool hasAutoReply = false;
    CommInfo autoReply;
    // The company's switches for hiding mobile numbers.
    QString mobileHidden = QStringLiteral("0");
    QString mobileHiddenTime = QStringLiteral("0");
    // The main window's tabs ("name", "type", "url"), in order.
    QList<CommInfo> tabs;
    // Initial values of extension fields, by key.
    CommInfo extendInitData;
};

struct ScenarioAccount
{
    QString id;
    QString password;
    QString token;
    CommInfo agent;          // the agent record: nickName, realName, companyId, ...
    QStringList permissions; // permission keys
    CommInfo companyConfig;  // company-wide configuration: page and upload addresses
    CommInfo companyInfo;    // the company's figures ("viewCount", ...)
    QString extString;       // extra labels of visitor attributes: "label,key,label,key"
    QString summarizeOnClose; // the server's summary rule when a chat is closed: "0", "1" or "2"
    ScenarioServerSettings server;
};

// One of the robot's replies: to a message that holds the keyword.
struct ScenarioRobotReply
{
    QString keyword;
    QString reply;
    // The service pushes the reply that many seconds later instead of
    // answering with it (a slower answer of its own); -1: in the answer.
    int pushSeconds = -1;
};

// The service's answering robot: what it says when a chat starts and to a
// visitor's message (the first reply whose keyword the message holds, else
// the fallback). Without one the scenario's answer to GetAutoReplyMessage
// is played as it stands.
struct ScenarioRobot
{
    bool present = false;
    QString greeting;
    QList<ScenarioRobotReply> replies;
    QString fallback;
    int delaySeconds = 1;
};

// Something the service does by itself: a visitor arrives, writes, leaves...
struct ScenarioEvent
{
    QString name;
    QString type;
    int atMs = -1; // after login; -1: only when fired by hand
    CommInfo data;
};

// The parsed scenario file.
class Scenario
{
public:
    // Reads the JSON text; on failure answers false with a reason and leaves
    // the out value untouched.
    static bool Parse(const QByteArray& json, Scenario* out, QString* error);

    const ScenarioAccount* FindAccount(const QString& id) const;
    ScenarioAccount* FindAccount(const QString& id);
    const ScenarioEvent* FindEvent(const QString& name) const;
    ScenarioAnswer AnswerFor(const QString& command) const;

    QString loginError = QStringLiteral("用户名或密码错误");
    // The moment of the login in the scenario's story ("yyyy-MM-dd hh:mm:ss"):
    // its times move with the real login (StoryClock). Empty: they stand as written.
    QString loginTime;
    int answerDelayMs = 20;
    int loginDelayMs = 50;
    QList<ScenarioAccount> accounts;
    QList<CommInfo> departments;
    QList<CommInfo> colleagues;
    QList<CommInfo> sites;
    QList<CommInfo> summaryTags;
    QJsonArray summaryCategories; // the summary dialog's category tree
    QJsonArray menuIcons;         // the company's menu entries ("menuId", "auth", "url")
    QList<CommInfo> visitorColumns;
    // What the service already holds when the agent logs in.
    QList<CommInfo> visitors;
    QList<CommInfo> queue;
    QList<CommInfo> chats;
    // The agent's earlier chats, which the service lists as chat records.
    QList<CommInfo> pastChats;
    // The service's notices ("noticeId", "subject", "url").
    QList<CommInfo> notices;
    QJsonArray companyPhrases;
    ScenarioRobot robot;
    QList<ScenarioEvent> events;
    QMap<QString, ScenarioAnswer> answers;
    // The web side of the service and what it knows of the visitors.
    ServiceData service;
    // Values of the file that were left out, each with why.
    QStringList problems;
};
