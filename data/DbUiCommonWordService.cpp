/*
 * Fronts the store of common phrases, which are trees of nodes found by a root id. Calls on the
 * trees and hot keys run under the facade's lock, and most record queries copy their result before
 * it is released. Saving is handed to SerialWriter: the blocking form takes its job under the lock
 * and waits outside it, the background forms only ask the store to start the write. Reading a file
 * chosen by the agent stays outside the store altogether.
 */
#include "DbUiCommonWordService.h"

#include "CommonWordSnapshot.h"
#include "CopyOut.h"
#include "DbUiCommonWordServiceImpl.h"
#include "SerialWriter.h"
#include "UICommonWordInfo.h"

DbUiCommonWordService::DbUiCommonWordService(DbUiService* owner)
    : DbUiFacade<DbUiCommonWordServiceImpl>(owner)
{
}

DbUiCommonWordService::~DbUiCommonWordService() = default;

UICommonWordInfo* DbUiCommonWordService::CreateInfo(UICommonWordInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiCommonWordService::FreeObj(UICommonWordInfo* node)
{
    m_store->FreeObj(node);
}

void DbUiCommonWordService::LazyFreeObj(UICommonWordInfo* node)
{
    // Null is dropped here and does not reach the store. No lock is taken.
    if (node)
        m_store->LazyFree(node);
}

void DbUiCommonWordService::SetCommonWordInfo(const UICommonWordInfo& tree, const QString& rootId)
{
    Locked([&](Store* store) { store->SetCommonWordInfo(tree, rootId); });
}

void* DbUiCommonWordService::GetCommonWordInfoById(const QString& rootId, const QString& typeKey,
                                                   ConstructionData* factory)
{
    return Locked([&](Store* store) { return CopyOut::ByKey(store->GetCommonWordInfoById(rootId), typeKey, factory); });
}

int DbUiCommonWordService::CountCommonWords(const QString& rootId, int upTo)
{
    // Walks the tree with a list of open nodes instead of recursion, so a deep tree cannot exhaust
    // the call stack. The root is opened without being counted, and a missing group answers 0.
    return Locked([&](Store* store) {
        int count = 0;
        const UICommonWordInfo* root = store->GetCommonWordInfoById(rootId);
        QList<const UICommonWordInfo*> open;
        if (root)
            open.append(root);
        // The limit is checked between nodes, not between children. With upTo 5 and a root of 20
        // children, the first round counts all 20, then the loop ends without opening any of them.
        while (!open.isEmpty() && count <= upTo) {
            const QList<UICommonWordInfo*> children = open.takeLast()->ChildList();
            for (const UICommonWordInfo* child : children) {
                // Null children are neither counted nor opened.
                if (child) {
                    ++count;
                    open.append(child);
                }
            }
        }
        // Cuts off the overshoot: 20 counted with upTo 5 answers 6, meaning "more than 5". upTo
        // must stay below the largest int, or the addition overflows; the default is one less than
        // that.
        return qMin(count, upTo + 1);
    });
}

void DbUiCommonWordService::ReadCommonWordGroup(const QString& rootId,
                                                const std::function<void(const UICommonWordInfo* root)>& read)
{
    // The root belongs to the store and may change once the lock is released, so read must not
    // keep the pointer or any node below it.
    Locked([&](Store* store) { read(store->GetCommonWordInfoById(rootId)); });
}

void* DbUiCommonWordService::GetCommonWordGroupById(const QString& rootId, const QString& id,
                                                    const QString& typeKey, ConstructionData* factory)
{
    return Locked(
        [&](Store* store) { return CopyOut::ByKey(store->GetCommonWordGroupById(rootId, id), typeKey, factory); });
}

void DbUiCommonWordService::RemoveCommonWordGroupById(const QString& rootId, const QString& id)
{
    Locked([&](Store* store) { store->RemoveCommonWordGroupById(rootId, id); });
}

void DbUiCommonWordService::MoveCommonWordIndex(const QString& rootId, const QString& parentId, const QString& id,
                                                bool up)
{
    Locked([&](Store* store) { store->MoveCommonWordIndex(rootId, parentId, id, up); });
}

void DbUiCommonWordService::InsertNewCommonWord(const UICommonWordInfo& word, QString rootId, QString parentId)
{
    Locked([&](Store* store) { store->InsertNewCommonWord(word, rootId, parentId); });
}

CommonWordMerge::Matches DbUiCommonWordService::MergeCommonWordList(const QList<UICommonWordInfo*>& words,
                                                                  const QString& rootId)
{
    // The matches are returned by value and can be read after the lock is released.
    return Locked([&](Store* store) { return store->MergeCommonWordList(words, rootId); });
}

void DbUiCommonWordService::ModifyCommonWord(const UICommonWordInfo& word, QString rootId)
{
    Locked([&](Store* store) { store->ModifyCommonWord(word, rootId); });
}

bool DbUiCommonWordService::SaveCommonWordToLocal()
{
    // The copy is taken under the lock, the wait is not: a save queued
    // earlier takes this lock on the writer's thread.
    QString path;
    // The job and the path it writes to are fetched in one locked step, so they belong together.
    SerialWriter::Job write = Locked([&path](Store* store) { return store->OwnTreeWrite(&path); });
    // Waiting inside Locked could block both threads for good: this one would wait for the writer,
    // and the writer for the lock.
    return SerialWriter::GetInstance()->RunAndWait(path, std::move(write));
}

quint64 DbUiCommonWordService::SaveCommonWordInBackground(QObject* context, std::function<void(bool)> done)
{
    // Nothing is waited for here, so the request can be made under the lock. done is this method's
    // own copy and is moved on.
    return Locked([&](Store* store) { return store->SaveCommonWordInBackground(context, std::move(done)); });
}

quint64 DbUiCommonWordService::SaveImportInBackground(std::shared_ptr<const CommonWordSnapshot> import,
                                                      QObject* context, std::function<void(bool)> done)
{
    // The shared pointer keeps the import alive until the writer is finished with it, even if the
    // caller lets go earlier; being const, it can be read on the other thread without a copy.
    return Locked([&](Store* store) {
        return store->SaveImportInBackground(std::move(import), context, std::move(done));
    });
}

quint64 DbUiCommonWordService::OwnTreeRevision()
{
    // Meant for comparison: a caller notes the number and later sees from a different one that the
    // phrases have changed.
    return Locked([](Store* store) { return store->OwnTreeRevision(); });
}

void DbUiCommonWordService::InitCommonWordFromLocal()
{
    Locked([](Store* store) { store->InitCommonWordFromLocal(); });
}

void DbUiCommonWordService::AddHotKey(UICommonWordInfo* node)
{
    Locked([&](Store* store) { store->AddHotKey(node); });
}

QString DbUiCommonWordService::GetContentByHotkey(QString hotKey)
{
    return Locked([&](Store* store) { return store->GetContentByHotkey(hotKey); });
}

bool DbUiCommonWordService::FindHotkey(QString hotKey)
{
    return Locked([&](Store* store) { return store->FindHotkey(hotKey); });
}

void DbUiCommonWordService::DoGetSettingFinished(QString code, QString reason, QString body)
{
    Locked([&](Store* store) { store->DoGetSettingFinished(code, reason, body); });
}

void DbUiCommonWordService::SetCommonWordInfoJsonArray(Json::Value& out)
{
    // The caller's value is filled in place while the lock is held, so the trees cannot change
    // halfway through.
    Locked([&](Store* store) { store->SetCommonWordInfoJsonArray(out); });
}

int DbUiCommonWordService::InitCommonWordByFileName(QString fileName, const QString& typeKey,
                                                    ConstructionData* factory, void* container)
{
    if (!factory)
        return 0; // the nodes read live only during the call
    // No lock: reading a file of the agent's choosing, which may be large,
    // touches nothing of the store.
    const auto nodes = Store::InitCommonWordByFileName(fileName);
    // CopyOut::List takes plain pointers. nodes remains the owner until the method returns, so the
    // pointers are valid for the whole copy and the nodes are freed after it.
    QList<UICommonWordInfo*> pointers;
    for (const auto& node : nodes)
        pointers.append(node.get());
    return CopyOut::List(pointers, typeKey, factory, container);
}

void* DbUiCommonWordService::GetCompanyCommonWordGroupById(const QString& id, const QString& typeKey,
                                                           ConstructionData* factory)
{
    return Locked(
        [&](Store* store) { return CopyOut::ByKey(store->GetCompanyCommonWordGroupById(id), typeKey, factory); });
}

void DbUiCommonWordService::CompanyCommonWordInfo(UICommonWordInfo* source)
{
    // This overload hands a tree to the store; the one without parameters reads the tree back.
    Locked([&](Store* store) { store->CompanyCommonWordInfo(source); });
}

UICommonWordInfo* DbUiCommonWordService::CompanyCommonWordInfo()
{
    // The lock covers only fetching the pointer. The caller must not delete the tree, and must see
    // to it that no other thread changes it while it is being read.
    return Locked([](Store* store) { return store->CompanyCommonWordInfo(); });
}
