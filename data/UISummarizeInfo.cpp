/*
 * Builds, copies and frees the nodes of the summary-tag tree. Copying recurses: CopyFrom makes a
 * new node of each child through the copy constructor, which calls CopyFrom again, so the two
 * trees share no nodes. ChildList() hands out the node's own children, and those pointers are good
 * only as long as the children live.
 */
#include "UISummarizeInfo.h"

#include "RecordOwnership.h"

#include <utility>

UISummarizeInfo::UISummarizeInfo()
    : QObject(nullptr)
{
}

UISummarizeInfo::UISummarizeInfo(const UISummarizeInfo& other)
    : QObject(nullptr)
{
    CopyFrom(other);
}

UISummarizeInfo::UISummarizeInfo(const UISummarizeInfo* other)
    : QObject(nullptr)
{
    if (other)
        CopyFrom(*other);
}

UISummarizeInfo::~UISummarizeInfo()
{
    // Children made here have no QObject parent, so Qt would not free them with the node.
    RecordOwnership::DeleteAll(m_childList);
}

void UISummarizeInfo::CopyFrom(const UISummarizeInfo& other)
{
    // Runs from constructors only, while m_childList is still empty: it appends and does not
    // clear.
    for (const UISummarizeInfo* child : other.m_childList) {
        // Null entries are dropped: a list of A, null, B is copied as two children.
        if (child)
            m_childList.append(new UISummarizeInfo(*child));
    }
    m_content = other.m_content;
    m_id = other.m_id;
    m_parentId = other.m_parentId;
    m_title = other.m_title;
    m_type = other.m_type;
    m_color = other.m_color;
    m_sortIndex = other.m_sortIndex;
}

QString UISummarizeInfo::Id() const { return m_id; }
void UISummarizeInfo::Id(QString value) { m_id = std::move(value); }
QString UISummarizeInfo::ParentId() const { return m_parentId; }
void UISummarizeInfo::ParentId(QString value) { m_parentId = std::move(value); }
QString UISummarizeInfo::Content() const { return m_content; }
void UISummarizeInfo::Content(QString value) { m_content = std::move(value); }
QString UISummarizeInfo::Title() const { return m_title; }
void UISummarizeInfo::Title(QString value) { m_title = std::move(value); }
QString UISummarizeInfo::Type() const { return m_type; }
void UISummarizeInfo::Type(QString value) { m_type = std::move(value); }
QString UISummarizeInfo::SortIndex() const { return m_sortIndex; }
void UISummarizeInfo::SortIndex(QString value) { m_sortIndex = std::move(value); }
QString UISummarizeInfo::Color() const { return m_color; }
void UISummarizeInfo::Color(QString value) { m_color = std::move(value); }

QList<UISummarizeInfo*> UISummarizeInfo::ChildList() const
{
    return m_childList;
}

void UISummarizeInfo::ChildList(QList<UISummarizeInfo*> children)
{
    // Nothing is freed here, so the same nodes can be put back in a new order.
    m_childList = std::move(children);
}

void UISummarizeInfo::AddChild(const UISummarizeInfo& tag)
{
    // The copy is complete before the append, so a node may be added to itself: one with two
    // children gets a third that holds copies of those two.
    m_childList.append(new UISummarizeInfo(tag));
}

bool UISummarizeInfo::HasChildren() const
{
    return !m_childList.isEmpty();
}
