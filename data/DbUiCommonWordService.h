#pragma once

#include "CommonWordMerge.h"
#include "DbUiFacade.h"

#include <QString>

#include <json/value.h>

#include <functional>
#include <limits>
#include <memory>

class CommonWordSnapshot;
class ConstructionData;
class QObject;
class DbUiCommonWordServiceImpl;
class UICommonWordInfo;

class TVDATA_EXPORT DbUiCommonWordService : public DbUiFacade<DbUiCommonWordServiceImpl>
{
public:
    explicit DbUiCommonWordService(DbUiService* owner);
    ~DbUiCommonWordService();

    // No lock: they touch only the caller's node.
    UICommonWordInfo* CreateInfo(UICommonWordInfo* source);
    void FreeObj(UICommonWordInfo* node);
    void LazyFreeObj(UICommonWordInfo* node);

    void SetCommonWordInfo(const UICommonWordInfo& tree, const QString& rootId);
    void* GetCommonWordInfoById(const QString& rootId, const QString& typeKey, ConstructionData* factory);
    // How many entries the group holds at any depth (its root not counted);
    // the count stops past upTo (a larger group answers upTo + 1), so asking
    // whether a group is small does not walk a large one.
    int CountCommonWords(const QString& rootId, int upTo = std::numeric_limits<int>::max() - 1);
    // Runs read on the group's root (null when there is none) under the
    // store's lock, on the caller's thread: a large group is read without a
    // copy of its records. read must not call the store.
    void ReadCommonWordGroup(const QString& rootId, const std::function<void(const UICommonWordInfo* root)>& read);
    void* GetCommonWordGroupById(const QString& rootId, const QString& id, const QString& typeKey,
                                 ConstructionData* factory);
    void RemoveCommonWordGroupById(const QString& rootId, const QString& id);
    void MoveCommonWordIndex(const QString& rootId, const QString& parentId, const QString& id, bool up);
    void InsertNewCommonWord(const UICommonWordInfo& word, QString rootId, QString parentId);
    // Puts the words, which the store takes with their subtrees, into the
    // group without what it holds already (CommonWordMerge): what is new
    // goes first, in order, under the root or the folder it belongs in;
    // every hot key of what is put in, at any depth, is bound when it is
    // free. They must belong to the store's thread. Answers which words the
    // group held, with the ids of its own.
    CommonWordMerge::Matches MergeCommonWordList(const QList<UICommonWordInfo*>& words, const QString& rootId);
    void ModifyCommonWord(const UICommonWordInfo& word, QString rootId);
    // True once "commonword.conf" holds the agent's phrases.
    bool SaveCommonWordToLocal();
    // Writes the agent's phrases as they are now on the data library's
    // writer thread, which copies them under this facade's lock when it gets
    // to the write (a change before then copies them first); done learns on
    // context's thread whether "commonword.conf" holds them (not when
    // context is gone by then). The caller's thread is free meanwhile.
    quint64 SaveCommonWordInBackground(QObject* context, std::function<void(bool written)> done);
    // Puts an import of the agent's own phrases into "commonword.conf" on the
    // writer's thread: the file as the writes asked for before leave it, with
    // the import merged in as MergeCommonWordList merges it; the agent's
    // other changes, not saved, stay out of it. done as above.
    quint64 SaveImportInBackground(std::shared_ptr<const CommonWordSnapshot> import, QObject* context,
                                   std::function<void(bool written)> done);
    // Changes with every change of the agent's own phrases.
    quint64 OwnTreeRevision();
    void InitCommonWordFromLocal();
    void AddHotKey(UICommonWordInfo* node);
    QString GetContentByHotkey(QString hotKey);
    bool FindHotkey(QString hotKey);
    void DoGetSettingFinished(QString code, QString reason, QString body);
    void SetCommonWordInfoJsonArray(Json::Value& out);
    // Each node of the file goes through the factory into the container;
    // without a factory nothing is handed out. Always 0.
    int InitCommonWordByFileName(QString fileName, const QString& typeKey, ConstructionData* factory, void* container);
    void* GetCompanyCommonWordGroupById(const QString& id, const QString& typeKey, ConstructionData* factory);
    void CompanyCommonWordInfo(UICommonWordInfo* source);
    // The store's own company tree, not a copy.
    UICommonWordInfo* CompanyCommonWordInfo();
};
