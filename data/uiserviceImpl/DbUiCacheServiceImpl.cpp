/*
 * Finds the name to show for a visitor, chat or other id, and remembers visitor names so that they
 * stay the same between calls. Entries are owned by a list in the order they were cached, while a
 * map points to the newest entry of each id. Lookups by record take the name given, then the
 * cached one, then make one up and cache it. Lookups by plain id try the cache, then go through
 * the other stores. A periodic trim drops old entries up to a mark set on the run before.
 */
#include "DbUiCacheServiceImpl.h"

#include "CommInfo.h"
#include "CrossStoreLookups.h"
#include "DbUiCacheServiceSignal.h"
#include "RecordOwnership.h"
#include "RecordText.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIContactInfo.h"
#include "UIUserInfo.h"
#include "UIVisitorDispname.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "UtilsHelper.h"

DbUiCacheServiceImpl::DbUiCacheServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_timer(nullptr)
    , m_lookups(std::make_unique<CrossStoreLookups>(owner))
{
    m_timer = new DbUiCacheServiceSignal(this);
}

DbUiCacheServiceImpl::~DbUiCacheServiceImpl()
{
    // The timer object belongs to the thread that made the cache.
    m_timer->Detach();
    // The object outlives this cache until its event loop deletes it, which is why Detach has to
    // come first.
    m_timer->deleteLater();
    // The map points to entries of this list, so releasing the list is enough.
    RecordOwnership::DeleteAll(m_inOrder);
}

namespace {
const int kTrimAbove = 20000;
}

void DbUiCacheServiceImpl::OnCacheTimeout()
{
    // The mark is the id that was last in the list on the previous run. With the list over the
    // limit in the order a, b, c and the mark at b, a and b go, and c stays and becomes the mark.
    // Without a match the loop would empty the list, so ForgetDepartedVisitor moves the mark when
    // its visitor goes.
    if (m_inOrder.size() > kTrimAbove && !m_mark.isEmpty()) {
        while (!m_inOrder.isEmpty()) {
            UIVisitorDispname* entry = m_inOrder.takeFirst();
            const QString vid = entry->Vid();
            // A newer entry of the same visitor keeps its place in the map.
            if (m_byVid.value(vid, nullptr) == entry)
                m_byVid.remove(vid);
            // Deletion waits for the event loop, so a pointer from findDispnameById is not freed
            // in the middle of the current call.
            entry->deleteLater();
            if (vid == m_mark)
                break;
        }
    }
    if (!m_inOrder.isEmpty())
        m_mark = m_inOrder.last()->Vid();
}

void DbUiCacheServiceImpl::TrimOnTimer()
{
    // OnCacheTimeout takes no lock itself, so the facade's lock, if there is one, is held around
    // it.
    if (FacadeLock* lock = OwnFacadeLock()) {
        FacadeLocker locker(*lock);
        OnCacheTimeout();
    } else {
        OnCacheTimeout();
    }
}

void DbUiCacheServiceImpl::SetLookups(std::unique_ptr<CrossStoreLookups> lookups)
{
    // A null argument is ignored, which lets the rest of the code use m_lookups without a check.
    if (lookups)
        m_lookups = std::move(lookups);
}

void DbUiCacheServiceImpl::Cache(const QString& vid, const QString& uid, const QString& chatId, const QString& name)
{
    auto* entry = new UIVisitorDispname;
    entry->Vid(vid);
    entry->Uid(uid);
    entry->ChatId(chatId);
    entry->Name(name);
    // For an id cached before, the map moves to the new entry while the older one stays in the
    // list, which still owns it.
    m_byVid.insert(vid, entry);
    m_inOrder.append(entry);
}

int DbUiCacheServiceImpl::AddVisitorDispname(UIVisitorDispname* entry)
{
    // The fields are copied into a new entry; the caller's object is not kept.
    if (entry)
        Cache(entry->Vid(), entry->Uid(), entry->ChatId(), entry->Name());
    return 0;
}

UIVisitorDispname* DbUiCacheServiceImpl::findDispnameById(const QString& vid) const
{
    return m_byVid.value(vid, nullptr);
}

void DbUiCacheServiceImpl::ClearVisitorDispnameInfo()
{
    // Cleared first, so the map does not point to entries that are being freed.
    m_byVid.clear();
    RecordOwnership::DeleteAll(m_inOrder);
}

void DbUiCacheServiceImpl::ForgetDepartedVisitor(const QString& vid)
{
    // Kept, the names of the crowd that browses and goes piled up over a
    // shift until the four-hourly trim.
    UIVisitorDispname* entry = m_byVid.value(vid, nullptr);
    // While a chat has the visitor, the name is still needed and stays.
    if (!entry || m_lookups->VisitorHasChat(vid))
        return;
    // Searches from the end, where recent entries are. For a, b, c with the mark at c, forgetting
    // c moves the mark to b. Forgetting the first entry while it is marked empties the mark, and
    // the next timer run then just sets a new one.
    const int at = m_inOrder.lastIndexOf(entry);
    if (at < 0)
        return;
    // The trim stops at the mark: it moves to the entry before.
    if (m_mark == vid)
        m_mark = at > 0 ? m_inOrder.at(at - 1)->Vid() : QString();
    m_inOrder.removeAt(at);
    m_byVid.remove(vid);
    entry->deleteLater();
}

void DbUiCacheServiceImpl::UpdataCardInfo(UICardInfo* card)
{
    // An empty card name must not wipe out names already cached.
    if (!card || card->Name().isEmpty())
        return;
    // Walks the list rather than the map, so older entries of the same visitor are renamed too.
    for (UIVisitorDispname* entry : qAsConst(m_inOrder)) {
        if (entry->Uid() == card->VisitorStaticId())
            entry->Name(card->Name());
    }
}

QString DbUiCacheServiceImpl::CachedOrMadeUp(QString name, const QString& key, const QString& uid,
                                             const QString& city, const QString& province, const QString& country)
{
    // An empty name is filled from the cache, while a given one overwrites the cached name. A
    // given name without an entry is returned but not cached.
    if (UIVisitorDispname* entry = m_byVid.value(key, nullptr)) {
        if (name.isEmpty())
            name = entry->Name();
        else
            entry->Name(name);
    }
    // Also reached when the cached name is itself empty. The made-up name is cached so that the
    // next call returns the same one.
    if (name.isEmpty()) {
        name = UtilsHelper::GetShortNameById(RecordText::LocationWord(city, province, country), key);
        Cache(key, uid, QString(), name);
    }
    return name;
}

QString DbUiCacheServiceImpl::GetDisplayName(const UIVisitorInfo* visitor)
{
    if (!visitor)
        return QString();
    return CachedOrMadeUp(visitor->VisitorName(), visitor->Vid(), visitor->StaticId(),
                          visitor->Visitor_location_city(), visitor->Visitor_location_province(),
                          visitor->Visitor_location_country());
}

QString DbUiCacheServiceImpl::GetDisplayName(const UIChatUserInfo* user)
{
    if (!user)
        return QString();
    const UICardInfo* card = user->CardInfo();
    const CommInfo* others = user->OtherInfos();
    auto other = [others](const char* key) {
        return others ? others->GetValueByKey(QLatin1String(key)) : QString();
    };
    const QString cardName = card ? card->Name() : QString();
    // A participant seen for the first time is cached even under its card
    // name, so that a lookup by its id finds that name too.
    if (!cardName.isEmpty() && !m_byVid.contains(user->UserId())) {
        Cache(user->UserId(), user->StaticId(), QString(), cardName);
        return cardName;
    }
    return CachedOrMadeUp(cardName, user->UserId(), user->StaticId(), other("visitor_location_city"),
                          other("visitor_location_province"), other("visitor_location_country"));
}

QString DbUiCacheServiceImpl::GetDisplayName(const UIWaitVisitorInfo* waiting)
{
    if (!waiting)
        return QString();
    // This record passes no name of its own. The view id is stored as the entry's uid, so the scan
    // in GetDisplayNameById finds the name by either id.
    return CachedOrMadeUp(QString(), waiting->UserId(), waiting->ViewVid(), waiting->Visitor_location_city(),
                          waiting->Visitor_location_province(), waiting->Visitor_location_country());
}

QString DbUiCacheServiceImpl::GetDisplayName(const UIChatInfo* chat)
{
    if (!chat)
        return QString();
    // A chat without a visitor record is shown by its chat id.
    if (const UIChatUserInfo* visitor = chat->GetVisitorInfo())
        return GetDisplayName(visitor);
    return chat->ChatId();
}

QString DbUiCacheServiceImpl::GetDisplayName(const QString& id)
{
    if (const UIVisitorDispname* entry = m_byVid.value(id, nullptr))
        return entry->Name();
    return GetDisplayNameById(id);
}

QString DbUiCacheServiceImpl::GetDisplayNameById(const QString& id)
{
    if (id.isEmpty())
        return QString();

    // If the agent's record is not there yet, the search goes on with the other stores.
    if (id == m_lookups->CurrentUserId()) {
        if (const UIUserInfo* agent = m_lookups->LoggedInAgent())
            return agent->RealName();
    }

    // Colleague names are not cached here, so a changed name shows on the next call.
    if (const UIContactInfo* colleague = m_lookups->Colleague(id))
        return colleague->DisplayInnerName();

    // The map knows entries by visitor id alone; this scan also matches chat id and uid, oldest
    // entry first.
    for (const UIVisitorDispname* entry : qAsConst(m_inOrder)) {
        if (entry->Vid() == id || entry->ChatId() == id || entry->Uid() == id)
            return entry->Name();
    }

    if (const UIVisitorInfo* visitor = m_lookups->Visitor(id)) {
        // A name on the card goes before the visitor record's own name and is cached under the
        // visitor's id.
        const UICardInfo* card = m_lookups->VisitorCard(id);
        if (card && !card->Name().isEmpty()) {
            Cache(visitor->Vid(), visitor->StaticId(), QString(), card->Name());
            return card->Name();
        }
        return GetDisplayName(visitor);
    }

    // Reached when there is no visitor record. A card without a name falls through to the chat and
    // the waiting queue.
    if (const UICardInfo* card = m_lookups->VisitorCard(id)) {
        if (!card->Name().isEmpty()) {
            Cache(card->UserId(), card->VisitorStaticId(), card->ChatId(), card->Name());
            return card->Name();
        }
    }

    if (const UIChatInfo* chat = m_lookups->Chat(id))
        return GetDisplayName(chat);

    if (const UIWaitVisitorInfo* waiting = m_lookups->WaitingVisitor(id))
        return GetDisplayName(waiting);

    // Nothing knows the id, so a name is made from it alone. It is not cached, so a later call can
    // still find a real one.
    return UtilsHelper::GetShortNameById(QString(), id);
}
