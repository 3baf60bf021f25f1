#pragma once

#include "engine/Scenario.h"

#include <QByteArray>

#include <functional>

// The protocol stand-in's scenario file. Beyond not crashing, the limits on
// its numbers hold on what was parsed: no delay of the service comes out as
// zero, negative or beyond ten minutes, an event's time is a time or none,
// the company's switches are "0" or "1", a delay the file gives within its
// range is the one taken, and a file that does not parse leaves the
// scenario as it was and says why.
namespace ScenarioChecks {

// The reader the checks judge; Real() gives the stand-in's.
struct Readers
{
    std::function<bool(const QByteArray& json, Scenario* out, QString* error)> parse;
};
Readers Real();

void Check(const QByteArray& input, const Readers& readers = Real());

} // namespace ScenarioChecks
