#include "DbUiVisitorServiceImpl.h"

#include "DbUiCacheService.h"
#include "DbUiService.h"
#include "DbUiVisitorSignalImpl.h"
#include "RecordOwnership.h"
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
    ReleaseAll(m_visitors, true);
    ReleaseAll(m_previousVisitors, true);
    RecordOwnership::DeleteAll(m_cards);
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
    ReleaseAll(m_visitors, false);
    // Still candidates for leaving when the batch ends.
    KeepPreviousVids();
    ReleaseAll(m_previousVisitors, false);
    for (UICardInfo* card : qAsConst(m_cards))
        card->deleteLater();
    m_visitors.Clear();
    m_byStaticId.clear();
    m_hiddenPresent = 0;
    m_previousVisitors.Clear();
    m_cards.clear();
}

UIVisitorInfo* DbUiVisitorServiceImpl::TakePrevious(const QString& vid)
{
    // Left as a null entry: removing would move another entry for each visitor.
    UIVisitorInfo** slot = m_previousVisitors.Find(vid);
    return slot ? std::exchange(*slot, nullptr) : nullptr;
}

void DbUiVisitorServiceImpl::Reuse(UIVisitorInfo* previous, const UIVisitorInfo& info)
{
    // As a fresh copy would be: without the card the store attached.
    if (UICardInfo* card = m_attachedCards.isEmpty() ? nullptr : m_attachedCards.take(previous)) {
        previous->CardInfo(nullptr);
        card->deleteLater();
    }
    if (previous->SameRowAs(info))
        return;
    const bool otherUser = previous->StaticId() != info.StaticId();
    if (otherUser)
        Unindex(previous);
    previous->Refill(info);
    if (otherUser)
        Index(previous);
}

UIVisitorInfo* DbUiVisitorServiceImpl::Store(const UIVisitorInfo& info, UIVisitorInfo* previous, const Md5Key& key,
                                             Md5Key* previousKey)
{
    UIVisitorInfo* record = previous;
    if (record) {
        Reuse(record, info);
    } else {
        record = new UIVisitorInfo(info);
        StoreRecordHome::Keep(record, m_home);
    }
    const QString vid = record->Vid();
    UIVisitorInfo*& slot = m_visitors[vid];
    if (slot && slot != record) {
        Unindex(slot);
        Release(slot, false);
    }
    if (!slot && m_hiddenIds.contains(vid))
        ++m_hiddenPresent;
    // A record kept from the previous batch stays indexed from then.
    if (slot != record && record != previous)
        Index(record);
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
    UIVisitorInfo* visitor = m_visitors.Take(vid);
    if (!visitor)
        return false;
    Unindex(visitor);
    if (m_hiddenIds.contains(vid))
        --m_hiddenPresent;
    Release(visitor, false);
    return true;
}

void DbUiVisitorServiceImpl::ClearNew()
{
    m_keys.Walk([](const QString&, ChangeKeys& keys) {
        if (keys.current.IsNull())
            return true;
        keys.previous = std::exchange(keys.current, Md5Key());
        return false;
    });

    // Visitors of a batch that never ended stay candidates for leaving.
    KeepPreviousVids();
    ReleasePrevious();
    // The current records wait for the new batch, which keeps the unchanged
    // ones; the batch's end announces and releases the rest. The index by
    // user keeps them meanwhile: built again for every batch it cost more a
    // visitor the more visitors there were.
    m_previousVisitors.Swap(m_visitors);
    m_hiddenPresent = 0;
    m_visitors.Reserve(m_previousVisitors.Size());
}

void DbUiVisitorServiceImpl::AddVisitorInfo(const UIVisitorInfo& info)
{
    // The previous record is compared with info once the key is made: its
    // texts are on their way from memory meanwhile.
    UIVisitorInfo* previous = TakePrevious(info.Vid());
    if (previous)
        previous->Prefetch();
    const Md5Key key = Md5Key::Of(Md5Text(&info));
    Md5Key previousKey;
    UIVisitorInfo* stored = Store(info, previous, key, &previousKey);
    if (previousKey.IsNull())
        AnnounceAddVisitor(stored);
    else if (previousKey != key)
        AnnounceUpdateVisitor(stored);
}

void DbUiVisitorServiceImpl::AddVisitorInfoEnd()
{
    QStringList gone;
    m_previousVisitors.ForEach([&](const QString& vid, UIVisitorInfo* visitor) {
        if (!visitor)
            return; // stored again by this batch
        if (!m_visitors.Contains(vid) && !m_previousVids.contains(vid))
            gone.append(vid);
        Unindex(visitor);
        Release(visitor, true);
    });
    m_previousVisitors.Clear();
    for (const QString& vid : qAsConst(m_previousVids)) {
        if (!m_visitors.Contains(vid))
            gone.append(vid);
    }
    m_previousVids.clear();
    std::sort(gone.begin(), gone.end());
    for (const QString& vid : qAsConst(gone))
        AnnounceDelVisitor(vid);
}

void DbUiVisitorServiceImpl::RemoveVisitorInfoByVid(const QString& vid)
{
    if (!m_visitors.Contains(vid))
        return;
    AnnounceDelVisitor(vid);
    // Announced now: the end of the batch must not announce it again, and a
    // visitor who comes back is announced as new.
    m_previousVids.remove(vid);
    m_keys.Remove(vid);
    // A departed visitor's status goes with it: kept, one entry a visitor
    // would pile up over a shift.
    m_status.Remove(vid);
    Drop(vid);
    // Once this store's lock is released: the name cache reads visitors
    // under its own.
    if (DbUiService* registry = Owner())
        Announce([registry, vid] { registry->CacheService()->ForgetDepartedVisitor(vid); });
}

void DbUiVisitorServiceImpl::UpdateVisitorInfo(const UIVisitorInfo& info)
{
    if (ChangeKeys* keys = m_keys.Find(info.Vid()))
        keys->current = Md5Key();
    Drop(info.Vid());
    Store(info, TakePrevious(info.Vid()), Md5Key::Of(Md5Text(&info)));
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
    m_visitors.ForEach([&](const QString& vid, UIVisitorInfo*) {
        if (!listed.contains(vid))
            gone.append(vid);
    });
    std::sort(gone.begin(), gone.end());
    for (const QString& vid : qAsConst(gone))
        RemoveVisitorInfoByVid(vid);

    for (const UIVisitorInfo* info : list) {
        if (info && !m_visitors.Contains(info->Vid()))
            AddVisitorInfo(*info);
    }
}

QString DbUiVisitorServiceImpl::GetVisitorType(const QString& vid) const
{
    const UIVisitorInfo* visitor = m_visitors.ValueOf(vid);
    return visitor ? visitor->VisitorType() : QString();
}

void DbUiVisitorServiceImpl::SetVisitorType(const QString& vid, const QString& type)
{
    if (UIVisitorInfo* visitor = m_visitors.ValueOf(vid))
        visitor->VisitorType(type);
}

void DbUiVisitorServiceImpl::SetVMStatus(const QString& vid, EVISITORSTATUS status)
{
    m_status[vid] = status;
}

EVISITORSTATUS DbUiVisitorServiceImpl::GetVMStatus(const QString& vid) const
{
    const EVISITORSTATUS* status = m_status.Find(vid);
    return status ? *status : E_VISITOR_STATUS_NONE;
}

QMap<QString, UIVisitorInfo*> DbUiVisitorServiceImpl::GetCurrentVisitorInfo() const
{
    QMap<QString, UIVisitorInfo*> ordered;
    m_visitors.ForEach([&](const QString& vid, UIVisitorInfo* visitor) { ordered.insert(vid, visitor); });
    return ordered;
}

void DbUiVisitorServiceImpl::ClearCurrentVisitorData()
{
    // Records of the previous batch may still be kept by the one under way.
    m_visitors.ForEach([this](const QString&, UIVisitorInfo* visitor) {
        if (visitor)
            Unindex(visitor);
    });
    ReleaseAll(m_visitors, false);
    m_visitors.Clear();
    m_hiddenPresent = 0;
}

void DbUiVisitorServiceImpl::ReleaseAll(const DenseStringHash<UIVisitorInfo*>& visitors, bool now)
{
    visitors.ForEach([this, now](const QString&, UIVisitorInfo* visitor) {
        if (visitor)
            Release(visitor, now);
    });
}

void DbUiVisitorServiceImpl::ReleasePrevious()
{
    m_previousVisitors.ForEach([this](const QString&, UIVisitorInfo* visitor) {
        if (!visitor)
            return;
        Unindex(visitor);
        Release(visitor, true);
    });
    m_previousVisitors.Clear();
}

void DbUiVisitorServiceImpl::KeepPreviousVids()
{
    m_previousVisitors.ForEach([this](const QString& vid, UIVisitorInfo* visitor) {
        if (visitor)
            m_previousVids.insert(vid);
    });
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
    for (UIVisitorInfo* visitor : VisitorsOfUser(staticId)) {
        if (!HasAttachedCard(visitor))
            continue;
        visitor->CardInfo(nullptr);
        m_attachedCards.take(visitor)->deleteLater();
    }
}

QList<UIVisitorInfo*> DbUiVisitorServiceImpl::VisitorsOfUser(const QString& staticId) const
{
    // While a batch is under way the index also holds the previous batch's
    // records not yet kept, which its end frees: only the current ones count.
    QList<UIVisitorInfo*> found = m_byStaticId.values(staticId);
    found.erase(std::remove_if(found.begin(), found.end(),
                               [this](UIVisitorInfo* visitor) { return m_visitors.ValueOf(visitor->Vid()) != visitor; }),
                found.end());
    return found;
}

void DbUiVisitorServiceImpl::Index(UIVisitorInfo* visitor)
{
    m_byStaticId.insert(visitor->StaticId(), visitor);
}

void DbUiVisitorServiceImpl::Unindex(UIVisitorInfo* visitor)
{
    m_byStaticId.remove(visitor->StaticId(), visitor);
}

UIVisitorInfo* DbUiVisitorServiceImpl::GetVisitorInfoById(const QString& vid)
{
    UIVisitorInfo* visitor = m_visitors.ValueOf(vid);
    if (visitor)
        AttachCard(visitor, false);
    return visitor;
}

QList<UIVisitorInfo*> DbUiVisitorServiceImpl::GetVisitorInfoByUserId(const QString& staticId)
{
    QList<UIVisitorInfo*> found = VisitorsOfUser(staticId);
    for (UIVisitorInfo* visitor : qAsConst(found))
        AttachCard(visitor, true);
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
    return m_visitors.Size() - m_hiddenPresent;
}

void DbUiVisitorServiceImpl::RemoveLeaveVisitorByID(const QString& vid)
{
    m_tempIds.removeAll(vid);
    m_deleteIds.removeAll(vid);
    if (m_hiddenIds.remove(vid) && m_visitors.Contains(vid))
        --m_hiddenPresent;
}

void DbUiVisitorServiceImpl::AddTempIdList(const QStringList& ids)
{
    for (const QString& vid : ids) {
        if (!m_tempIds.contains(vid))
            m_tempIds.append(vid);
        Hide(vid);
        if (UIVisitorInfo* visitor = m_visitors.ValueOf(vid))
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
        if (m_visitors.Contains(vid))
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
