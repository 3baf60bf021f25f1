#pragma once

#include "TvCommonGlobal.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <json/value.h>

// JSON text to jsoncpp values, and JSON objects flattened to maps of texts:
// numbers in decimal (reals cut toward zero), booleans "1"/"0"; null, array
// and object members have no text.
class TVCOMMON_EXPORT JsonHelper : public QObject
{
    Q_OBJECT

public:
    // True when the text is a JSON document; root is only meaningful then.
    static bool Parse(const QString& text, Json::Value& root);
    // The member's text, or an empty text when it is absent or has none.
    static QString GetValueByKey(const QString& key, Json::Value object);
    // Adds each member's text under its name, replacing entries of that name. Always true.
    static bool ToMap(const Json::Value& object, QMap<QString, QString>& out);
    // Parse, then ToMap; false and out untouched when the text is no JSON.
    static bool ParseToMap(const QString& text, QMap<QString, QString>& out);

    // The text of one value by the rules above; false when it has none.
    static bool ValueToText(const Json::Value& value, QString* text);

private:
    JsonHelper() = delete;
};
