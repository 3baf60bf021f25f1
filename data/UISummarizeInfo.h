#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

// One node of the summary-tag tree. A node owns its children; copies take
// the whole subtree. Copied only by construction.
class TVDATA_EXPORT UISummarizeInfo : public QObject
{
    Q_OBJECT

public:
    UISummarizeInfo();
    UISummarizeInfo(const UISummarizeInfo& other);
    // A null pointer gives a default node.
    explicit UISummarizeInfo(const UISummarizeInfo* other);
    UISummarizeInfo& operator=(const UISummarizeInfo&) = delete;
    ~UISummarizeInfo() override;

    QString Id() const;
    void Id(QString value);
    QString ParentId() const;
    void ParentId(QString value);
    QString Content() const;
    void Content(QString value);
    QString Title() const;
    void Title(QString value);
    QString Type() const;
    void Type(QString value);
    QString SortIndex() const;
    void SortIndex(QString value);
    QString Color() const;
    void Color(QString value);

    // The children; they stay the node's.
    QList<UISummarizeInfo*> ChildList() const;
    // The node owns the given children from now on. The ones it held before
    // are handed back to the caller, who got them from the getter.
    void ChildList(QList<UISummarizeInfo*> children);
    // Appends a deep copy of tag, ParentId as tag has it; tag stays the caller's.
    void AddChild(const UISummarizeInfo& tag);
    bool HasChildren() const;

private:
    void CopyFrom(const UISummarizeInfo& other);

    QString m_id;
    QString m_parentId;
    QString m_content;
    QString m_title;
    QString m_type;
    QString m_sortIndex;
    QString m_color;
    QList<UISummarizeInfo*> m_childList;
};
