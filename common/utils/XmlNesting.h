#pragma once

#include "TvCommonGlobal.h"
#include <QString>

class QDomDocument;

// The nesting bound for XML from outside (process lines, settings and
// extension files). The DOM recurses once per level when it frees a tree, so
// a document reaches it only once a flat scan has read all of it within the
// bound. The check is sound: a text the scan cannot read to its end, or one
// with a DTD, is refused however shallow it may look, and the DOM is built by
// the same reader the scan used, so both see the same elements.
class TVCOMMON_EXPORT XmlNesting
{
public:
    static constexpr int kMaxDepth = 64;

    enum Verdict
    {
        Shallow,    // read to its end, no element deeper than the bound
        TooDeep,    // an element opens deeper than the bound
        Unreadable, // not one well-formed document, or one with a DTD
    };

    // why, when given, gets a short text for the log when the verdict is not Shallow.
    static Verdict Check(const QString& xml, int maxDepth = kMaxDepth, QString* why = nullptr);
    static bool Within(const QString& xml, int maxDepth = kMaxDepth);

    // The document of a text that Check finds shallow. False, with why set and
    // doc left empty, for any other text: nothing deeper reaches the DOM.
    static bool Read(const QString& xml, QDomDocument* doc, QString* why = nullptr);
};
