#include "CommonWordMerge.h"

#include "UICommonWordInfo.h"

#include <QVector>

namespace {

// The entry of the tree an imported one is: a folder of the same title, or a
// phrase of the same title and text.
bool SameEntry(const UICommonWordInfo& own, const UICommonWordInfo& word)
{
    if (word.IsDir())
        return own.IsDir();
    return !own.IsDir() && own.Content() == word.Content();
}

// One level: the words against the parent's own children. The levels are
// those of an import, which holds to its depth limit: so is this recursion.
void MergeLevel(UICommonWordInfo* parent, const QList<UICommonWordInfo*>& words,
                const std::function<void(UICommonWordInfo*)>& added, CommonWordMerge::Result* result)
{
    // The words by title, so each of the tree's entries is looked up once:
    // a large group with a small import costs one pass over its level.
    QHash<QString, QVector<int>> byTitle;
    for (int i = 0; i < words.size(); ++i) {
        if (words.at(i))
            byTitle[words.at(i)->Title()].append(i);
    }
    QVector<UICommonWordInfo*> found(words.size(), nullptr);
    for (UICommonWordInfo* own : parent->ChildList()) {
        const auto same = own ? byTitle.constFind(own->Title()) : byTitle.constEnd();
        if (same == byTitle.constEnd())
            continue;
        for (int i : *same) {
            if (!found.at(i) && SameEntry(*own, *words.at(i)))
                found[i] = own;
        }
    }
    QList<UICommonWordInfo*> fresh;
    for (int i = 0; i < words.size(); ++i) {
        UICommonWordInfo* word = words.at(i);
        if (!word)
            continue;
        UICommonWordInfo* own = found.at(i);
        if (!own) {
            word->Pid(parent->Id());
            if (added)
                added(word);
            fresh.append(word);
            continue;
        }
        result->matches.insert(word->Id(), own->Id());
        const QList<UICommonWordInfo*> below = word->ChildList();
        word->ChildList({});
        result->leftOut.append(word);
        if (!below.isEmpty())
            MergeLevel(own, below, added, result);
    }
    if (fresh.isEmpty())
        return;
    fresh.append(parent->ChildList());
    parent->ChildList(fresh);
}

} // namespace

CommonWordMerge::Result CommonWordMerge::Into(UICommonWordInfo* parent, const QList<UICommonWordInfo*>& words,
                                              const std::function<void(UICommonWordInfo* entry)>& added)
{
    Result result;
    if (parent)
        MergeLevel(parent, words, added, &result);
    else
        result.leftOut = words;
    return result;
}
