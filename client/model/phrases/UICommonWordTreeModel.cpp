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

#include <QSet>

namespace {
const QString kPersonal = QStringLiteral("personal");
const QString kCompany = QStringLiteral("company");

DbUiCommonWordService* Store()
{
    return DbUiService::GetInstance()->CommonWordService();
}
} // namespace

UICommonWordTreeModel::UICommonWordTreeModel() = default;

UICommonWordTreeModel::~UICommonWordTreeModel()
{
    qDeleteAll(m_nodeList);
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
    m_shownRevision = m_groupId == GlobalConst::OwnPhraseGroup ? Store()->OwnTreeRevision() : 0;
    auto* group = static_cast<UICommonWordInfo*>(
        Store()->GetCommonWordInfoById(m_groupId, GlobalConst::TypeCommonWordInfo, this));
    if (!group)
        group = new UICommonWordInfo;
    group->Pid(QString());
    group->Id(kPersonal);
    group->Title(QStringLiteral("个人常用语"));
    group->IsDir(true);
    AddRoot(group, kPersonal);
    group->setParent(nullptr);
    SlicedFree::GetInstance()->Free(group->TakeApart());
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
    m_nodeList.append(node);
    return node;
}

void UICommonWordTreeModel::ClearTree(const QString& treeType)
{
    if (treeType == kPersonal)
        NotifyObjectChange(ObserverCmd::ClearPersonalNode, QString(), nullptr);
    else if (treeType == kCompany)
        NotifyObjectChange(ObserverCmd::ClearCompanyNode, QString(), nullptr);
    else
        return;
    // One pass over the list: removing the nodes one by one from it cost a
    // scan of the list each, for every node of a tree of tens of thousands.
    QSet<MCommonWordData*> gone;
    for (auto it = m_nodeMap.begin(); it != m_nodeMap.end();) {
        if (it.value()->GetTreeType() != treeType) {
            ++it;
            continue;
        }
        gone.insert(it.value());
        SlicedFree::GetInstance()->Free(it.value());
        it = m_nodeMap.erase(it);
    }
    QList<MCommonWordData*> kept;
    kept.reserve(m_nodeList.size() - gone.size());
    for (MCommonWordData* node : qAsConst(m_nodeList)) {
        if (!gone.contains(node))
            kept.append(node);
    }
    m_nodeList = kept;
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
    ClearTree(kPersonal);
    LoadPersonalCommonWords();
    NotifyObjectChange(ObserverCmd::ExpandAll, QString(), nullptr);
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
    // Parents come before their children in the list: one pass finds the subtree.
    QSet<QString> goneIds{id};
    QSet<MCommonWordData*> gone;
    for (MCommonWordData* entry : qAsConst(m_nodeList)) {
        if (entry->GetTreeType() == kPersonal && (entry == node || goneIds.contains(entry->GetPid()))) {
            goneIds.insert(entry->GetId());
            gone.insert(entry);
        }
    }
    NotifyObjectChange(ObserverCmd::RemoveNode, NodeKey(kPersonal, id), node);
    QList<MCommonWordData*> kept;
    kept.reserve(m_nodeList.size() - gone.size());
    for (MCommonWordData* entry : qAsConst(m_nodeList)) {
        if (!gone.contains(entry)) {
            kept.append(entry);
            continue;
        }
        m_nodeMap.remove(NodeKey(kPersonal, entry->GetId()));
        SlicedFree::GetInstance()->Free(entry); // observers may still hold it until the event loop runs
    }
    m_nodeList = kept;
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
