#pragma once

#include <QByteArray>
#include <QString>

#include <json/value.h>

#include <functional>

// JSON text from files and the server through JsonHelper, and what it writes
// for pages. Beyond not crashing: what a page gets is plain ASCII and reads
// back strictly as the same value.
namespace JsonHelperChecks {

// The readers and the writer the checks judge; Real() gives JsonHelper's.
struct Readers
{
    std::function<bool(const QString& text, Json::Value& root)> parseStrict;
    std::function<QString(const Json::Value& value)> scriptText;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace JsonHelperChecks
