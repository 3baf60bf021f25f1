#pragma once

#include "FuzzPhrases.h"

#include <QByteArray>

// The server's answer to the agent's settings, as the personal settings and
// the phrase store take it, and the menu icons it sends. Beyond not crashing:
// the phrase tree it leaves saves a file that reads back as the same tree.
namespace ServerSettingsChecks {

// An input "<kind>\n<body>", kind settings or icons; file is the phrase
// file the checks judge.
void Check(const QByteArray& input, const FuzzPhrases::File& file = FuzzPhrases::RealFile());

} // namespace ServerSettingsChecks
