#pragma once

#include "ProcessLine.h"

#include <QByteArray>

#include <functional>

// The line a child writes to Corvane. Beyond not crashing: a line Corvane
// passes on as it stands is what it would have written of the fields it
// reads, and reading it after another line's start changes nothing; a
// message formatted here reads back as it was, whatever its body holds.
namespace ProcessLineChecks {

// The readers and the writer the checks judge; Real() gives ProcessLine's.
struct Readers
{
    std::function<bool(const char* line, int size, ProcessLineFields* fields, ProcessLineHead* last)> parseExact;
    std::function<bool(const QByteArray& line, ProcessMessage* message)> parse;
    std::function<QByteArray(const QString& sender, const QString& receiver, const QString& body)> format;
    std::function<QString(const QString& base64)> decodeBody;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace ProcessLineChecks
