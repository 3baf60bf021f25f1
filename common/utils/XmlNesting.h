#pragma once

#include "TvCommonGlobal.h"
#include <QString>

// The nesting bound for XML from outside (process lines, settings and
// extension files). The DOM reader recurses once per level, so a document is
// checked with this flat scan before it is handed to it.
class TVCOMMON_EXPORT XmlNesting
{
public:
    static constexpr int kMaxDepth = 64;

    // False when an element opens deeper than maxDepth levels. A text that is
    // no XML at all is within the bound: its reader reports that itself.
    static bool Within(const QString& xml, int maxDepth = kMaxDepth);
};
