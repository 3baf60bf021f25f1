#pragma once

#include "TvdataGlobal.h"

#include <QList>

#include <json/value.h>

class UICommonWordInfo;

// How large a phrase tree may grow. The phrase file is written in the styled
// layout (three blanks more per level) and read by a reader that refuses
// documents nested deeper than it can follow, so a tree beyond these bounds
// would save a file that reads back as nothing; imports are held to them too.
class TVDATA_EXPORT CommonWordLimits
{
public:
    // Levels of entries, a top-level entry being level 1.
    static constexpr int kMaxDepth = 32;
    // Folders and phrases together.
    static constexpr int kMaxEntries = 200000;
    // The largest phrase file read (and written): the reader's memory stays bounded.
    static constexpr qint64 kMaxFileBytes = qint64(64) << 20;

    struct Size
    {
        int depth = 0;
        int entries = 0;
        bool Within() const { return depth <= kMaxDepth && entries <= kMaxEntries; }
    };

    // Measured without recursion; the counting stops soon after a bound is passed.
    static Size Measure(const QList<UICommonWordInfo*>& topLevel);
    // A phrase document: the array's elements and the "children" arrays below them.
    static Size Measure(const Json::Value& array);
};
