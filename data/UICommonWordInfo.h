#pragma once

#include "TvdataGlobal.h"

#include <QList>
#include <QObject>
#include <QString>

// One node of a common-phrase tree: a folder or a phrase with its title, text
// and hot key. A node owns its children; copies take the whole subtree.
// Copied only by construction.
class TVDATA_EXPORT UICommonWordInfo : public QObject
{
    Q_OBJECT

public:
    UICommonWordInfo();
    UICommonWordInfo(const UICommonWordInfo& other);
    // A null pointer gives a default node.
    explicit UICommonWordInfo(const UICommonWordInfo* other);
    UICommonWordInfo& operator=(const UICommonWordInfo&) = delete;
    ~UICommonWordInfo() override;

    QString Id() const;
    void Id(QString value);
    QString Content() const;
    void Content(QString value);
    QString Title() const;
    void Title(QString value);
    QString HotKey() const;
    void HotKey(QString value);
    QString Pid() const;
    void Pid(QString value);

    // A folder: the flag is set or the node has children.
    bool IsDir() const;
    // Sets the flag only.
    void IsDir(bool value);
    bool HasChildren() const;

    // The children in display order; they stay the node's. A reference: a
    // copy walked by a range-for detached and copied each node's list.
    const QList<UICommonWordInfo*>& ChildList() const;
    // The node owns the given children from now on. The ones it held before
    // are handed back to the caller, who got them from the getter.
    void ChildList(QList<UICommonWordInfo*> children);

    // Takes the subtree apart: every node below loses its children, and all
    // of them, this one first, come back once each for the caller to free one
    // by one (a big tree freed whole holds its thread for the whole walk).
    QList<UICommonWordInfo*> TakeApart();

    // Appends child (not null) as the last child, makes this node its parent
    // and takes ownership.
    void AddChild(UICommonWordInfo* child);
    // Puts a deep copy of word first, with this node as its parent.
    void InsertNewCommonWord(const UICommonWordInfo& word);

    // Depth-first, pre-order search of the descendants (not this node).
    UICommonWordInfo* GetChildById(const QString& id) const;
    // Every descendant with that id, depth-first, pre-order.
    QList<const UICommonWordInfo*> AllChildrenById(const QString& id) const;
    // Removes and deletes descendants with that id, at most one direct child
    // per level. True when a node was removed anywhere below.
    bool RemoveChildById(const QString& id);
    // Moves the direct child with that id one place up or down; nothing at
    // the edge.
    void MoveItemById(const QString& id, bool up);

private:
    void CopyFrom(const UICommonWordInfo& other);

    QString m_id;
    QString m_content;
    QString m_title;
    QString m_hotKey;
    QString m_pid;
    bool m_isDir = false;
    QList<UICommonWordInfo*> m_childList;
};
