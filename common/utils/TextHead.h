#pragma once

#include "TvCommonGlobal.h"

#include <QString>

// The head of a text from outside that is shown, not kept: a name or title
// may be a million characters long, and every view that lays it out, sorts
// it or hands it on pays for all of it.
class TVCOMMON_EXPORT TextHead
{
public:
    // The text as it stands when it has at most length UTF-16 units; else
    // its first length - 1 units (never half of a surrogate pair) and "…".
    static QString Of(const QString& text, int length);
    // Whether Of() would cut it.
    static bool IsCut(const QString& text, int length) { return text.size() > length; }
};
