#include "CommonWordSnapshot.h"

#include "UICommonWordInfo.h"

#include <algorithm>
#include <utility>

namespace {

// The entries in the given subtrees, without recursion.
size_t CountBelow(std::vector<std::pair<const UICommonWordInfo*, int>> open)
{
    size_t count = 0;
    while (!open.empty()) {
        const UICommonWordInfo* node = open.back().first;
        open.pop_back();
        ++count;
        for (const UICommonWordInfo* child : node->ChildList()) {
            if (child)
                open.emplace_back(child, 0);
        }
    }
    return count;
}

} // namespace

CommonWordSnapshot CommonWordSnapshot::OfChildren(const UICommonWordInfo* root, const QString& skipTopLevelId)
{
    CommonWordSnapshot snapshot;
    if (!root)
        return snapshot;
    // Without recursion: a tree read from an old file may be deeper than the stack.
    std::vector<std::pair<const UICommonWordInfo*, int>> open;
    const QList<UICommonWordInfo*> top = root->ChildList();
    for (auto it = top.crbegin(); it != top.crend(); ++it) {
        if (*it && (*it)->Id() != skipTopLevelId)
            open.emplace_back(*it, 1);
    }
    snapshot.m_topLevel = int(open.size());
    // Sized once: growing it copies every entry again and touches fresh pages each time.
    snapshot.m_nodes.reserve(CountBelow(open));
    while (!open.empty()) {
        const auto [node, level] = open.back();
        open.pop_back();
        const QList<UICommonWordInfo*> children = node->ChildList();
        Node copy;
        copy.content = node->Content();
        copy.title = node->Title();
        copy.hotKey = node->HotKey();
        copy.id = node->Id();
        copy.pid = node->Pid();
        copy.isDir = node->IsDir();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            if (*it) {
                open.emplace_back(*it, level + 1);
                ++copy.children;
            }
        }
        snapshot.m_nodes.push_back(std::move(copy));
        snapshot.m_depth = std::max(snapshot.m_depth, level);
    }
    return snapshot;
}

CommonWordLimits::Size CommonWordSnapshot::Size() const
{
    CommonWordLimits::Size size;
    size.depth = m_depth;
    size.entries = int(m_nodes.size());
    return size;
}

void CommonWordSnapshot::AppendTo(Json::Value& out) const
{
    if (m_nodes.empty())
        return;
    // Each element is built where it stays: no subtree is copied into its parent.
    struct Open
    {
        Json::Value* list;
        int remaining;
    };
    std::vector<Open> open{{&out, m_topLevel}};
    for (const Node& node : m_nodes) {
        while (open.back().remaining == 0)
            open.pop_back();
        --open.back().remaining;
        Json::Value& element = open.back().list->append(Json::Value(Json::objectValue));
        element["content"] = node.content.toStdString();
        element["title"] = node.title.toStdString();
        element["hotkey"] = node.hotKey.toStdString();
        element["id"] = node.id.toStdString();
        element["pid"] = node.pid.toStdString();
        element["isdir"] = node.isDir ? "1" : "0";
        if (!node.isDir)
            continue;
        Json::Value& children = element["children"] = Json::Value(Json::arrayValue);
        if (node.children > 0)
            open.push_back({&children, node.children});
    }
}
