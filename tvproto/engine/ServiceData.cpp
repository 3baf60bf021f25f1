/*
 * Builds a ServiceData from the scenario's root object in a single pass. Parse reads each block by
 * name and hands the repeated shapes to three helpers: flat objects become CommInfo records,
 * string maps become names, and lists per visitor become lists of records. Qt's JSON conversions
 * give an empty value for a missing key or a wrong type, so no block is required and nothing here
 * reports an error.
 */
#include "ServiceData.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QVariant>

namespace {

CommInfo Fields(const QJsonObject& object)
{
    CommInfo info;
    // Values are stored as text: 5 becomes "5" and true becomes "true", while a nested object or
    // array has no text form and leaves an empty value under its key.
    for (auto it = object.begin(); it != object.end(); ++it)
        info.SetValueByKey(it.key(), it.value().toVariant().toString());
    return info;
}

QMap<QString, QString> Names(const QJsonValue& value)
{
    QMap<QString, QString> names;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            names.insert(it.key(), it.value().toString());
    }
    return names;
}

// {"staticId": [ {...}, ... ], ...}
QMap<QString, QList<CommInfo>> ListsByVisitor(const QJsonValue& value)
{
    QMap<QString, QList<CommInfo>> lists;
    const QJsonObject object = value.toObject();
    // A visitor whose value is no array still gets an entry, with an empty list; inside an array,
    // entries that are not objects are dropped.
    for (auto it = object.begin(); it != object.end(); ++it) {
        QList<CommInfo> list;
        for (const QJsonValue& entry : it.value().toArray()) {
            if (entry.isObject())
                list.append(Fields(entry.toObject()));
        }
        lists.insert(it.key(), list);
    }
    return lists;
}

} // namespace

ServiceData ServiceData::Parse(const QJsonObject& root)
{
    ServiceData data;
    const QJsonObject web = root.value(QStringLiteral("webService")).toObject();
    data.web.listen = web.value(QStringLiteral("listen")).toString().trimmed();
    data.web.clientApiPath = web.value(QStringLiteral("clientApi")).toString();
    data.web.clientPagePath = web.value(QStringLiteral("clientPages")).toString();
    data.web.pages = Names(web.value(QStringLiteral("pages")));
    data.web.pageParts = Names(web.value(QStringLiteral("pageParts")));

    const QJsonObject cards = root.value(QStringLiteral("cards")).toObject();
    for (auto it = cards.begin(); it != cards.end(); ++it) {
        if (it.value().isObject())
            data.cards.insert(it.key(), Fields(it.value().toObject()));
    }
    data.history = ListsByVisitor(root.value(QStringLiteral("visitorHistory")));
    data.tracks = ListsByVisitor(root.value(QStringLiteral("visitorTracks")));
    const QJsonObject bcp = root.value(QStringLiteral("bcpInfo")).toObject();
    for (auto it = bcp.begin(); it != bcp.end(); ++it) {
        if (it.value().isObject())
            data.bcp.insert(it.key(), it.value().toObject());
    }
    return data;
}
