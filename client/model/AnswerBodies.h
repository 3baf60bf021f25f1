#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The bodies of the service's answers that the client reads itself (the
// robot's replies, a work order's and a card order's answers, the Baidu BCP
// visitor information, a chat's handed-over history): what each gives the
// model or window that asked. They hold no state and touch nothing else.
class AnswerBodies
{
public:
    using Fields = QMap<QString, QString>;

    struct RobotReply
    {
        enum Kind
        {
            Unreadable, // no JSON
            Refused,    // a "code" other than "0" or "200"
            NoActions,  // no "Action" array
            Actions,
        };
        Kind kind = Unreadable;
        QString answerCode;
        QList<Fields> actions;
    };
    // A robot reply that is not empty.
    static RobotReply ReadRobotReply(const QString& body);
    // The robot server named by the answer to a robot's creation, or empty.
    static QString RobotServer(const QString& body);

    // The text the work-order dialog shows for an answer.
    static QString OrderAnswerText(const QString& code, const QString& body);
    // The fields of a card order's answer; false for a failed one or one that
    // is no JSON object.
    static bool ReadCardOrder(const QString& code, const QString& body, Fields* values);
    // The visitor fields of a Baidu BCP answer ("client"); false unless its
    // "status" is "0" or "200" and the fields are there.
    static bool ReadBaiduBcp(const QString& code, const QString& body, Fields* values);
    // The records of a chat's handed-over history, sent as the hex form of a
    // JSON array; false when it is none. Elements that are no object give empty records.
    static bool ReadHandedOverHistory(const QString& hexText, QList<Fields>* records);
};
