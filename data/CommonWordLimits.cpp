/*
 * Measures the depth and entry count of a phrase tree, held in memory or as JSON. Each Measure
 * overload puts the top level on a stack at level 1 and hands Walk a function that pushes a node's
 * children, while Walk does the counting. The stack lives on the heap, so a very deep tree cannot
 * exhaust the call stack.
 */
#include "CommonWordLimits.h"

#include "UICommonWordInfo.h"

#include <QPair>
#include <QVector>

#include <algorithm>

namespace {

// Walks the trees level by level with a stack of (node, level); children of
// returns a node's children. Stops once a bound is passed.
template <class Node, class Children>
CommonWordLimits::Size Walk(QVector<QPair<Node, int>> open, Children children)
{
    CommonWordLimits::Size size;
    // A chain of 40 levels stops at depth 33, the first for which Within() is false; such a size
    // is partial but still shows the bound was passed.
    while (!open.isEmpty() && size.Within()) {
        const QPair<Node, int> next = open.takeLast();
        ++size.entries;
        size.depth = std::max(size.depth, next.second);
        children(next.first, next.second + 1, &open);
    }
    return size;
}

} // namespace

CommonWordLimits::Size CommonWordLimits::Measure(const QList<UICommonWordInfo*>& topLevel)
{
    QVector<QPair<const UICommonWordInfo*, int>> open;
    for (const UICommonWordInfo* node : topLevel) {
        if (node)
            open.append({node, 1});
    }
    return Walk(open, [](const UICommonWordInfo* node, int level, QVector<QPair<const UICommonWordInfo*, int>>* out) {
        for (const UICommonWordInfo* child : node->ChildList()) {
            if (child)
                out->append({child, level});
        }
    });
}

CommonWordLimits::Size CommonWordLimits::Measure(const Json::Value& array)
{
    // The pointers lead into the caller's document, which must not change during the walk.
    QVector<QPair<const Json::Value*, int>> open;
    const auto addElements = [](const Json::Value& list, int level, QVector<QPair<const Json::Value*, int>>* out) {
        if (!list.isArray())
            return;
        for (Json::ArrayIndex i = 0; i < list.size(); ++i)
            out->append({&list[i], level});
    };
    addElements(array, 1, &open);
    return Walk(open, [&addElements](const Json::Value* element, int level,
                                     QVector<QPair<const Json::Value*, int>>* out) {
        // Walk has already counted this element; find also requires an object.
        if (!element->isObject())
            return;
        static const char kChildren[] = "children";
        // find takes the key's begin and end: sizeof is 9 with the closing zero, so 8 characters
        // are compared.
        if (const Json::Value* children = element->find(kChildren, kChildren + sizeof kChildren - 1))
            addElements(*children, level, out);
    });
}
