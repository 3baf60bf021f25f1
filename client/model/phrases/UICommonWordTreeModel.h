#pragma once

#include "UIModelBase.h"
#include "UISingleton.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVector>

#include <memory>

class MCommonWordData;
class QThread;
class SlicedFree;
#include "UICommonWordInfo.h"

// Two phrase trees for the phrase panels: the selected group under the root
// "personal" and the company tree. Carries the agent's additions, changes and
// deletions into the store and shows each in place; the personal tree is
// rebuilt when a save is reported only if the store's own phrases changed
// otherwise meanwhile (the management window, an import, the server). Nodes
// are filed by tree and id, so the same id in both trees does not mix them
// up; a second node with an id already in its tree is dropped. A rebuild on
// a save shows the tree a slice at a time on later turns, so a large group
// never holds the window for long.
class UICommonWordTreeModel : public UIModelBase, public UISingleton<UICommonWordTreeModel>
{
    Q_OBJECT

public:
    UICommonWordTreeModel();
    ~UICommonWordTreeModel() override;

    void Init();
    void SetGroupId(const QString& id) { m_groupId = id; }
    QString GetGroupId() const { return m_groupId; }
    // Shows the group's phrases under "personal" at once.
    void LoadPersonalCommonWords();
    int NodeCount() const;
    // Whether a rebuild still has nodes to show on later turns.
    bool IsLoading() const { return m_loadStep != LoadStep::None || m_loading != nullptr; }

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
    // Copies the group and shows its root; the rest is shown by LoadSlice.
    void StartPersonalLoad(const QString& groupId);
    // The same with the copy made on a worker thread; the root is shown when
    // it comes back.
    void CopyOnWorker(const QString& groupId);
    void ShowLoadRoot(UICommonWordInfo* copy);
    // Shows nodes of the copy until all are shown (true) or budgetMs has
    // passed; a negative budget shows all.
    bool LoadSlice(qint64 budgetMs);
    void QueueChildren(UICommonWordInfo* word);
    void R_OnLoadTurn();
    void StopPersonalLoad();
    static void FreeCopy(SlicedFree* owner, void* word);
    static void FreeNodes(SlicedFree* owner, void* nodes);
    MCommonWordData* MakeNode(const UICommonWordInfo* word, const QString& treeType);
    void ClearTree(const QString& treeType);
    // Whether the personal tree shows the store's own phrases as they are.
    bool ShowsOwnPhrases() const;
    bool ShowInserted(const UICommonWordInfo& word, const QString& parentId);
    void ShowRemoved(const QString& id);
    void ShowModified(const UICommonWordInfo& word);

    QString m_groupId;
    // Each tree's nodes, parents before their children.
    QMap<QString, QList<MCommonWordData*>> m_nodeLists;
    // Both trees' nodes by NodeKey: each tree's keys lie together.
    QMap<QString, MCommonWordData*> m_nodeMap;
    // The store's revision of the own phrases the personal tree shows; 0: none.
    quint64 m_shownRevision = 0;
    // A rebuild under way: the root of the group's copy, the words left to
    // show (each owned here with its subtree, and the id of the node it goes
    // under), and the revision it copies.
    enum class LoadStep { None, Clear, Copy, Copying, Show, Expand };
    LoadStep m_loadStep = LoadStep::None;
    std::unique_ptr<UICommonWordInfo> m_loading;
    QVector<QPair<UICommonWordInfo*, QString>> m_loadOpen;
    quint64 m_loadRevision = 0;
    // Numbers the copies asked of a worker; only the latest is shown.
    quint64 m_copyNumber = 0;
    QList<QPointer<QThread>> m_copiers;
    QTimer m_loadTurn;
};
