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
    // Comments are allowed and dropped.
    static bool Parse(const QString& text, Json::Value& root);
    // Parse for text in UTF-8 (read up to a first zero byte, as Parse reads
    // up to a first zero character).
    static bool ParseBytes(const QByteArray& utf8, Json::Value& root);
    // For text that goes on to a page: no comments, nothing after the document,
    // an array or object at the top.
    static bool ParseStrict(const QString& text, Json::Value& root);
    // Indented JSON for a page script: everything beyond ASCII, U+2028 and
    // U+2029 included, written as \u escapes.
    static QString ToScriptText(const Json::Value& value);
    // The member's text, or an empty text when it is absent or has none.
    static QString GetValueByKey(const QString& key, const Json::Value& object);
    // Adds each member's text under its name, replacing entries of that name. Always true.
    static bool ToMap(const Json::Value& object, QMap<QString, QString>& out);
    // Parse, then ToMap; false and out untouched when the text is no JSON.
    static bool ParseToMap(const QString& text, QMap<QString, QString>& out);

    // The text of one value by the rules above; false when it has none.
    static bool ValueToText(const Json::Value& value, QString* text);

private:
    JsonHelper() = delete;
};
