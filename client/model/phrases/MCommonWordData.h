#pragma once

#include "MBaseData.h"

// One common phrase or phrase group.
class MCommonWordData : public MBaseData
{
    Q_OBJECT
public:
    MCommonWordData();
    ~MCommonWordData() override;

    void SetWordInfo(const QString& id, const QString& pid, const QString& title, const QString& content,
                     const QString& hotKey, bool isDir);
    void SetPid(const QString& pid) { m_pid = pid; }
    // "personal" or "company" in the phrase tree; empty for a list entry.
    void SetTreeType(const QString& type) { m_treeType = type; }

    QString GetContent() const { return m_content; }
    QString GetId() const { return m_id; }
    QString GetTitle() const { return m_title; }
    QString GetPid() const { return m_pid; }
    QString GetHotKey() const { return m_hotKey; }
    bool IsDir() const { return m_isDir; }
    QString GetTreeType() const { return m_treeType; }
    // Of the agent's own tree, which the trees show above the company's.
    bool IsOwn() const { return m_treeType == QLatin1String("personal"); }

private:
    QString m_content;
    QString m_id;
    QString m_title;
    QString m_pid;
    QString m_hotKey;
    bool m_isDir = false;
    QString m_treeType;
};
