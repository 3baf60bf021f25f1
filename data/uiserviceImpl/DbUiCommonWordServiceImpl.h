#pragma once

#include "BaseLazyFree.h"
#include "CommonWordMerge.h"
#include "DbUiStoreBase.h"
#include "FileStamp.h"
#include "SerialWriter.h"
#include "SettingsFile.h"

#include <QList>
#include <QMap>
#include <QString>

#include <json/value.h>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class CommonWordSnapshot;
class UICommonWordInfo;

// Common phrases: trees of folders and phrases under root ids (the agent's
// own tree under "-1"), the company's tree, and the table from hot key to
// phrase text. The own tree is kept in "commonword.conf" of the agent's
// folder and travels to the server with the agent's settings.
class TVDATA_EXPORT DbUiCommonWordServiceImpl : public DbUiStoreBase, public BaseLazyFree
{
public:
    static const char kOwnRootId[];

    explicit DbUiCommonWordServiceImpl(DbUiService* owner);
    // Waits for the writes still queued: they read the own tree.
    ~DbUiCommonWordServiceImpl() override;

    // The caller owns what CreateInfo makes; FreeObj deletes at once.
    UICommonWordInfo* CreateInfo(UICommonWordInfo* source) const;
    void FreeObj(UICommonWordInfo* node) const;

    void SetCommonWordInfo(const UICommonWordInfo& tree, const QString& rootId);
    UICommonWordInfo* GetCommonWordInfoById(const QString& rootId) const;
    UICommonWordInfo* GetCommonWordGroupById(const QString& rootId, const QString& id) const;
    void InsertNewCommonWord(const UICommonWordInfo& word, QString rootId, QString parentId);
    // Puts the words, which the store takes with their subtrees, into the
    // group as CommonWordMerge does: what the group holds already is left
    // out, what is new goes first, in order, under the root or the folder it
    // belongs in; every hot key of what is put in, at any depth, is bound
    // when it is free. They must belong to the store's thread. Answers which
    // words the group held.
    CommonWordMerge::Matches MergeCommonWordList(const QList<UICommonWordInfo*>& words, const QString& rootId);
    void ModifyCommonWord(const UICommonWordInfo& word, QString rootId);
    void RemoveCommonWordGroupById(const QString& rootId, const QString& id);
    void MoveCommonWordIndex(const QString& rootId, const QString& parentId, const QString& id, bool up);

    void CompanyCommonWordInfo(UICommonWordInfo* source);
    UICommonWordInfo* CompanyCommonWordInfo() const { return m_companyTree; }
    UICommonWordInfo* GetCompanyCommonWordGroupById(const QString& id) const;

    void AddHotKey(UICommonWordInfo* node);
    bool FindHotkey(QString hotKey) const { return m_hotKeys.contains(hotKey); }
    QString GetContentByHotkey(QString hotKey) const { return m_hotKeys.value(hotKey); }

    // Writes "commonword.conf" and answers whether it now holds the own
    // tree. Not with the facade's lock held: a write queued before this one
    // may need it on the writer's thread.
    bool SaveCommonWordToLocal();
    // The write of the own tree as it is now (copied here), for the file
    // *path; the facade runs it without its lock.
    SerialWriter::Job OwnTreeWrite(QString* path);
    // The same write on the writer's thread, of the tree as it is now: done
    // gets the result on context's thread. Answers the write's ticket. Under
    // a facade the writer copies the tree itself (under the facade's lock),
    // unless a change comes first, which copies it before it changes it.
    quint64 SaveCommonWordInBackground(QObject* context, std::function<void(bool written)> done);
    // Puts an import into "commonword.conf" on the writer's thread, after
    // the writes asked for before: what the file holds then, with the import
    // merged in as MergeCommonWordList does. The rest of the own tree, saved
    // or not, is not written. done as above. Answers the write's ticket.
    quint64 SaveImportInBackground(std::shared_ptr<const CommonWordSnapshot> import, QObject* context,
                                   std::function<void(bool written)> done);
    void InitCommonWordFromLocal();
    // Grows with every change made to the own tree ("-1"), so a view can
    // tell whether it still shows what the store holds.
    quint64 OwnTreeRevision() const { return m_ownRevision; }
    // The top-level nodes of a phrase file, each with its subtree. It touches
    // nothing of the store, so the facade calls it without its lock.
    static std::vector<std::unique_ptr<UICommonWordInfo>> InitCommonWordByFileName(QString fileName);
    void SetCommonWordInfoJsonArray(Json::Value& out) const;
    void DoGetSettingFinished(QString code, QString reason, QString body);

private:
    // A queued write's copy of the own tree, owed until the writer or a change takes it.
    struct OwedCopy;
    using Snapshot = std::shared_ptr<const CommonWordSnapshot>;
    // What the last write of the own tree left on disk, shared with the
    // writes still queued.
    struct LastWrite;

    // Writes the copy to path, unless the last write put this same copy
    // there and nobody touched the file since: "保存" writes the file and
    // then has the library save, which comes here with the same copy.
    static bool WriteOnce(SettingsFile& files, LastWrite& last, const QString& path, const Snapshot& snapshot);
    // Runs on the writer's thread: the file as it is with the import merged in.
    static bool WriteImport(SettingsFile& files, LastWrite& last, const QString& path, const CommonWordSnapshot& import);
    void BindHotKeys(const UICommonWordInfo* word);

    QString LocalFilePath() const;
    // The copy a write takes of the own tree: the last one taken when the
    // tree has not changed since, else a new one; the copy it replaces goes
    // to *replaced, to be let go where that costs nothing.
    Snapshot OwnSnapshot(Snapshot* replaced);
    // Hands every write still owed the own tree as it is now; answers the
    // kept copy this replaced.
    Snapshot PayOwedCopies();
    void BindHotKey(const UICommonWordInfo& word);
    // Before each change of a tree: a write asked for earlier gets the own
    // tree as it was.
    void OwnTreeChanging(const QString& rootId);
    void StoreOwnTree(const QList<UICommonWordInfo*>& nodes);
    static QList<UICommonWordInfo*> ReadTopLevel(const Json::Value& array);
    static void ParseCommonWordInfo(const Json::Value& array, UICommonWordInfo& parent);
    // Logs and answers false for a document beyond CommonWordLimits.
    static bool WithinLimits(const Json::Value& array, const QString& what);
    void RemoveHotKeyById(const UICommonWordInfo* node, const QString& id);
    void RemoveAllHotKey(const UICommonWordInfo* node);
    void RemoveOwnHotKey(const UICommonWordInfo* node);

    QMap<QString, UICommonWordInfo*> m_groups;
    UICommonWordInfo* m_companyTree = nullptr;
    QMap<QString, QString> m_hotKeys;
    quint64 m_ownRevision = 1;
    // The last copy taken for a write and the revision it shows. A change
    // leaves it (letting it go on the GUI thread freed tens of thousands of
    // entries there); the next write replaces it on the writer's thread, a
    // replacement of the whole tree drops it.
    Snapshot m_lastSnapshot;
    quint64 m_lastSnapshotRevision = 0;
    // The writes whose copy is still owed; gone once their job is gone.
    std::vector<std::weak_ptr<OwedCopy>> m_owed;
    // Shared with the writes still queued.
    std::shared_ptr<SettingsFile> m_files;
    std::shared_ptr<LastWrite> m_lastWrite;
};
