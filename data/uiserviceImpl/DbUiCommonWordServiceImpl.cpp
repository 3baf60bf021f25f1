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
    Json::Value document;
    snapshot.AppendTo(document);
    return files.Write(path, document, SettingsFile::OwnerOnly);
}

} // namespace

const char DbUiCommonWordServiceImpl::kOwnRootId[] = "-1";

DbUiCommonWordServiceImpl::DbUiCommonWordServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , BaseLazyFree(nullptr)
    , m_files(std::make_shared<SettingsFile>(kCommonWordSource, CommonWordLimits::kMaxFileBytes))
{
}

DbUiCommonWordServiceImpl::~DbUiCommonWordServiceImpl()
{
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
    // Views may still show the old nodes until the event loop runs again.
    if (UICommonWordInfo* old = m_groups.value(rootId, nullptr))
        SlicedFree::GetInstance()->Free(old->TakeApart());
    m_groups.insert(rootId, copy);
    OwnTreeChanged(rootId);
    if (rootId == QLatin1String(kOwnRootId))
        AddHotKey(copy);
}

void DbUiCommonWordServiceImpl::OwnTreeChanged(const QString& rootId)
{
    if (rootId != QLatin1String(kOwnRootId))
        return;
    ++m_ownRevision;
    // The old texts are not held past the change.
    m_lastSnapshot.reset();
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
        BindHotKey(word);
        parent->InsertNewCommonWord(word);
        OwnTreeChanged(rootId);
        return;
    }
    UICommonWordInfo root;
    root.Id(rootId);
    root.IsDir(true);
    BindHotKey(word);
    root.InsertNewCommonWord(word);
    SetCommonWordInfo(root, rootId);
}

void DbUiCommonWordServiceImpl::InsertCommonWordList(const QList<UICommonWordInfo*>& words, const QString& rootId)
{
    UICommonWordInfo* root = m_groups.value(rootId, nullptr);
    if (!root) {
        UICommonWordInfo empty;
        empty.Id(rootId);
        empty.IsDir(true);
        SetCommonWordInfo(empty, rootId);
        root = m_groups.value(rootId);
    }
    // Taken as they are, in front of the group's own: no copy of a large import.
    QList<UICommonWordInfo*> children;
    children.reserve(words.size() + root->ChildList().size());
    for (UICommonWordInfo* word : words) {
        if (!word)
            continue;
        word->Pid(root->Id());
        children.append(word);
    }
    children.append(root->ChildList());
    root->ChildList(children);
    OwnTreeChanged(rootId);
    // The keys are bound in the words' own order, a key already bound keeping its text.
    QList<const UICommonWordInfo*> open;
    for (int i = words.size() - 1; i >= 0; --i)
        open.append(words.at(i));
    while (!open.isEmpty()) {
        const UICommonWordInfo* word = open.takeLast();
        if (!word)
            continue;
        BindHotKey(*word);
        const QList<UICommonWordInfo*> below = word->ChildList();
        for (int i = below.size() - 1; i >= 0; --i)
            open.append(below.at(i));
    }
}

void DbUiCommonWordServiceImpl::ModifyCommonWord(const UICommonWordInfo& word, QString rootId)
{
    UICommonWordInfo* node = GetCommonWordGroupById(rootId, word.Id());
    if (!node)
        return;
    OwnTreeChanged(rootId);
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
    RemoveHotKeyById(root, id);
    root->RemoveChildById(id);
    OwnTreeChanged(rootId);
}

void DbUiCommonWordServiceImpl::MoveCommonWordIndex(const QString& rootId, const QString& parentId,
                                                    const QString& id, bool up)
{
    if (UICommonWordInfo* parent = GetCommonWordGroupById(rootId, parentId)) {
        parent->MoveItemById(id, up);
        OwnTreeChanged(rootId);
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
    for (const UICommonWordInfo* child : node->ChildList()) {
        if (!child)
            continue;
        if (child->Id() == id) {
            RemoveOwnHotKey(child);
            RemoveAllHotKey(child);
        }
        RemoveHotKeyById(child, id);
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

std::shared_ptr<const CommonWordSnapshot> DbUiCommonWordServiceImpl::OwnSnapshot()
{
    // The library's save follows "保存" once its write is done: it takes the
    // same copy instead of walking tens of thousands of phrases again on the
    // caller's thread. The copy shares the tree's texts; it goes with the
    // next change.
    if (!m_lastSnapshot)
        m_lastSnapshot = std::make_shared<const CommonWordSnapshot>(CommonWordSnapshot::OfChildren(
            m_groups.value(QLatin1String(kOwnRootId), nullptr), QLatin1String(kCompanyId)));
    return m_lastSnapshot;
}

bool DbUiCommonWordServiceImpl::SaveCommonWordToLocal()
{
    // Through the writer as well: a write queued earlier never lands after this one.
    const QString path = LocalFilePath();
    std::shared_ptr<const CommonWordSnapshot> snapshot = OwnSnapshot();
    std::shared_ptr<SettingsFile> files = m_files;
    return SerialWriter::GetInstance()->RunAndWait(path, [files, path, snapshot] {
        return WritePhraseFile(*files, path, *snapshot);
    });
}

quint64 DbUiCommonWordServiceImpl::SaveCommonWordInBackground(QObject* context, std::function<void(bool)> done)
{
    // Only the copy is taken here; the document is made and written on the writer's thread.
    const QString path = LocalFilePath();
    std::shared_ptr<const CommonWordSnapshot> snapshot = OwnSnapshot();
    std::shared_ptr<SettingsFile> files = m_files;
    return SerialWriter::GetInstance()->Enqueue(
        path, [files, path, snapshot] { return WritePhraseFile(*files, path, *snapshot); }, context, std::move(done));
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
