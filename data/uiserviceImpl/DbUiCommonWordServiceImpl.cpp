#include "DbUiCommonWordServiceImpl.h"

#include "CommonWordLimits.h"
#include "CommonWordSnapshot.h"
#include "RecordOwnership.h"
#include "SerialWriter.h"

#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "SettingsFileSize.h"
#include "SlicedFree.h"
#include "UICommonWordInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QMutex>
#include <QSet>
#include <QMutexLocker>

namespace {

const char kCommonWordSource[] = "uiserviceImpl/DbUiCommonWordServiceImpl";
const char kCompanyId[] = "company";

void LogCommonWordError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kCommonWordSource), line, message);
}

QString Member(const Json::Value& element, const char* name)
{
    return JsonHelper::GetValueByKey(QLatin1String(name), element);
}

bool IsFolderElement(const Json::Value& element)
{
    return Member(element, "isdir") == QLatin1String("1");
}

// Every id below root.
QSet<QString> TreeIds(const UICommonWordInfo& root)
{
    QSet<QString> ids;
    QList<const UICommonWordInfo*> open{&root};
    while (!open.isEmpty()) {
        for (const UICommonWordInfo* child : open.takeLast()->ChildList()) {
            if (child) {
                ids.insert(child->Id());
                open.append(child);
            }
        }
    }
    return ids;
}

// A new id for every entry of the subtree whose id the file has already: the
// import's ids were made new against the agent's phrases, which may have
// lost an entry the file still holds.
void GiveFreshIds(UICommonWordInfo* entry, QSet<QString>* ids)
{
    QList<UICommonWordInfo*> open{entry};
    while (!open.isEmpty()) {
        UICommonWordInfo* node = open.takeLast();
        if (node->Id().isEmpty() || ids->contains(node->Id()))
            node->Id(UtilsHelper::CreateUuid());
        ids->insert(node->Id());
        for (UICommonWordInfo* child : node->ChildList()) {
            if (child) {
                child->Pid(node->Id());
                open.append(child);
            }
        }
    }
}

// Runs on the writer's thread, on the copy taken when the save was asked for.
bool WritePhraseFile(SettingsFile& files, const QString& path, const CommonWordSnapshot& snapshot)
{
    if (path.isEmpty())
        return false;
    if (!snapshot.Size().Within()) {
        // Such a file would not read back: the one on disk stays.
        LogCommonWordError(__LINE__, QStringLiteral("常用语超过%1层或%2条, 不保存: %3").arg(CommonWordLimits::kMaxDepth)
                               .arg(CommonWordLimits::kMaxEntries).arg(path));
        return false;
    }
    // Made straight from the copy, not through a document: the same bytes in
    // a small part of the time. It reads back as it is: only arrays, objects
    // and texts, escaped as the writer escapes them, nested within the
    // reader's limit, and no text gives a lone surrogate escape (the UTF-8
    // conversion turns one into '?').
    return files.WriteStyled(path, snapshot.StyledText(), SettingsFile::OwnerOnly);
}

} // namespace

struct DbUiCommonWordServiceImpl::OwedCopy
{
    Snapshot snapshot;
    bool paid = false;
};

struct DbUiCommonWordServiceImpl::LastWrite
{
    QMutex lock;
    QString path;
    // Not kept alive here: a copy let go was of an older tree.
    std::weak_ptr<const CommonWordSnapshot> snapshot;
    FileStamp stamp;
};

const char DbUiCommonWordServiceImpl::kOwnRootId[] = "-1";

DbUiCommonWordServiceImpl::DbUiCommonWordServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , BaseLazyFree(nullptr)
    , m_files(std::make_shared<SettingsFile>(kCommonWordSource, CommonWordLimits::kMaxFileBytes))
    , m_lastWrite(std::make_shared<LastWrite>())
{
}

DbUiCommonWordServiceImpl::~DbUiCommonWordServiceImpl()
{
    SerialWriter::GetInstance()->Drain();
    RecordOwnership::DeleteAll(m_groups);
    delete m_companyTree;
}

UICommonWordInfo* DbUiCommonWordServiceImpl::CreateInfo(UICommonWordInfo* source) const
{
    return new UICommonWordInfo(source);
}

void DbUiCommonWordServiceImpl::FreeObj(UICommonWordInfo* node) const
{
    delete node;
}

// ---- trees ----

void DbUiCommonWordServiceImpl::SetCommonWordInfo(const UICommonWordInfo& tree, const QString& rootId)
{
    auto* copy = new UICommonWordInfo(tree);
    OwnTreeChanging(rootId);
    // Views may still show the old nodes until the event loop runs again.
    if (UICommonWordInfo* old = m_groups.value(rootId, nullptr))
        SlicedFree::GetInstance()->Free(old->TakeApart());
    m_groups.insert(rootId, copy);
    if (rootId == QLatin1String(kOwnRootId)) {
        // The old texts are not held past a new tree.
        m_lastSnapshot.reset();
        AddHotKey(copy);
    }
}

void DbUiCommonWordServiceImpl::OwnTreeChanging(const QString& rootId)
{
    if (rootId != QLatin1String(kOwnRootId))
        return;
    // Only when a change comes before the writer got to a save asked for
    // earlier: that save writes the tree as it was when it was asked for.
    if (!m_owed.empty())
        PayOwedCopies();
    ++m_ownRevision;
}

UICommonWordInfo* DbUiCommonWordServiceImpl::GetCommonWordInfoById(const QString& rootId) const
{
    return m_groups.value(rootId, nullptr);
}

UICommonWordInfo* DbUiCommonWordServiceImpl::GetCommonWordGroupById(const QString& rootId, const QString& id) const
{
    UICommonWordInfo* root = m_groups.value(rootId, nullptr);
    if (!root)
        return nullptr;
    if (root->Id() == id)
        return root;
    return root->GetChildById(id);
}

void DbUiCommonWordServiceImpl::BindHotKey(const UICommonWordInfo& word)
{
    // A hot key already bound keeps its first text.
    if (!word.HotKey().isEmpty() && !FindHotkey(word.HotKey()))
        m_hotKeys.insert(word.HotKey(), word.Content());
}

void DbUiCommonWordServiceImpl::InsertNewCommonWord(const UICommonWordInfo& word, QString rootId, QString parentId)
{
    UICommonWordInfo* parent = GetCommonWordGroupById(rootId, parentId);
    if (!parent)
        parent = m_groups.value(rootId, nullptr);
    if (parent) {
        OwnTreeChanging(rootId);
        BindHotKey(word);
        parent->InsertNewCommonWord(word);
        return;
    }
    UICommonWordInfo root;
    root.Id(rootId);
    root.IsDir(true);
    BindHotKey(word);
    root.InsertNewCommonWord(word);
    SetCommonWordInfo(root, rootId);
}

CommonWordMerge::Matches DbUiCommonWordServiceImpl::MergeCommonWordList(const QList<UICommonWordInfo*>& words,
                                                                      const QString& rootId)
{
    UICommonWordInfo* root = m_groups.value(rootId, nullptr);
    if (!root) {
        UICommonWordInfo empty;
        empty.Id(rootId);
        empty.IsDir(true);
        SetCommonWordInfo(empty, rootId);
        root = m_groups.value(rootId);
    }
    OwnTreeChanging(rootId);
    // Taken as they are: no copy of a large import. The keys are bound in
    // the words' own order, a key already bound keeping its text.
    CommonWordMerge::Result merged =
        CommonWordMerge::Into(root, words, [this](UICommonWordInfo* entry) { BindHotKeys(entry); });
    // An import taken twice leaves out tens of thousands: not freed in one turn.
    SlicedFree::GetInstance()->Free(merged.leftOut);
    return merged.matches;
}

void DbUiCommonWordServiceImpl::BindHotKeys(const UICommonWordInfo* word)
{
    QList<const UICommonWordInfo*> open{word};
    while (!open.isEmpty()) {
        const UICommonWordInfo* next = open.takeLast();
        if (!next)
            continue;
        BindHotKey(*next);
        const QList<UICommonWordInfo*>& below = next->ChildList();
        for (int i = below.size() - 1; i >= 0; --i)
            open.append(below.at(i));
    }
}

void DbUiCommonWordServiceImpl::ModifyCommonWord(const UICommonWordInfo& word, QString rootId)
{
    UICommonWordInfo* node = GetCommonWordGroupById(rootId, word.Id());
    if (!node)
        return;
    OwnTreeChanging(rootId);
    const QString oldContent = node->Content();
    node->Title(word.Title());
    node->Content(word.Content());
    if (word.HotKey() != node->HotKey()) {
        m_hotKeys.remove(node->HotKey());
        if (!word.HotKey().isEmpty())
            m_hotKeys.insert(word.HotKey(), word.Content());
    } else if (!word.HotKey().isEmpty() && m_hotKeys.value(word.HotKey()) == oldContent) {
        // The key stays bound to this phrase, so it gives the phrase's new text.
        m_hotKeys.insert(word.HotKey(), word.Content());
    }
    node->HotKey(word.HotKey());
}

void DbUiCommonWordServiceImpl::RemoveCommonWordGroupById(const QString& rootId, const QString& id)
{
    UICommonWordInfo* root = m_groups.value(rootId, nullptr);
    if (!root)
        return;
    OwnTreeChanging(rootId);
    RemoveHotKeyById(root, id);
    root->RemoveChildById(id);
}

void DbUiCommonWordServiceImpl::MoveCommonWordIndex(const QString& rootId, const QString& parentId,
                                                    const QString& id, bool up)
{
    if (UICommonWordInfo* parent = GetCommonWordGroupById(rootId, parentId)) {
        OwnTreeChanging(rootId);
        parent->MoveItemById(id, up);
    }
}

// ---- company tree ----

void DbUiCommonWordServiceImpl::CompanyCommonWordInfo(UICommonWordInfo* source)
{
    // Views may still show the old tree: it goes through the deferred release.
    if (m_companyTree)
        LazyFree(m_companyTree);
    m_companyTree = new UICommonWordInfo(source);
}

UICommonWordInfo* DbUiCommonWordServiceImpl::GetCompanyCommonWordGroupById(const QString& id) const
{
    if (!m_companyTree)
        return nullptr;
    if (m_companyTree->Id() == id)
        return m_companyTree;
    return m_companyTree->GetChildById(id);
}

// ---- hot keys ----

void DbUiCommonWordServiceImpl::AddHotKey(UICommonWordInfo* node)
{
    if (!node)
        return;
    for (UICommonWordInfo* child : node->ChildList()) {
        if (!child)
            continue;
        if (!child->HotKey().isEmpty())
            m_hotKeys.insert(child->HotKey(), child->Content());
        AddHotKey(child);
    }
}

void DbUiCommonWordServiceImpl::RemoveOwnHotKey(const UICommonWordInfo* node)
{
    if (!node->HotKey().isEmpty())
        m_hotKeys.remove(node->HotKey());
}

void DbUiCommonWordServiceImpl::RemoveAllHotKey(const UICommonWordInfo* node)
{
    for (const UICommonWordInfo* child : node->ChildList()) {
        if (!child)
            continue;
        RemoveOwnHotKey(child);
        RemoveAllHotKey(child);
    }
}

void DbUiCommonWordServiceImpl::RemoveHotKeyById(const UICommonWordInfo* node, const QString& id)
{
    for (const UICommonWordInfo* found : node->AllChildrenById(id)) {
        RemoveOwnHotKey(found);
        RemoveAllHotKey(found);
    }
}

// ---- documents ----

void DbUiCommonWordServiceImpl::SetCommonWordInfoJsonArray(Json::Value& out) const
{
    const UICommonWordInfo* root = m_groups.value(QLatin1String(kOwnRootId), nullptr);
    CommonWordSnapshot::OfChildren(root, QLatin1String(kCompanyId)).AppendTo(out);
}

void DbUiCommonWordServiceImpl::ParseCommonWordInfo(const Json::Value& array, UICommonWordInfo& parent)
{
    if (!array.isArray())
        return;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        const Json::Value& element = array[i];
        // Built in place: a copy per level would copy every subtree once per level above it.
        auto* node = new UICommonWordInfo;
        node->Id(Member(element, "id"));
        node->Content(Member(element, "content"));
        node->Title(Member(element, "title"));
        parent.AddChild(node);
        if (IsFolderElement(element)) {
            node->IsDir(true);
            if (element.isObject())
                ParseCommonWordInfo(element["children"], *node);
        } else {
            node->IsDir(false);
            node->HotKey(Member(element, "hotkey"));
        }
    }
}

QList<UICommonWordInfo*> DbUiCommonWordServiceImpl::ReadTopLevel(const Json::Value& array)
{
    QList<UICommonWordInfo*> nodes;
    if (!array.isArray())
        return nodes;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        const Json::Value& element = array[i];
        auto* node = new UICommonWordInfo;
        node->IsDir(IsFolderElement(element));
        node->Id(Member(element, "id"));
        node->Title(Member(element, "title"));
        node->Content(Member(element, "content"));
        node->Pid(Member(element, "pid"));
        node->HotKey(Member(element, "hotkey"));
        if (node->IsDir() && element.isObject())
            ParseCommonWordInfo(element["children"], *node);
        nodes.append(node);
    }
    return nodes;
}

std::vector<std::unique_ptr<UICommonWordInfo>> DbUiCommonWordServiceImpl::InitCommonWordByFileName(QString fileName)
{
    std::vector<std::unique_ptr<UICommonWordInfo>> result;
    // A file of the agent's choosing, not one of the store's: it is only read.
    Json::Value root;
    if (TvIsOversized(fileName, CommonWordLimits::kMaxFileBytes)) {
        LogCommonWordError(__LINE__, QStringLiteral("常用语文件超过%1字节, 不读取: %2").arg(CommonWordLimits::kMaxFileBytes).arg(fileName));
        return result;
    }
    if (!JsonHelper::Parse(UtilsHelper::ReadFile(fileName), root) || (!root.isArray() && !root.isNull())) {
        LogCommonWordError(__LINE__, QStringLiteral("常用语文件不是JSON数组: %1").arg(fileName));
        return result;
    }
    for (UICommonWordInfo* node : ReadTopLevel(root))
        result.emplace_back(node);
    return result;
}

bool DbUiCommonWordServiceImpl::WithinLimits(const Json::Value& array, const QString& what)
{
    const CommonWordLimits::Size size = CommonWordLimits::Measure(array);
    if (size.Within())
        return true;
    LogCommonWordError(__LINE__, QStringLiteral("%1的常用语超过%2层或%3条, 不读取").arg(what).arg(CommonWordLimits::kMaxDepth)
                           .arg(CommonWordLimits::kMaxEntries));
    return false;
}

void DbUiCommonWordServiceImpl::StoreOwnTree(const QList<UICommonWordInfo*>& nodes)
{
    UICommonWordInfo root;
    for (UICommonWordInfo* node : nodes)
        root.AddChild(node); // the root takes them
    SetCommonWordInfo(root, QLatin1String(kOwnRootId));
}

// ---- file and server ----

QString DbUiCommonWordServiceImpl::LocalFilePath() const
{
    DbUiUserInfoService* users = Owner() ? Owner()->UserInfoService() : nullptr;
    const UIUserInfo* user = users ? users->UserInfo() : nullptr;
    if (!user || user->UserId().isEmpty()) {
        LogCommonWordError(__LINE__, QStringLiteral("没有登录用户, 不读写常用语文件"));
        return QString();
    }
    const QString folder = SettingsFile::OwnerOnlyFolder(UtilsHelper::GetUserDataDir(user->UserId()));
    return QStringLiteral("%1/%2").arg(folder, QStringLiteral("commonword.conf"));
}

DbUiCommonWordServiceImpl::Snapshot DbUiCommonWordServiceImpl::OwnSnapshot(Snapshot* replaced)
{
    // The library's save follows "保存" once its write is done: it takes the
    // same copy instead of walking tens of thousands of phrases again. The
    // copy shares the tree's texts.
    if (m_lastSnapshot && m_lastSnapshotRevision == m_ownRevision)
        return m_lastSnapshot;
    auto fresh = std::make_shared<const CommonWordSnapshot>(CommonWordSnapshot::OfChildren(
        m_groups.value(QLatin1String(kOwnRootId), nullptr), QLatin1String(kCompanyId)));
    *replaced = std::exchange(m_lastSnapshot, std::move(fresh));
    m_lastSnapshotRevision = m_ownRevision;
    return m_lastSnapshot;
}

DbUiCommonWordServiceImpl::Snapshot DbUiCommonWordServiceImpl::PayOwedCopies()
{
    Snapshot replaced;
    Snapshot snapshot;
    for (const std::weak_ptr<OwedCopy>& entry : m_owed) {
        // A job the writer merged into a later one for the same file is gone: nothing is owed to it.
        const std::shared_ptr<OwedCopy> owed = entry.lock();
        if (!owed || owed->paid)
            continue;
        if (!snapshot)
            snapshot = OwnSnapshot(&replaced);
        owed->snapshot = snapshot;
        owed->paid = true;
    }
    m_owed.clear();
    return replaced;
}

SerialWriter::Job DbUiCommonWordServiceImpl::OwnTreeWrite(QString* path)
{
    *path = LocalFilePath();
    Snapshot replaced;
    Snapshot snapshot = OwnSnapshot(&replaced);
    std::shared_ptr<SettingsFile> files = m_files;
    std::shared_ptr<LastWrite> last = m_lastWrite;
    const QString target = *path;
    return [files, last, target, snapshot] { return WriteOnce(*files, *last, target, snapshot); };
}

bool DbUiCommonWordServiceImpl::WriteOnce(SettingsFile& files, LastWrite& last, const QString& path,
                                          const Snapshot& snapshot)
{
    {
        QMutexLocker locker(&last.lock);
        // The same copy is the same text; a file replaced, edited or opened
        // to others since gets it written again.
        const FileStamp now = FileStamp::Of(path);
        if (!path.isEmpty() && path == last.path && snapshot && last.snapshot.lock() == snapshot
            && now.SameAs(last.stamp) && now.IsOwnerOnly())
            return true;
    }
    const bool written = WritePhraseFile(files, path, *snapshot);
    QMutexLocker locker(&last.lock);
    last.path = written ? path : QString();
    last.snapshot = written ? snapshot : Snapshot();
    last.stamp = written ? FileStamp::Of(path) : FileStamp();
    return written;
}

bool DbUiCommonWordServiceImpl::SaveCommonWordToLocal()
{
    // Through the writer as well: a write queued earlier never lands after this one.
    QString path;
    SerialWriter::Job write = OwnTreeWrite(&path);
    return SerialWriter::GetInstance()->RunAndWait(path, std::move(write));
}

quint64 DbUiCommonWordServiceImpl::SaveCommonWordInBackground(QObject* context, std::function<void(bool)> done)
{
    const QString path = LocalFilePath();
    std::shared_ptr<SettingsFile> files = m_files;
    std::shared_ptr<LastWrite> last = m_lastWrite;
    SerialWriter* writer = SerialWriter::GetInstance();
    FacadeLock* lock = OwnFacadeLock();
    if (path.isEmpty())
        return writer->Enqueue(path, [] { return false; }, context, std::move(done));
    if (!lock) {
        // A store on its own has no lock the writer could take: the copy is made here.
        QString same;
        return writer->Enqueue(path, OwnTreeWrite(&same), context, std::move(done));
    }
    // Copying tens of thousands of phrases took the asking thread 13-42 ms,
    // 150-200 ms under load: the writer takes the copy when it gets to the
    // job, under the facade's lock. A change before then pays it first.
    auto owed = std::make_shared<OwedCopy>();
    m_owed.push_back(owed);
    auto job = [this, lock, owed, files, last, path] {
        Snapshot replaced;
        Snapshot snapshot;
        {
            FacadeLocker locker(*lock);
            if (!owed->paid)
                replaced = PayOwedCopies();
            snapshot = std::move(owed->snapshot);
        }
        // The kept copy of an older tree is let go here, off the GUI thread.
        replaced.reset();
        return WriteOnce(*files, *last, path, snapshot);
    };
    return writer->Enqueue(path, std::move(job), context, std::move(done));
}

quint64 DbUiCommonWordServiceImpl::SaveImportInBackground(std::shared_ptr<const CommonWordSnapshot> import,
                                                          QObject* context, std::function<void(bool)> done)
{
    const QString path = LocalFilePath();
    SerialWriter* writer = SerialWriter::GetInstance();
    if (path.isEmpty() || !import)
        return writer->Enqueue(path, [] { return false; }, context, std::move(done));
    std::shared_ptr<SettingsFile> files = m_files;
    std::shared_ptr<LastWrite> last = m_lastWrite;
    // A change of the file: a save still waiting writes first, the import then goes into what it wrote.
    return writer->EnqueueChange(
        path, [files, last, path, import] { return WriteImport(*files, *last, path, *import); }, context,
        std::move(done));
}

bool DbUiCommonWordServiceImpl::WriteImport(SettingsFile& files, LastWrite& last, const QString& path,
                                            const CommonWordSnapshot& import)
{
    {
        QMutexLocker locker(&last.lock);
        // The file will not hold the last save's copy any more.
        last.path.clear();
        last.snapshot.reset();
        last.stamp = FileStamp();
    }
    // A file that is missing holds nothing yet; one that cannot be read is
    // set aside by the write, as a save does.
    Json::Value held;
    files.ReadArray(path, held);
    if (!WithinLimits(held, path))
        return false; // not read at a start either: the import would not make it readable
    UICommonWordInfo root;
    root.ChildList(ReadTopLevel(held)); // the file's own parent ids stay
    held = Json::Value();
    // As the file reads at a start.
    QSet<QString> ids = TreeIds(root);
    const CommonWordMerge::Result merged = CommonWordMerge::Into(
        &root, import.Build(), [&ids](UICommonWordInfo* entry) { GiveFreshIds(entry, &ids); });
    qDeleteAll(merged.leftOut);
    return WritePhraseFile(files, path, CommonWordSnapshot::OfChildren(&root, QLatin1String(kCompanyId)));
}

void DbUiCommonWordServiceImpl::InitCommonWordFromLocal()
{
    const QString path = LocalFilePath();
    Json::Value root;
    if (path.isEmpty() || !m_files->ReadArray(path, root) || !WithinLimits(root, path))
        return;
    const QList<UICommonWordInfo*> nodes = ReadTopLevel(root);
    if (nodes.isEmpty())
        return;
    StoreOwnTree(nodes);
}

void DbUiCommonWordServiceImpl::DoGetSettingFinished(QString code, QString reason, QString body)
{
    if (code != QLatin1String("200") || body.isEmpty())
        return;
    Json::Value root;
    if (!JsonHelper::Parse(body, root) || !root.isObject())
        return;
    // An answer that carries no phrase tree leaves the agent's own phrases
    // alone: saving an emptied tree would erase them on disk and on the server.
    static const char kPhrases[] = "commonword";
    const Json::Value* phrases = root.find(kPhrases, kPhrases + sizeof kPhrases - 1);
    if (!phrases || phrases->isNull())
        return;
    if (!phrases->isArray()) {
        LogCommonWordError(__LINE__, QStringLiteral("服务器返回的常用语不是数组, 忽略"));
        return;
    }
    if (!WithinLimits(*phrases, QStringLiteral("服务器返回")))
        return;
    StoreOwnTree(ReadTopLevel(*phrases));
}
