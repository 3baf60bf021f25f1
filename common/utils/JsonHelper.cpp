/*
 * Turns JSON text into jsoncpp values and these into plain texts. The parsers first cut their
 * input at a zero, and a reader's exception becomes a false result. ValueToText decides which
 * kinds of value have a text; GetValueByKey and ToMap both go through it, so a member reads the
 * same either way. There is no shared state: each call makes its own reader or writer.
 */
#include "JsonHelper.h"

#include <json/reader.h>
#include <json/writer.h>

#include <cmath>
#include <exception>
#include <memory>

namespace {

// A real cut toward zero, written out in full; never throws, however large.
QString RealToText(double value)
{
    // Infinity and NaN have no decimal digits; the empty text makes ValueToText answer false for
    // them.
    if (!std::isfinite(value))
        return QString();
    // Cut, not rounded: 2.9 gives "2", and -0.7 becomes -0.0, which the next test turns into "0".
    const double whole = std::trunc(value);
    if (whole == 0.0)
        return QStringLiteral("0"); // no "-0"
    // 2^63: below it the whole number fits a 64-bit integer exactly.
    if (std::fabs(whole) < 9223372036854775808.0)
        return QString::number(static_cast<qint64>(whole));
    return QString::number(whole, 'f', 0);
}

} // namespace

namespace {

QByteArray DocumentBytes(const QString& text)
{
    // Cut before encoding, so ParseStrict does not see what follows the zero as extra content and
    // refuse the document.
    const int end = text.indexOf(QChar(0));
    return (end < 0 ? text : text.left(end)).toUtf8();
}

} // namespace

bool JsonHelper::Parse(const QString& text, Json::Value& root)
{
    return ParseBytes(DocumentBytes(text), root);
}

bool JsonHelper::ParseBytes(const QByteArray& utf8, Json::Value& root)
{
    const int zero = utf8.indexOf('\0');
    const char* const begin = utf8.constData();
    const char* const end = begin + (zero < 0 ? utf8.size() : zero);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    Json::Reader reader;
#pragma GCC diagnostic pop
    try {
        // Comments are read past, never kept: no writer can hand them on.
        return reader.parse(begin, end, root, false);
    } catch (const std::exception&) {
        // The reader throws on nesting deeper than its stack limit: that is no usable document either.
        root = Json::Value();
        return false;
    }
}

bool JsonHelper::ParseStrict(const QString& text, Json::Value& root)
{
    const QByteArray bytes = DocumentBytes(text);
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    // Must come after strictMode, which turns this setting on. A name repeated in one object is
    // accepted, and its last value stays.
    builder["rejectDupKeys"] = false;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        if (reader->parse(bytes.constData(), bytes.constData() + bytes.size(), &root, nullptr))
            return true;
    } catch (const std::exception&) {
        // Nesting beyond the reader's stack limit.
    }
    // Reached by a refused document and by an exception alike, so the caller gets a null value and
    // not a half-filled one.
    root = Json::Value();
    return false;
}

QString JsonHelper::ToScriptText(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "   ";
    builder["emitUTF8"] = false; // everything beyond ASCII as \u escapes
    QString text = QString::fromStdString(Json::writeString(builder, value));
    // Line and paragraph separators end a script line: never left raw, whatever the writer does.
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text;
}

bool JsonHelper::ValueToText(const Json::Value& value, QString* text)
{
    switch (value.type()) {
    case Json::intValue:
        *text = QString::number(static_cast<qint64>(value.asLargestInt()));
        return true;
    case Json::uintValue:
        *text = QString::number(static_cast<quint64>(value.asLargestUInt()));
        return true;
    case Json::realValue:
        *text = RealToText(value.asDouble());
        // An empty text can only come from a value that is not finite, since zero gives "0".
        return !text->isEmpty();
    case Json::stringValue: {
        const char* begin = nullptr;
        const char* end = nullptr;
        // Taken as a begin and end pair, because a JSON string may hold a zero character that
        // would end a C string early.
        value.getString(&begin, &end);
        *text = QString::fromUtf8(begin, int(end - begin));
        return true;
    }
    case Json::booleanValue:
        *text = value.asBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    default:
        return false;
    }
}

QString JsonHelper::GetValueByKey(const QString& key, const Json::Value& object)
{
    if (!object.isObject())
        return QString();
    const QByteArray name = key.toUtf8();
    // Looked up by the UTF-8 bytes of the name; an absent member gives a null pointer, not a null
    // value.
    const Json::Value* member = object.find(name.constData(), name.constData() + name.size());
    QString text;
    if (!member || !ValueToText(*member, &text))
        return QString();
    return text;
}

bool JsonHelper::ToMap(const Json::Value& object, QMap<QString, QString>& out)
{
    if (!object.isObject())
        return true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        QString text;
        // A member without a text leaves an earlier entry of its name alone: {"a":1.9,"b":null}
        // sets "a" to "1" and does not touch "b".
        if (!ValueToText(*it, &text))
            continue;
        const char* end = nullptr;
        const char* begin = it.memberName(&end);
        out.insert(QString::fromUtf8(begin, int(end - begin)), text);
    }
    return true;
}

bool JsonHelper::ParseToMap(const QString& text, QMap<QString, QString>& out)
{
    Json::Value root;
    if (!Parse(text, root))
        return false;
    // A document with an array at the top is still JSON: the result is true and nothing is added.
    return ToMap(root, out);
}
