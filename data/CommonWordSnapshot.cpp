#include "CommonWordSnapshot.h"

#include "UICommonWordInfo.h"

#include <algorithm>
#include <cstring>
#include <limits>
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
    if (!root)
        return CommonWordSnapshot();
    return Of(root->ChildList(), skipTopLevelId);
}

CommonWordSnapshot CommonWordSnapshot::Of(const QList<UICommonWordInfo*>& top, const QString& skipTopLevelId)
{
    CommonWordSnapshot snapshot;
    // Without recursion: a tree read from an old file may be deeper than the stack.
    std::vector<std::pair<const UICommonWordInfo*, int>> open;
    for (auto it = top.crbegin(); it != top.crend(); ++it) {
        if (*it && (skipTopLevelId.isEmpty() || (*it)->Id() != skipTopLevelId))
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

QList<UICommonWordInfo*> CommonWordSnapshot::Build() const
{
    QList<UICommonWordInfo*> top;
    // The folders still taking children, and how many each takes yet.
    std::vector<std::pair<UICommonWordInfo*, int>> open;
    for (const Node& node : m_nodes) {
        while (!open.empty() && open.back().second == 0)
            open.pop_back();
        auto* made = new UICommonWordInfo;
        made->Id(node.id);
        made->Title(node.title);
        made->Content(node.content);
        made->IsDir(node.isDir);
        if (!node.isDir || open.empty())
            made->HotKey(node.hotKey);
        if (open.empty()) {
            made->Pid(node.pid);
            top.append(made);
        } else {
            --open.back().second;
            open.back().first->AddChild(made);
        }
        if (node.children > 0)
            open.emplace_back(made, node.children);
    }
    return top;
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

namespace {

// The most bytes one UTF-16 unit of a text becomes once quoted (\uXXXX).
constexpr int kMostBytesPerUnit = 6;

// Two small hex digits for each byte value.
struct HexPairs
{
    char digits[256][2];
    constexpr HexPairs()
        : digits()
    {
        const char hex[] = "0123456789abcdef";
        for (int value = 0; value < 256; ++value) {
            digits[value][0] = hex[value >> 4];
            digits[value][1] = hex[value & 0xf];
        }
    }
};
constexpr HexPairs kHexPairs;

// Where the styled text goes: into a buffer large enough (StyledWriter), or only
// counted (StyledCounter). One maker serves both, so the count is the text's size.
struct StyledWriter
{
    char* out;
    void Put(char c) { *out++ = c; }
    void Put(const char* text, size_t length)
    {
        std::memcpy(out, text, length);
        out += length;
    }
    void Blanks(int count)
    {
        std::memset(out, ' ', size_t(count));
        out += count;
    }
};

struct StyledCounter
{
    qint64 bytes = 0;
    void Put(char) { ++bytes; }
    void Put(const char*, size_t length) { bytes += qint64(length); }
    void Blanks(int count) { bytes += count; }
};

// Writes text as the styled writer quotes the UTF-8 the text converts to:
// '"', '\\' and the controls escaped, the rest of ASCII as it is, every other
// unit as \uXXXX in small hex digits (a pair stays the same two units), a
// lone surrogate as '?' (what the conversion makes of it).
template <class Sink>
void PutQuoted(Sink& out, const QString& text)
{
    const auto putEscape = [&out](ushort unit) {
        const char escape[6] = {'\\', 'u', kHexPairs.digits[unit >> 8][0], kHexPairs.digits[unit >> 8][1],
                                kHexPairs.digits[unit & 0xff][0], kHexPairs.digits[unit & 0xff][1]};
        out.Put(escape, 6);
    };
    out.Put('"');
    const ushort* unit = text.utf16();
    const ushort* const end = unit + text.size();
    for (; unit != end; ++unit) {
        const ushort c = *unit;
        if (c >= 0x20 && c < 0x80) {
            if (c == '"' || c == '\\')
                out.Put('\\');
            out.Put(char(c));
            continue;
        }
        switch (c) {
        case '\b': out.Put("\\b", 2); continue;
        case '\f': out.Put("\\f", 2); continue;
        case '\n': out.Put("\\n", 2); continue;
        case '\r': out.Put("\\r", 2); continue;
        case '\t': out.Put("\\t", 2); continue;
        default: break;
        }
        if (QChar::isHighSurrogate(c) && unit + 1 != end && QChar::isLowSurrogate(unit[1])) {
            putEscape(c);
            putEscape(*++unit);
        } else if (QChar::isSurrogate(c)) {
            out.Put('?');
        } else {
            putEscape(c);
        }
    }
    out.Put('"');
}

template <class Sink>
void PutIndent(Sink& out, int indent)
{
    out.Put('\n');
    out.Blanks(indent);
}

template <class Sink>
void PutLiteral(Sink& out, const char* text)
{
    out.Put(text, std::strlen(text));
}

// The members after "children", in name order, and the object's close.
template <class Sink>
void PutTail(Sink& out, const QString& content, const QString& hotKey, const QString& id, bool isDir,
             const QString& pid, const QString& title, int indent, bool afterChildren)
{
    const std::pair<const char*, const QString*> members[] = {
        {"\"content\" : ", &content}, {"\"hotkey\" : ", &hotKey}, {"\"id\" : ", &id}};
    bool first = !afterChildren;
    for (const auto& member : members) {
        if (!first)
            out.Put(',');
        first = false;
        PutIndent(out, indent);
        PutLiteral(out, member.first);
        PutQuoted(out, *member.second);
    }
    out.Put(',');
    PutIndent(out, indent);
    PutLiteral(out, isDir ? "\"isdir\" : \"1\"," : "\"isdir\" : \"0\",");
    PutIndent(out, indent);
    PutLiteral(out, "\"pid\" : ");
    PutQuoted(out, pid);
    out.Put(',');
    PutIndent(out, indent);
    PutLiteral(out, "\"title\" : ");
    PutQuoted(out, title);
    PutIndent(out, indent - 3);
    out.Put('}');
}

} // namespace

template <class Sink>
void CommonWordSnapshot::Put(Sink& out) const
{
    // An open array: the entry whose "children" it is (none for the document),
    // the entries still to come in it, and the indent of its elements.
    struct Open
    {
        const Node* owner;
        int remaining;
        int count;
        int indent;
    };
    std::vector<Open> open{{nullptr, m_topLevel, m_topLevel, 3}};
    out.Put('[');
    const auto close = [&out](const Open& list) {
        PutIndent(out, list.indent - 3);
        out.Put(']');
        if (const Node* owner = list.owner)
            PutTail(out, owner->content, owner->hotKey, owner->id, owner->isDir, owner->pid, owner->title,
                    list.indent - 3, true);
    };
    for (const Node& node : m_nodes) {
        while (open.back().remaining == 0) {
            close(open.back());
            open.pop_back();
        }
        Open& list = open.back();
        if (list.remaining-- != list.count)
            out.Put(',');
        PutIndent(out, list.indent);
        out.Put('{');
        const int indent = list.indent + 3;
        if (!node.isDir) {
            PutTail(out, node.content, node.hotKey, node.id, false, node.pid, node.title, indent, false);
            continue;
        }
        PutIndent(out, indent);
        PutLiteral(out, "\"children\" : ");
        if (node.children == 0) {
            PutLiteral(out, "[]");
            PutTail(out, node.content, node.hotKey, node.id, true, node.pid, node.title, indent, true);
            continue;
        }
        out.Put('[');
        open.push_back({&node, node.children, node.children, indent + 3});
    }
    while (!open.empty()) {
        close(open.back());
        open.pop_back();
    }
    out.Put('\n');
}

QByteArray CommonWordSnapshot::StyledText() const
{
    if (m_nodes.empty())
        return QByteArrayLiteral("null\n");
    // Written straight into a buffer large enough for the longest escapes,
    // then cut to what was written: the untouched end is never paged in.
    // An entry makes at most 10 lines, each its indent and under 24 more bytes.
    qint64 most = 8;
    qint64 least = 0;
    {
        std::vector<int> levels{m_topLevel};
        int level = 1;
        for (const Node& node : m_nodes) {
            while (levels.back() == 0) {
                levels.pop_back();
                --level;
            }
            --levels.back();
            const qint64 units = node.content.size() + node.title.size() + node.hotKey.size() + node.id.size()
                                 + node.pid.size();
            most += 10 * (6 * qint64(level) + 24) + kMostBytesPerUnit * units;
            least += units;
            if (node.children > 0) {
                levels.push_back(node.children);
                ++level;
            }
        }
    }
    if (least > CommonWordLimits::kMaxFileBytes || most > std::numeric_limits<int>::max() - 64)
        return QByteArray(); // each unit takes a byte at least: no file read holds it
    QByteArray text;
    text.resize(int(most));
    StyledWriter out{text.data()};
    Put(out);
    text.truncate(int(out.out - text.constData()));
    return text;
}

qint64 CommonWordSnapshot::StyledSize() const
{
    if (m_nodes.empty())
        return 5; // "null\n"
    StyledCounter out;
    Put(out);
    return out.bytes;
}
