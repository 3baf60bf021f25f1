#pragma once

#include "AnswerBodies.h"

#include <QByteArray>

#include <functional>

// The bodies of the service's answers that the client reads itself: the
// robot's replies, a work order's and a card order's answers, the Baidu BCP
// visitor information and a chat's handed-over history. Beyond not crashing:
// a refused robot reply gives no actions, a failed order has a text, a failed
// card order gives no values, and a history has no more records than its
// text could hold.
namespace AnswerBodiesChecks {

// The readers the checks judge; Real() gives the client's.
struct Readers
{
    std::function<AnswerBodies::RobotReply(const QString& body)> robotReply;
    std::function<QString(const QString& code, const QString& body)> orderText;
    std::function<bool(const QString& code, const QString& body, AnswerBodies::Fields* values)> cardOrder;
    std::function<bool(const QString& hexText, QList<AnswerBodies::Fields>* records)> history;
};
Readers Real();

// An input "<kind>\n<body>", kind robot, order, card, baidu or history.
void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace AnswerBodiesChecks
