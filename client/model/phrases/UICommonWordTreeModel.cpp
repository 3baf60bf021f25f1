#include "UICommonWordTreeModel.h"
#include "GlobalConstants.h"
#include "ObserverCommands.h"

#include "CommonSignalController.h"
#include "MCommonWordData.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "SlicedFree.h"
#include "UICommonWordInfo.h"

#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <utility>

namespace {
const QString kPersonal = QStringLiteral("personal");
const QString kCompany = QStringLiteral("company");
// How long one turn of a rebuild may spend showing nodes.
constexpr qint64 kLoadSliceMs = 8;
// The most entries of a group copied on the GUI thread for a rebuild.
constexpr int kCopiedAtOnce = 2000;

DbUiCommonWordService* Store()
{
    return DbUiService::GetInstance()->CommonWordService();
}
} // namespace

UICommonWordTreeModel::UICommonWordTreeModel()
{
    m_loadTurn.setSingleShot(true);
    m_loadTurn.setInterval(0);
    connect(&m_loadTurn, &QTimer::timeout, this, &UICommonWordTreeModel::R_OnLoadTurn);
}

UICommonWordTreeModel::~UICommonWordTreeModel()
{
    // A copy under way reads the store, which may go next.
    for (const QPointer<QThread>& copier : qAsConst(m_copiers)) {
        if (copier)
            copier->wait();
    }
    m_loadTurn.stop();
    for (const auto& open : qAsConst(m_loadOpen))
        delete open.first;
    for (const QList<MCommonWordData*>& nodes : qAsConst(m_nodeLists))
        qDeleteAll(nodes);
}

int UICommonWordTreeModel::NodeCount() const
{
    int count = 0;
    for (const QList<MCommonWordData*>& nodes : m_nodeLists)
        count += nodes.size();
    return count;
}

void UICommonWordTreeModel::Init()
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_SaveCommonWordToLocal, this, &UICommonWordTreeModel::R_SaveCommonWordToLocal);
    connect(bus, &CommonSignalController::S_SetCommonWordinfo, this, &UICommonWordTreeModel::R_SetCommonWordinfo);
    connect(bus, &CommonSignalController::S_OnAddCommonWord, this, &UICommonWordTreeModel::R_OnAddCommonWord);
    connect(bus, &CommonSignalController::S_OnDeleteCommonWord, this, &UICommonWordTreeModel::R_OnDeleteCommonWord);
    connect(bus, &CommonSignalController::S_OnModifyCommonWord, this, &UICommonWordTreeModel::R_OnModifyCommonWord);
}

void UICommonWordTreeModel::LoadPersonalCommonWords()
{
    m_loadStep = LoadStep::None;
    StartPersonalLoad(m_groupId);
    LoadSlice(-1);
}

void UICommonWordTreeModel::StartPersonalLoad(const QString& groupId)
{
    StopPersonalLoad();
    m_loadRevision = groupId == GlobalConst::OwnPhraseGroup ? Store()->OwnTreeRevision() : 0;
    ShowLoadRoot(static_cast<UICommonWordInfo*>(
        Store()->GetCommonWordInfoById(groupId, GlobalConst::TypeCommonWordInfo, this)));
}

void UICommonWordTreeModel::CopyOnWorker(const QString& groupId)
{
    StopPersonalLoad();
    m_loadRevision = groupId == GlobalConst::OwnPhraseGroup ? Store()->OwnTreeRevision() : 0;
    // The store locks its facade: a copy of tens of thousands of phrases is
    // made beside the GUI thread. A copy of an older rebuild comes back to a
    // later one, or to none, and is freed.
    struct Work
    {
        ~Work() { delete copy; }
        UIBaseFactory factory;
        UICommonWordInfo* copy = nullptr;
    };
    auto work = std::make_shared<Work>();
    const quint64 copyNumber = ++m_copyNumber;
    QThread* home = thread();
    QThread* worker = QThread::create([work, groupId, home] {
        work->copy = static_cast<UICommonWordInfo*>(
            Store()->GetCommonWordInfoById(groupId, GlobalConst::TypeCommonWordInfo, &work->factory));
        if (!work->copy)
            return;
        QList<UICommonWordInfo*> open{work->copy};
        while (!open.isEmpty()) {
            UICommonWordInfo* node = open.takeLast();
            node->moveToThread(home);
            open.append(node->ChildList());
        }
    });
    connect(worker, &QThread::finished, this, [this, work, copyNumber] {
        if (copyNumber != m_copyNumber || m_loadStep != LoadStep::Copying)
            return;
        ShowLoadRoot(std::exchange(work->copy, nullptr));
        m_loadStep = LoadStep::Show;
        m_loadTurn.start();
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_copiers.removeAll(nullptr);
    m_copiers.append(worker);
    worker->start();
}

void UICommonWordTreeModel::ShowLoadRoot(UICommonWordInfo* copy)
{
    m_loading.reset(copy);
    if (!m_loading)
        m_loading = std::make_unique<UICommonWordInfo>();
    m_loading->setParent(nullptr);
    m_loading->Pid(QString());
    m_loading->Id(kPersonal);
    m_loading->Title(QStringLiteral("个人常用语"));
    m_loading->IsDir(true);
    if (MCommonWordData* node = MakeNode(m_loading.get(), kPersonal))
        NotifyObjectChange(ObserverCmd::AddRoot, NodeKey(kPersonal, node->GetId()), node);
    QueueChildren(m_loading.get());
}

void UICommonWordTreeModel::QueueChildren(UICommonWordInfo* word)
{
    // The queue owns the children from now on: each word is freed once shown,
    // so no walk over the whole copy is left for the end.
    const QList<UICommonWordInfo*> children = word->ChildList();
    word->ChildList({});
    for (int i = children.size() - 1; i >= 0; --i) {
        if (children.at(i))
            m_loadOpen.append({children.at(i), word->Id()});
    }
}

bool UICommonWordTreeModel::LoadSlice(qint64 budgetMs)
{
    if (!m_loading)
        return true;
    QElapsedTimer clock;
    clock.start();
    int shown = 0;
    while (!m_loadOpen.isEmpty()) {
        // The clock is read now and then: it costs more than a node.
        if (budgetMs >= 0 && ++shown % 32 == 0 && clock.elapsed() >= budgetMs)
            return false;
        std::unique_ptr<UICommonWordInfo> word(m_loadOpen.last().first);
        const QString parentId = m_loadOpen.takeLast().second;
        MCommonWordData* node = MakeNode(word.get(), kPersonal);
        if (!node) {
            // Its subtree would hang under the wrong node.
            SlicedFree::GetInstance()->Push(word.release(), &FreeCopy);
            continue;
        }
        // The stored parent id of a top-level entry is the group's id, which
        // the tree shows as its root.
        node->SetPid(parentId);
        NotifyObjectChange(ObserverCmd::AddSubNode, NodeKey(kPersonal, node->GetId()), node);
        QueueChildren(word.get());
    }
    m_shownRevision = m_loadRevision;
    StopPersonalLoad();
    return true;
}

void UICommonWordTreeModel::R_OnLoadTurn()
{
    // Each step as long as the turn has time left: a small group is shown at
    // once, a large one over later turns.
    QElapsedTimer clock;
    clock.start();
    while (m_loadStep != LoadStep::None) {
        const qint64 left = kLoadSliceMs - clock.elapsed();
        if (left <= 0) {
            m_loadTurn.start();
            return;
        }
        switch (m_loadStep) {
        case LoadStep::Clear:
            ClearTree(kPersonal);
            m_loadStep = LoadStep::Copy;
            break;
        case LoadStep::Copy:
            // A small group is copied here at once; a large one beside.
            if (Store()->CountCommonWords(GlobalConst::OwnPhraseGroup, kCopiedAtOnce) <= kCopiedAtOnce) {
                StartPersonalLoad(GlobalConst::OwnPhraseGroup);
                m_loadStep = LoadStep::Show;
                break;
            }
            m_loadStep = LoadStep::Copying;
            CopyOnWorker(GlobalConst::OwnPhraseGroup);
            return;
        case LoadStep::Copying:
            return;
        case LoadStep::Show:
            if (!LoadSlice(left)) {
                m_loadTurn.start();
                return;
            }
            // Opening the folders lays out every row the tree shows: a turn of its own.
            m_loadStep = LoadStep::Expand;
            m_loadTurn.start();
            return;
        case LoadStep::Expand:
            m_loadStep = LoadStep::None;
            NotifyObjectChange(ObserverCmd::ExpandAll, QString(), nullptr);
            break;
        case LoadStep::None:
            break;
        }
    }
}

void UICommonWordTreeModel::StopPersonalLoad()
{
    ++m_copyNumber;
    m_loadTurn.stop();
    for (const auto& open : qAsConst(m_loadOpen))
        SlicedFree::GetInstance()->Push(open.first, &FreeCopy);
    m_loadOpen.clear();
    if (m_loading)
        SlicedFree::GetInstance()->Push(m_loading.release(), &FreeCopy);
}

void UICommonWordTreeModel::FreeCopy(SlicedFree* owner, void* word)
{
    // The copy is this model's own, each node held once: a node hands its
    // children on and goes, so no walk of a whole subtree happens at once.
    auto* node = static_cast<UICommonWordInfo*>(word);
    const QList<UICommonWordInfo*> children = node->ChildList();
    node->ChildList({});
    for (UICommonWordInfo* child : children)
        owner->Push(child, &FreeCopy);
    delete node;
}

void UICommonWordTreeModel::LoadCompanyCommonWords()
{
    if (UICommonWordInfo* company = Store()->CompanyCommonWordInfo())
        AddRoot(company, kCompany);
}

void UICommonWordTreeModel::AddRoot(const UICommonWordInfo* root, const QString& treeType)
{
    if (MCommonWordData* node = MakeNode(root, treeType))
        NotifyObjectChange(ObserverCmd::AddRoot, NodeKey(treeType, node->GetId()), node);
    AddChildren(root, treeType);
}

void UICommonWordTreeModel::AddChildren(const UICommonWordInfo* parent, const QString& treeType)
{
    for (const UICommonWordInfo* child : parent->ChildList()) {
        if (!child)
            continue;
        MCommonWordData* node = MakeNode(child, treeType);
        if (!node)
            continue; // its subtree would hang under the wrong node
        // The stored parent id of a top-level entry is the group's id, which
        // the tree shows as its root.
        node->SetPid(parent->Id());
        NotifyObjectChange(ObserverCmd::AddSubNode, NodeKey(treeType, node->GetId()), node);
        AddChildren(child, treeType);
    }
}

MCommonWordData* UICommonWordTreeModel::MakeNode(const UICommonWordInfo* word, const QString& treeType)
{
    const QString key = NodeKey(treeType, word->Id());
    if (m_nodeMap.contains(key)) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                                QStringLiteral("常用语编号重复, 不显示: %1").arg(key));
        return nullptr;
    }
    MCommonWordData* node = CreateCommonWord(word);
    node->SetTreeType(treeType);
    if (word->Pid().isEmpty())
        node->SetPid(kPersonal);
    m_nodeMap.insert(key, node);
    m_nodeLists[treeType].append(node);
    return node;
}

void UICommonWordTreeModel::ClearTree(const QString& treeType)
{
    if (treeType == kPersonal) {
        StopPersonalLoad();
        NotifyObjectChange(ObserverCmd::ClearPersonalNode, QString(), nullptr);
    }
    else if (treeType == kCompany)
        NotifyObjectChange(ObserverCmd::ClearCompanyNode, QString(), nullptr);
    else
        return;
    // The other tree's entries make a new table, its keys lying apart from
    // this tree's: nothing here walks the cleared tree, which may hold tens
    // of thousands, and its nodes and old table go over later turns.
    const QMap<QString, MCommonWordData*>& all = m_nodeMap;
    const auto first = all.lowerBound(NodeKey(treeType, QString()));
    // '0' is the character after '/'.
    const auto last = all.lowerBound(treeType + QLatin1Char('0'));
    QMap<QString, MCommonWordData*> keptMap;
    for (auto it = all.cbegin(); it != first; ++it)
        keptMap.insert(keptMap.cend(), it.key(), it.value());
    for (auto it = last; it != all.cend(); ++it)
        keptMap.insert(keptMap.cend(), it.key(), it.value());
    m_nodeMap.swap(keptMap);
    SlicedFree::GetInstance()->FreeTable(new QMap<QString, MCommonWordData*>(std::move(keptMap)));
    if (m_nodeLists.contains(treeType))
        SlicedFree::GetInstance()->Push(new QList<MCommonWordData*>(m_nodeLists.take(treeType)), &FreeNodes);
}

void UICommonWordTreeModel::FreeNodes(SlicedFree* owner, void* nodes)
{
    // A part at a time from the end; observers may still hold a node until the event loop runs.
    constexpr int kNodesAtATime = 512;
    auto* list = static_cast<QList<MCommonWordData*>*>(nodes);
    for (int i = 0; i < kNodesAtATime && !list->isEmpty(); ++i)
        delete list->takeLast();
    if (list->isEmpty())
        delete list;
    else
        owner->Push(list, &FreeNodes);
}

QString UICommonWordTreeModel::NodeKey(const QString& treeType, const QString& id)
{
    return treeType + QLatin1Char('/') + id;
}

void UICommonWordTreeModel::R_SaveCommonWordToLocal()
{
    // The tree's own changes are shown already: only a change made elsewhere
    // rebuilds it (with many phrases that is what takes the time).
    const bool wasOwn = m_groupId == GlobalConst::OwnPhraseGroup;
    m_groupId = GlobalConst::OwnPhraseGroup;
    if (wasOwn && ShowsOwnPhrases())
        return;
    // Rebuilt on later turns: the change that asked for it has its own turn.
    StopPersonalLoad();
    m_shownRevision = 0;
    m_loadStep = LoadStep::Clear;
    m_loadTurn.start();
}

void UICommonWordTreeModel::R_SetCommonWordinfo(QString id)
{
    m_groupId = id;
    ClearTree(kCompany);
    LoadCompanyCommonWords();
    NotifyObjectChange(ObserverCmd::ExpandAll, QString(), nullptr);
}

void UICommonWordTreeModel::R_OnAddCommonWord(QString gid, UICommonWordInfo* info)
{
    if (!info)
        return;
    info->Pid(gid);
    const bool shown = ShowsOwnPhrases();
    Store()->InsertNewCommonWord(*info, GlobalConst::OwnPhraseGroup, gid);
    m_shownRevision = shown && ShowInserted(*info, gid) ? Store()->OwnTreeRevision() : 0;
    IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
}

void UICommonWordTreeModel::R_OnDeleteCommonWord(QString, QString id)
{
    const bool shown = ShowsOwnPhrases();
    Store()->RemoveCommonWordGroupById(GlobalConst::OwnPhraseGroup, id);
    if (shown)
        ShowRemoved(id);
    m_shownRevision = shown ? Store()->OwnTreeRevision() : 0;
    IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
}

void UICommonWordTreeModel::R_OnModifyCommonWord(UICommonWordInfo* info)
{
    if (!info)
        return;
    const bool shown = ShowsOwnPhrases();
    Store()->ModifyCommonWord(*info, GlobalConst::OwnPhraseGroup);
    if (shown)
        ShowModified(*info);
    m_shownRevision = shown ? Store()->OwnTreeRevision() : 0;
    IProtocolAgent::GetInstance()->SaveCommonWordToLocal();
}

bool UICommonWordTreeModel::ShowsOwnPhrases() const
{
    return m_groupId == GlobalConst::OwnPhraseGroup && m_shownRevision != 0
        && m_shownRevision == Store()->OwnTreeRevision();
}

bool UICommonWordTreeModel::ShowInserted(const UICommonWordInfo& word, const QString& parentId)
{
    // The store puts the word first under the entry parentId, or first under
    // the root when it has no such entry.
    const QString parent = parentId != kPersonal && m_nodeMap.contains(NodeKey(kPersonal, parentId)) ? parentId
                                                                                                    : kPersonal;
    MCommonWordData* node = MakeNode(&word, kPersonal);
    if (!node)
        return false; // an id shown already: the store holds what the tree cannot tell apart
    node->SetPid(parent);
    NotifyObjectChange(ObserverCmd::InsertSubNode, NodeKey(kPersonal, node->GetId()), node);
    AddChildren(&word, kPersonal);
    return true;
}

void UICommonWordTreeModel::ShowRemoved(const QString& id)
{
    MCommonWordData* node = m_nodeMap.value(NodeKey(kPersonal, id));
    if (!node || id == kPersonal)
        return; // the store never removes the root
    // Parents come before their children in the list: one pass from the node
    // finds the subtree (a phrase added last is at the end, a pass of nothing).
    QList<MCommonWordData*>& nodes = m_nodeLists[kPersonal];
    const int first = nodes.indexOf(node);
    if (first < 0)
        return;
    QSet<QString> goneIds{id};
    QSet<MCommonWordData*> gone{node};
    for (int i = first + 1; i < nodes.size(); ++i) {
        MCommonWordData* entry = nodes.at(i);
        if (goneIds.contains(entry->GetPid())) {
            goneIds.insert(entry->GetId());
            gone.insert(entry);
        }
    }
    NotifyObjectChange(ObserverCmd::RemoveNode, NodeKey(kPersonal, id), node);
    int kept = first;
    for (int i = first; i < nodes.size(); ++i) {
        MCommonWordData* entry = nodes.at(i);
        if (!gone.contains(entry)) {
            nodes[kept++] = entry;
            continue;
        }
        m_nodeMap.remove(NodeKey(kPersonal, entry->GetId()));
        SlicedFree::GetInstance()->Free(entry); // observers may still hold it until the event loop runs
    }
    nodes.erase(nodes.begin() + kept, nodes.end());
}

void UICommonWordTreeModel::ShowModified(const UICommonWordInfo& word)
{
    MCommonWordData* node = m_nodeMap.value(NodeKey(kPersonal, word.Id()));
    if (!node || word.Id() == kPersonal)
        return;
    node->SetWordInfo(node->GetId(), node->GetPid(), word.Title(), word.Content(), word.HotKey(), node->IsDir());
    NotifyObjectChange(ObserverCmd::UpdateNode, NodeKey(kPersonal, node->GetId()), node);
}

void UICommonWordTreeModel::Lazy_RemoveCache(QString, QString, QList<QObject*>) {}

void UICommonWordTreeModel::Lazy_RemoveCache(QString, QString, QObject*) {}

bool UICommonWordTreeModel::IsCheckByKey(QString type, QString strKey, QObject* info)
{
    return type == ObserverCmd::AddSubNode && info && m_nodeMap.value(strKey) == info;
}
