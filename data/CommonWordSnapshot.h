#pragma once

#include "CommonWordLimits.h"
#include "TvdataGlobal.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <json/value.h>

#include <vector>

class UICommonWordInfo;

// A plain copy of the entries below a phrase tree's root, taken where the
// tree lives (the texts are shared, not copied) and turned into the phrase
// document elsewhere, while the tree goes on changing.
class TVDATA_EXPORT CommonWordSnapshot
{
public:
    CommonWordSnapshot() = default;

    // The root's children with their subtrees; a top-level child whose id is
    // skipTopLevelId is left out with its subtree. A null root gives nothing.
    static CommonWordSnapshot OfChildren(const UICommonWordInfo* root, const QString& skipTopLevelId);
    // The same of the given entries, as if they were a root's children (an
    // empty skipTopLevelId leaves none out).
    static CommonWordSnapshot Of(const QList<UICommonWordInfo*>& topLevel, const QString& skipTopLevelId = QString());

    bool IsEmpty() const { return m_nodes.empty(); }
    int Entries() const { return int(m_nodes.size()); }
    CommonWordLimits::Size Size() const;

    // The entries as new nodes again, the caller's, made on the calling
    // thread, as the phrase file's reader makes them: folders with their
    // children, no hot key on a folder below the top, a parent id below the
    // top its parent's.
    QList<UICommonWordInfo*> Build() const;
    // Appends one element per top-level entry to out, in order; a folder
    // carries "children". Nothing is appended when there are no entries.
    void AppendTo(Json::Value& out) const;
    // The styled text of the document AppendTo makes into an empty value,
    // byte for byte as SettingsFile writes it, made without that document;
    // empty when its texts alone are larger than any phrase file read.
    QByteArray StyledText() const;
    // The bytes of that text, counted without making it.
    qint64 StyledSize() const;

private:
    // Puts the styled text into out (a writer or a counter).
    template <class Sink>
    void Put(Sink& out) const;

    struct Node
    {
        QString content;
        QString title;
        QString hotKey;
        QString id;
        QString pid;
        bool isDir = false;
        int children = 0;
    };

    std::vector<Node> m_nodes; // pre-order
    int m_topLevel = 0;
    int m_depth = 0;
};
