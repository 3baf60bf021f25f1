#pragma once

#include "UIModelBase.h"
#include "UISingleton.h"

#include <QList>
#include <QMap>
#include <QString>

class MCommonWordData;
#include "UICommonWordInfo.h"

// Two phrase trees for the phrase panels: the selected group under the root
// "personal" and the company tree. Carries the agent's additions, changes and
// deletions into the store and shows each in place; the personal tree is
// rebuilt when a save is reported only if the store's own phrases changed
// otherwise meanwhile (the management window, an import, the server). Nodes
// are filed by tree and id, so the same id in both trees does not mix them
// up; a second node with an id already in its tree is dropped.
class UICommonWordTreeModel : public UIModelBase, public UISingleton<UICommonWordTreeModel>
{
    Q_OBJECT

public:
    UICommonWordTreeModel();
    ~UICommonWordTreeModel() override;

    void Init();
    void SetGroupId(const QString& id) { m_groupId = id; }
    QString GetGroupId() const { return m_groupId; }
    void LoadPersonalCommonWords();
    int NodeCount() const { return m_nodeList.size(); }

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

private slots:
    void R_SaveCommonWordToLocal();
    void R_SetCommonWordinfo(QString id);
    void R_OnAddCommonWord(QString gid, UICommonWordInfo* info);
    void R_OnDeleteCommonWord(QString pid, QString id);
    void R_OnModifyCommonWord(UICommonWordInfo* info);

private:
    static QString NodeKey(const QString& treeType, const QString& id);
    void LoadCompanyCommonWords();
    void AddRoot(const UICommonWordInfo* root, const QString& treeType);
    void AddChildren(const UICommonWordInfo* parent, const QString& treeType);
    MCommonWordData* MakeNode(const UICommonWordInfo* word, const QString& treeType);
    void ClearTree(const QString& treeType);
    // Whether the personal tree shows the store's own phrases as they are.
    bool ShowsOwnPhrases() const;
    bool ShowInserted(const UICommonWordInfo& word, const QString& parentId);
    void ShowRemoved(const QString& id);
    void ShowModified(const UICommonWordInfo& word);

    QString m_groupId;
    QList<MCommonWordData*> m_nodeList;
    QMap<QString, MCommonWordData*> m_nodeMap;
    // The store's revision of the own phrases the personal tree shows; 0: none.
    quint64 m_shownRevision = 0;
};
