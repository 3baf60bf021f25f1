#pragma once

#include "XmlNesting.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QDomDocument;

// The XML body of a process message, as Corvane and the other programs read
// it. Beyond not crashing, the nesting check keeps its promise: no document
// deeper than the bound reaches the DOM, and the check and the reading agree.
// Each input is tried as it is and with more than the bound's levels put in
// after its first tag.
namespace ProcessXmlChecks {

// The nesting check and the reader the checks judge; Real() gives XmlNesting's.
struct Readers
{
    std::function<XmlNesting::Verdict(const QString& xml)> check;
    std::function<bool(const QString& xml, QDomDocument* doc)> read;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace ProcessXmlChecks
