/*
 * Turns answer bodies into string maps, lists or display texts through JsonHelper, each function
 * working on its own arguments. Failure is told by the return value: a reply kind, false, an empty
 * string or a fallback text.
 */
#include "AnswerBodies.h"

#include "JsonHelper.h"

#include <json/value.h>

AnswerBodies::RobotReply AnswerBodies::ReadRobotReply(const QString& body)
{
    RobotReply reply;
    Json::Value root;
    if (!JsonHelper::Parse(body, root))
        return reply;
    // Kept before it is judged, so a refused reply still tells its caller which code came.
    reply.answerCode = JsonHelper::GetValueByKey(QStringLiteral("code"), root);
    if (reply.answerCode != QLatin1String("0") && reply.answerCode != QLatin1String("200")) {
        reply.kind = RobotReply::Refused;
        return reply;
    }
    static const char kActions[] = "Action";
    // find() takes the key as a begin and end pointer; sizeof counts the terminating zero, so 7 -
    // 1 gives the six letters. It returns null for a missing key, and is asked only of an object.
    const Json::Value* actions = root.isObject() ? root.find(kActions, kActions + sizeof kActions - 1) : nullptr;
    if (!actions || !actions->isArray()) {
        reply.kind = RobotReply::NoActions;
        return reply;
    }
    reply.kind = RobotReply::Actions;
    for (const Json::Value& action : *actions) {
        Fields values;
        JsonHelper::ToMap(action, values);
        reply.actions.append(values);
    }
    return reply;
}

QString AnswerBodies::RobotServer(const QString& body)
{
    Json::Value root;
    return JsonHelper::Parse(body, root) ? JsonHelper::GetValueByKey(QStringLiteral("server"), root) : QString();
}

QString AnswerBodies::OrderAnswerText(const QString& code, const QString& body)
{
    // Success is decided by the code alone; the body is parsed only for the service's own failure
    // message.
    if (code == QLatin1String("200"))
        return QStringLiteral("创建工单成功！");
    Fields answer;
    QString text;
    if (JsonHelper::ParseToMap(body, answer))
        text = answer.value(QStringLiteral("message"));
    return text.isEmpty() ? QStringLiteral("创建工单失败！") : text;
}

bool AnswerBodies::ReadCardOrder(const QString& code, const QString& body, Fields* values)
{
    if (code != QLatin1String("0") && code != QLatin1String("200"))
        return false;
    Json::Value root;
    if (!JsonHelper::Parse(body, root) || !root.isObject())
        return false;
    return JsonHelper::ToMap(root, *values);
}

bool AnswerBodies::ReadBaiduBcp(const QString& code, const QString& body, Fields* values)
{
    if (code != QLatin1String("200"))
        return false;
    Json::Value root;
    if (!JsonHelper::Parse(body, root) || !root.isObject())
        return false;
    QString status;
    JsonHelper::ValueToText(root["status"], &status);
    // A missing "client" reads as a null value here, so the object check below refuses the answer
    // and the caller's map stays untouched.
    const Json::Value& client = root["client"];
    if ((status != QLatin1String("0") && status != QLatin1String("200")) || !client.isObject())
        return false;
    return JsonHelper::ToMap(client, *values);
}

bool AnswerBodies::ReadHandedOverHistory(const QString& hexText, QList<Fields>* records)
{
    Json::Value root;
    // For example, "5b5d" decodes to "[]", an empty array: the call succeeds and adds no records.
    const QString text = QString::fromUtf8(QByteArray::fromHex(hexText.toUtf8()));
    if (!JsonHelper::Parse(text, root) || !root.isArray())
        return false;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i) {
        Fields element;
        if (root[i].isObject())
            JsonHelper::ToMap(root[i], element);
        // Appended even when empty, so the records keep the order and number of the array's
        // elements. What the list held before stays in front.
        records->append(element);
    }
    return true;
}
