#include "DbUiVisitorServiceImpl.h"

#include "DbUiVisitorSignalImpl.h"
#include "StoreRecordHome.h"
#include "UICardInfo.h"
#include "UIVisitorInfo.h"
#include "UtilsHelper.h"

#include <QSet>

#include <algorithm>
#include <utility>

DbUiVisitorServiceImpl::DbUiVisitorServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_home(QThread::currentThread())
    , m_signal(new DbUiVisitorSignalImpl)
{
}

DbUiVisitorServiceImpl::~DbUiVisitorServiceImpl()
{
    for (UIVisitorInfo* visitor : qAsConst(m_visitors))
        Release(visitor, true);
    for (UIVisitorInfo* visitor : qAsConst(m_previousVisitors))
        Release(visitor, true);
    qDeleteAll(m_cards);
    delete m_signal;
}

UIVisitorInfo* DbUiVisitorServiceImpl::CreateInfo(UIVisitorInfo* source)
{
    return new UIVisitorInfo(source);
}

void DbUiVisitorServiceImpl::FreeObj(UIVisitorInfo* visitor)
{
    delete visitor;
}

UICardInfo* DbUiVisitorServiceImpl::CreateCardInfo(UICardInfo* source)
{
    return source ? new UICardInfo(*source) : new UICardInfo;
}

void DbUiVisitorServiceImpl::FreeCardObj(UICardInfo* card)
{
    delete card;
}

QString DbUiVisitorServiceImpl::Md5Text(const UIVisitorInfo* visitor)
{
    // One pass, so a value that holds "%N" cannot shift the others.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
        .arg(visitor->Vid(), visitor->StaticId(), visitor->ChatUrl(), visitor->UrlRefer(), visitor->KeyWord(),
             visitor->CustomerName(), visitor->VisitorName(), visitor->Ip(), visitor->HasCard());
}

QString DbUiVisitorServiceImpl::Md5(const UIVisitorInfo* visitor)
{
    return UtilsHelper::GetMd5String(Md5Text(visitor));
}

void DbUiVisitorServiceImpl::Clear()
{
    for (UIVisitorInfo* visitor : qAsConst(m_visitors))
        Release(visitor, false);
    // Still candidates for leaving when the batch ends.
    for (auto it = m_previousVisitors.cbegin(); it != m_previousVisitors.cend(); ++it) {
        m_previousVids.insert(it.key());
        Release(it.value(), false);
    }
    for (UICardInfo* card : qAsConst(m_cards))
        card->deleteLater();
    m_visitors.clear();
    m_hiddenPresent = 0;
    m_previousVisitors.clear();
    m_cards.clear();
}

UIVisitorInfo* DbUiVisitorServiceImpl::TakeUnchanged(const UIVisitorInfo& info)
{
    UIVisitorInfo* previous = m_previousVisitors.take(info.Vid());
    if (!previous)
        return nullptr;
    if (!previous->SameRowAs(info)) {
        Release(previous, true);
        return nullptr;
    }
    // As a fresh copy would be: without the card the store attached.
    if (UICardInfo* card = m_attachedCards.isEmpty() ? nullptr : m_attachedCards.take(previous)) {
        previous->CardInfo(nullptr);
        card->deleteLater();
    }
    return previous;
}

UIVisitorInfo* DbUiVisitorServiceImpl::Store(const UIVisitorInfo& info, const Md5Key& key, Md5Key* previousKey)
{
    UIVisitorInfo* record = TakeUnchanged(info);
    if (!record) {
        record = new UIVisitorInfo(info);
        StoreRecordHome::Keep(record, m_home);
    }
    const QString vid = record->Vid();
    UIVisitorInfo*& slot = m_visitors[vid];
    if (slot && slot != record)
        Release(slot, false);
    if (!slot && m_hiddenIds.contains(vid))
        ++m_hiddenPresent;
    slot = record;
    ChangeKeys& keys = m_keys[vid];
    keys.current = key;
    if (previousKey)
        *previousKey = keys.previous;
    SetVMStatus(vid, record->VisitorStatus());
    return record;
}

bool DbUiVisitorServiceImpl::Drop(const QString& vid)
{
    UIVisitorInfo* visitor = m_visitors.take(vid);
    if (!visitor)
        return false;
    if (m_hiddenIds.contains(vid))
        --m_hiddenPresent;
    Release(visitor, false);
    return true;
}

void DbUiVisitorServiceImpl::ClearNew()
{
    for (auto it = m_keys.begin(); it != m_keys.end();) {
        if (it->current.IsNull()) {
            it = m_keys.erase(it);
            continue;
        }
        it->previous = std::exchange(it->current, Md5Key());
        ++it;
    }

    // Visitors of a batch that never ended stay candidates for leaving.
    for (auto it = m_previousVisitors.cbegin(); it != m_previousVisitors.cend(); ++it) {
        m_previousVids.insert(it.key());
        Release(it.value(), true);
    }
    // The current records wait for the new batch, which keeps the unchanged
    // ones; the batch's end announces and releases the rest.
    m_previousVisitors.clear();
    m_previousVisitors.swap(m_visitors);
    m_hiddenPresent = 0;
    m_visitors.reserve(m_previousVisitors.size());
}

void DbUiVisitorServiceImpl::AddVisitorInfo(const UIVisitorInfo& info)
{
    const Md5Key key = Md5Key::Of(Md5Text(&info));
    Md5Key previous;
    UIVisitorInfo* stored = Store(info, key, &previous);
    if (previous.IsNull())
        AnnounceAddVisitor(stored);
    else if (previous != key)
        AnnounceUpdateVisitor(stored);
}

void DbUiVisitorServiceImpl::AddVisitorInfoEnd()
{
    QStringList gone;
    for (auto it = m_previousVisitors.cbegin(); it != m_previousVisitors.cend(); ++it) {
        if (!m_visitors.contains(it.key()) && !m_previousVids.contains(it.key()))
            gone.append(it.key());
        Release(it.value(), true);
    }
    m_previousVisitors.clear();
    for (const QString& vid : qAsConst(m_previousVids)) {
        if (!m_visitors.contains(vid))
            gone.append(vid);
    }
    m_previousVids.clear();
    std::sort(gone.begin(), gone.end());
    for (const QString& vid : qAsConst(gone))
        AnnounceDelVisitor(vid);
}

void DbUiVisitorServiceImpl::RemoveVisitorInfoByVid(const QString& vid)
{
    if (!m_visitors.contains(vid))
        return;
    AnnounceDelVisitor(vid);
    // Announced now: the end of the batch must not announce it again, and a
    // visitor who comes back is announced as new.
    m_previousVids.remove(vid);
    m_keys.remove(vid);
    Drop(vid);
}

void DbUiVisitorServiceImpl::UpdateVisitorInfo(const UIVisitorInfo& info)
{
    const auto keys = m_keys.find(info.Vid());
    if (keys != m_keys.end())
        keys->current = Md5Key();
    Drop(info.Vid());
    Store(info, Md5Key::Of(Md5Text(&info)));
    AnnounceUpdateVisitor(&info);
}

void DbUiVisitorServiceImpl::MergerVisitorInfoList(const QList<UIVisitorInfo>& list)
{
    QList<UIVisitorInfo*> records;
    records.reserve(list.size());
    for (const UIVisitorInfo& info : list)
        records.append(const_cast<UIVisitorInfo*>(&info));
    MergerVisitorInfoList(records);
}

void DbUiVisitorServiceImpl::MergerVisitorInfoList(const QList<UIVisitorInfo*>& list)
{
    QSet<QString> listed;
    for (const UIVisitorInfo* info : list) {
        if (info)
            listed.insert(info->Vid());
    }

    QStringList gone;
    for (auto it = m_visitors.cbegin(); it != m_visitors.cend(); ++it) {
        if (!listed.contains(it.key()))
            gone.append(it.key());
    }
    std::sort(gone.begin(), gone.end());
    for (const QString& vid : qAsConst(gone))
        RemoveVisitorInfoByVid(vid);

    for (const UIVisitorInfo* info : list) {
        if (info && !m_visitors.contains(info->Vid()))
            AddVisitorInfo(*info);
    }
}

QString DbUiVisitorServiceImpl::GetVisitorType(const QString& vid) const
{
    const UIVisitorInfo* visitor = m_visitors.value(vid);
    return visitor ? visitor->VisitorType() : QString();
}

void DbUiVisitorServiceImpl::SetVisitorType(const QString& vid, const QString& type)
{
    if (UIVisitorInfo* visitor = m_visitors.value(vid))
        visitor->VisitorType(type);
}

void DbUiVisitorServiceImpl::SetVMStatus(const QString& vid, EVISITORSTATUS status)
{
    m_status.insert(vid, status);
}

EVISITORSTATUS DbUiVisitorServiceImpl::GetVMStatus(const QString& vid) const
{
    return m_status.value(vid, E_VISITOR_STATUS_NONE);
}

QMap<QString, UIVisitorInfo*> DbUiVisitorServiceImpl::GetCurrentVisitorInfo() const
{
    QMap<QString, UIVisitorInfo*> ordered;
    for (auto it = m_visitors.cbegin(); it != m_visitors.cend(); ++it)
        ordered.insert(it.key(), it.value());
    return ordered;
}

void DbUiVisitorServiceImpl::ClearCurrentVisitorData()
{
    for (UIVisitorInfo* visitor : qAsConst(m_visitors))
        Release(visitor, false);
    m_visitors.clear();
    m_hiddenPresent = 0;
}

void DbUiVisitorServiceImpl::Release(UIVisitorInfo* visitor, bool now)
{
    UICardInfo* card = m_attachedCards.take(visitor);
    if (now) {
        delete visitor;
        delete card;
    } else {
        visitor->deleteLater();
        if (card)
            card->deleteLater();
    }
}

bool DbUiVisitorServiceImpl::HasAttachedCard(const UIVisitorInfo* visitor) const
{
    const UICardInfo* card = visitor->CardInfo();
    return card && m_attachedCards.value(const_cast<UIVisitorInfo*>(visitor)) == card;
}

// A visitor shows its own copy of the stored card, which the store frees
// together with the visitor, so the card lives as long as the visitor however
// the store's card changes. replaceOwnCard: a card the visitor came with gives
// way too.
void DbUiVisitorServiceImpl::AttachCard(UIVisitorInfo* visitor, bool replaceOwnCard)
{
    const UICardInfo* stored = m_cards.value(visitor->StaticId());
    if (!stored) {
        if (UICardInfo* attached = m_attachedCards.take(visitor))
            attached->deleteLater();
        visitor->CardInfo(nullptr);
        return;
    }
    if (HasAttachedCard(visitor))
        return; // attached copies are dropped whenever the stored card changes
    if (visitor->CardInfo() && !replaceOwnCard)
        return;
    auto* copy = new UICardInfo(*stored);
    StoreRecordHome::Keep(copy, m_home);
    m_attachedCards.insert(visitor, copy);
    visitor->CardInfo(copy);
}

void DbUiVisitorServiceImpl::DetachCards(const QString& staticId)
{
    for (UIVisitorInfo* visitor : qAsConst(m_visitors)) {
        if (visitor->StaticId() != staticId || !HasAttachedCard(visitor))
            continue;
        visitor->CardInfo(nullptr);
        m_attachedCards.take(visitor)->deleteLater();
    }
}

UIVisitorInfo* DbUiVisitorServiceImpl::GetVisitorInfoById(const QString& vid)
{
    UIVisitorInfo* visitor = m_visitors.value(vid);
    if (visitor)
        AttachCard(visitor, false);
    return visitor;
}

QList<UIVisitorInfo*> DbUiVisitorServiceImpl::GetVisitorInfoByUserId(const QString& staticId)
{
    QList<UIVisitorInfo*> found;
    for (UIVisitorInfo* visitor : qAsConst(m_visitors)) {
        if (visitor->StaticId() != staticId)
            continue;
        AttachCard(visitor, true);
        found.append(visitor);
    }
    std::sort(found.begin(), found.end(),
              [](const UIVisitorInfo* a, const UIVisitorInfo* b) { return a->Vid() < b->Vid(); });
    return found;
}

UICardInfo* DbUiVisitorServiceImpl::GetVisitorCardByUserId(const QString& staticId) const
{
    return m_cards.value(staticId);
}

void DbUiVisitorServiceImpl::AddVisitorCard(UICardInfo* card)
{
    if (!card)
        return;
    const QString staticId = card->VisitorStaticId();
    UICardInfo* replaced = m_cards.value(staticId);
    if (replaced == card)
        return;
    if (replaced)
        replaced->deleteLater();
    DetachCards(staticId);
    StoreRecordHome::Keep(card, m_home);
    m_cards.insert(staticId, card);
}

void DbUiVisitorServiceImpl::UpdateVisitorCard(UICardInfo* card)
{
    AddVisitorCard(card);
}

int DbUiVisitorServiceImpl::GetVisitorInfoCount() const
{
    // Asked on every visitor event: kept up to date, never recounted.
    return m_visitors.size() - m_hiddenPresent;
}

void DbUiVisitorServiceImpl::RemoveLeaveVisitorByID(const QString& vid)
{
    m_tempIds.removeAll(vid);
    m_deleteIds.removeAll(vid);
    if (m_hiddenIds.remove(vid) && m_visitors.contains(vid))
        --m_hiddenPresent;
}

void DbUiVisitorServiceImpl::AddTempIdList(const QStringList& ids)
{
    for (const QString& vid : ids) {
        if (!m_tempIds.contains(vid))
            m_tempIds.append(vid);
        Hide(vid);
        if (UIVisitorInfo* visitor = m_visitors.value(vid))
            visitor->VisitorStatus(E_VISITOR_STATUS_OTHER4);
        SetVMStatus(vid, E_VISITOR_STATUS_OTHER4);
    }
}

void DbUiVisitorServiceImpl::AddDeleteIdList(const QStringList& ids)
{
    for (const QString& vid : ids) {
        if (!m_deleteIds.contains(vid))
            m_deleteIds.append(vid);
        Hide(vid);
        Drop(vid); // silently; its change key stays
        SetVMStatus(vid, E_VISITOR_STATUS_OTHER4);
    }
}

void DbUiVisitorServiceImpl::Hide(const QString& vid)
{
    if (!m_hiddenIds.contains(vid)) {
        m_hiddenIds.insert(vid);
        if (m_visitors.contains(vid))
            ++m_hiddenPresent;
    }
}

DbUiVisitorSignal* DbUiVisitorServiceImpl::Signal() const
{
    return m_signal;
}

void DbUiVisitorServiceImpl::AnnounceAddVisitor(const UIVisitorInfo* visitor)
{
    AnnounceCopy(m_signal, &DbUiVisitorSignalImpl::EmitAddVisitor, visitor);
}

void DbUiVisitorServiceImpl::AnnounceUpdateVisitor(const UIVisitorInfo* visitor)
{
    AnnounceCopy(m_signal, &DbUiVisitorSignalImpl::EmitUpdateVisitor, visitor);
}

void DbUiVisitorServiceImpl::AnnounceDelVisitor(const QString& vid)
{
    DbUiVisitorSignalImpl* signal = m_signal;
    Announce([signal, vid] { signal->EmitDelVisitor(vid); });
}
