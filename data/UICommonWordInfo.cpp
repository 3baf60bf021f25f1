/*
 * Implements a tree of phrases in which each node owns its children through raw pointers. Copying
 * and searching recurse through the child lists, and deleting a node deletes what is below it. A
 * child knows its parent only by the id text in m_pid, which AddChild and InsertNewCommonWord keep
 * in step with the list. TakeApart undoes the ownership links so that the nodes can be freed
 * singly.
 */
#include "UICommonWordInfo.h"

#include "RecordOwnership.h"

#include <utility>

UICommonWordInfo::UICommonWordInfo()
    : QObject(nullptr)
{
}

UICommonWordInfo::UICommonWordInfo(const UICommonWordInfo& other)
    : QObject(nullptr)
{
    CopyFrom(other);
}

UICommonWordInfo::UICommonWordInfo(const UICommonWordInfo* other)
    : QObject(nullptr)
{
    if (other)
        CopyFrom(*other);
}

// The children's destructors do the same in turn, so the recursion is as deep as the tree. After
// TakeApart the list is empty and only this node goes.
UICommonWordInfo::~UICommonWordInfo()
{
    RecordOwnership::DeleteAll(m_childList);
}

// Meant for a freshly constructed node, since children are appended to whatever the list holds.
// Each child goes through the copy constructor, which calls this again and so copies the whole
// subtree; null entries are dropped.
void UICommonWordInfo::CopyFrom(const UICommonWordInfo& other)
{
    for (const UICommonWordInfo* child : other.m_childList) {
        if (child)
            m_childList.append(new UICommonWordInfo(*child));
    }
    // A source that is a folder only through its children stays a folder.
    m_isDir = other.IsDir();
    m_content = other.m_content;
    m_id = other.m_id;
    // The copy still names the source's parent, so whoever places it under another node has to set
    // the parent id, as InsertNewCommonWord does.
    m_pid = other.m_pid;
    m_title = other.m_title;
    m_hotKey = other.m_hotKey;
}

QString UICommonWordInfo::Id() const { return m_id; }
void UICommonWordInfo::Id(QString value) { m_id = std::move(value); }
QString UICommonWordInfo::Content() const { return m_content; }
void UICommonWordInfo::Content(QString value) { m_content = std::move(value); }
QString UICommonWordInfo::Title() const { return m_title; }
void UICommonWordInfo::Title(QString value) { m_title = std::move(value); }
QString UICommonWordInfo::HotKey() const { return m_hotKey; }
void UICommonWordInfo::HotKey(QString value) { m_hotKey = std::move(value); }
QString UICommonWordInfo::Pid() const { return m_pid; }
void UICommonWordInfo::Pid(QString value) { m_pid = std::move(value); }

bool UICommonWordInfo::IsDir() const
{
    return m_isDir || !m_childList.isEmpty();
}

// Clearing the flag does not turn a node with children into a phrase, because the getter also
// looks at the list.
void UICommonWordInfo::IsDir(bool value)
{
    m_isDir = value;
}

bool UICommonWordInfo::HasChildren() const
{
    return !m_childList.isEmpty();
}

const QList<UICommonWordInfo*>& UICommonWordInfo::ChildList() const
{
    return m_childList;
}

// Unlike AddChild, this leaves the parent ids of the given children as they are, and it drops the
// old pointers without deleting them.
void UICommonWordInfo::ChildList(QList<UICommonWordInfo*> children)
{
    m_childList = std::move(children);
}

// The result list also serves as the work queue, growing while it is walked, which gives
// breadth-first order: a root with children A and B, and C under A, yields root, A, B, C. As this
// node is in the result, a caller that deletes every entry must have created it with new.
QList<UICommonWordInfo*> UICommonWordInfo::TakeApart()
{
    QList<UICommonWordInfo*> nodes;
    QSet<UICommonWordInfo*> seen;
    nodes.append(this);
    seen.insert(this);
    for (int at = 0; at < nodes.size(); ++at) {
        const QList<UICommonWordInfo*> children = std::move(nodes.at(at)->m_childList);
        // The list must be empty afterwards, or deleting this node would also delete children that
        // the caller frees separately.
        nodes.at(at)->m_childList.clear();
        for (UICommonWordInfo* child : children) {
            // The set keeps a node reachable by two paths from being returned, and then freed,
            // twice.
            if (child && !seen.contains(child)) {
                seen.insert(child);
                nodes.append(child);
            }
        }
    }
    return nodes;
}

// The child must no longer be in another node's list, or both parents would delete it. The parent
// id is taken at this moment; a later change of this node's id does not reach the children.
void UICommonWordInfo::AddChild(UICommonWordInfo* child)
{
    if (!child)
        return;
    child->Pid(m_id);
    m_childList.append(child);
}

void UICommonWordInfo::InsertNewCommonWord(const UICommonWordInfo& word)
{
    auto* copy = new UICommonWordInfo(word);
    // Only the top of the copy needs a new parent id: its children refer to its own id, which was
    // copied unchanged.
    copy->Pid(m_id);
    m_childList.prepend(copy);
}

UICommonWordInfo* UICommonWordInfo::GetChildById(const QString& id) const
{
    for (UICommonWordInfo* child : m_childList) {
        if (!child)
            continue;
        if (child->m_id == id)
            return child;
        if (UICommonWordInfo* found = child->GetChildById(id))
            return found;
    }
    return nullptr;
}

QList<const UICommonWordInfo*> UICommonWordInfo::AllChildrenById(const QString& id) const
{
    // The ids are compared in place: a copy of each id cost more than the walk.
    QList<const UICommonWordInfo*> found;
    for (const UICommonWordInfo* child : m_childList) {
        if (!child)
            continue;
        if (child->m_id == id)
            found.append(child);
        // The search goes on below a match as well, so nested nodes with the same id are all
        // listed. The pointers remain the tree's and end with its nodes.
        found.append(child->AllChildrenById(id));
    }
    return found;
}

bool UICommonWordInfo::RemoveChildById(const QString& id)
{
    bool removedBelow = false;
    // Walks a copy because a removal changes m_childList during the loop.
    const QList<UICommonWordInfo*> snapshot = m_childList;
    for (UICommonWordInfo* child : snapshot) {
        if (!child)
            continue;
        if (child->m_id == id) {
            // Taken out of the list before the delete, so that no dangling pointer stays behind
            // for the destructor.
            m_childList.removeAll(child);
            delete child;
            // Later siblings are not searched. With children A, X, B and a further X under both A
            // and B, the one under A and the direct X go, and the one under B stays.
            return true;
        }
        if (child->RemoveChildById(id))
            removedBelow = true;
    }
    return removedBelow;
}

void UICommonWordInfo::MoveItemById(const QString& id, bool up)
{
    const int count = m_childList.size();
    for (int i = 0; i < count; ++i) {
        const UICommonWordInfo* child = m_childList.at(i);
        if (!child || child->m_id != id)
            continue;
        if (up) {
            // At the edge the search goes on to a later child with the same id: moving a up in [a,
            // b, a] skips index 0 and moves index 2, giving [a, a, b].
            if (i == 0)
                continue;
            m_childList.move(i, i - 1);
        } else {
            if (i == count - 1)
                continue;
            m_childList.move(i, i + 1);
        }
        // Stopping after one move matters when going down, as the moved child would be met again
        // at the next index and carried on to the end.
        return;
    }
}
