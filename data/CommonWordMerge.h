#pragma once

#include "TvdataGlobal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class UICommonWordInfo;

// Puts imported folders and phrases into a phrase tree without what the tree
// holds already, so a group imported twice is there once. An imported folder
// is the tree's folder of the same title at the same place (its first one):
// it takes the imported entries it lacks. An imported phrase with the title
// and the text of a phrase at the same place is left out (the tree's keeps its
// hot key). Nothing of the tree changes but what is added: new entries keep
// their order and go in front of the entries of the folder they land in.
class TVDATA_EXPORT CommonWordMerge
{
public:
    // The id of each imported folder or phrase the tree held, with the id of
    // the tree's own.
    using Matches = QHash<QString, QString>;

    struct Result
    {
        Matches matches;
        // The imported entries left out, now the caller's to free (a folder
        // without the entries it held).
        QList<UICommonWordInfo*> leftOut;
    };

    // Takes the words with their subtrees; parent is the group's root or a
    // folder. added runs on each entry put in whole (with its subtree),
    // before it goes in.
    static Result Into(UICommonWordInfo* parent, const QList<UICommonWordInfo*>& words,
                       const std::function<void(UICommonWordInfo* entry)>& added = {});
};
