/*
 * Keeps the chats of all agents batch by batch and works out what changed between two batches.
 * ClearNewInfo starts a batch: it moves the current fingerprints to the previous side and retires
 * the old records for reuse. AddNewInfo and AddUnchangedInfo only collect, keeping one chat per
 * visitor; AddNewInfoEnd files what was collected, announcing additions and changes, then the
 * deletions. UpdateList does not wait for the end and files its chat at once. A collected chat
 * belongs to its slot until it is filed, then to m_batchRecords; the per-agent lists and the
 * indexes only refer to records.
 */
#include "DbUiChatServiceImpl.h"

#include "DbUiChatSignalImpl.h"
#include "RecordOwnership.h"
#include "RecordText.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UtilsHelper.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <utility>

DbUiChatServiceImpl::DbUiChatServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_signal(new DbUiChatSignalImpl)
{
}

DbUiChatServiceImpl::~DbUiChatServiceImpl()
{
    // A filed chat is in m_batchRecords and Unfiled leaves it out, so no chat is deleted twice.
    for (UIChatInfo* chat : Unfiled())
        delete chat;
    RecordOwnership::DeleteAll(m_batchRecords);
    delete m_signal;
}

UIChatInfo* DbUiChatServiceImpl::CreateInfo(UIChatInfo* source)
{
    return m_spares.Copy(source);
}

void DbUiChatServiceImpl::FreeObj(UIChatInfo* chat)
{
    delete chat;
}

QString DbUiChatServiceImpl::Md5Text(const UIChatInfo* chat)
{
    // One pass, so a value that holds "%N" cannot shift the others.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9")
        .arg(chat->ChatId(), chat->ChatUrl(), chat->Visitor_location_province(), chat->CustomerID(),
             QStringLiteral("1"), chat->Visitor_ip(), chat->Visitor_location_city(), chat->Chat_type(),
             chat->Visitor_location_country());
}

QString DbUiChatServiceImpl::Md5CountText(const UIChatInfo* chat)
{
    return QStringLiteral("%1,%2").arg(chat->UserMsgCount(), chat->VisitorMsgCount());
}

DbUiChatServiceImpl::ChatPrints DbUiChatServiceImpl::PrintsOf(const UIChatInfo* chat)
{
    // Taken as the copy comes in: at the batch's end it would be read from
    // memory again, a hundred thousand records later.
    return ChatPrints{Md5Key::Of(Md5Text(chat)), Md5Key::Of(Md5CountText(chat)), ViewIdOf(chat)};
}

QString DbUiChatServiceImpl::ViewIdOf(const UIChatInfo* chat)
{
    const UIChatUserInfo* visitor = chat->GetVisitorInfo();
    return visitor ? visitor->UserId() : QString();
}

QString DbUiChatServiceImpl::Md5(const UIChatInfo* chat)
{
    return UtilsHelper::GetMd5String(Md5Text(chat));
}

QString DbUiChatServiceImpl::Md5Count(const UIChatInfo* chat)
{
    return UtilsHelper::GetMd5String(Md5CountText(chat));
}

void DbUiChatServiceImpl::ClearNewInfo()
{
    int missing = 0;
    // This must run before the records are retired below, since it reads the parent of the record
    // last filed. Returning true drops the entry: a null fingerprint means the id was not filed in
    // the batch that ends, so only ids of that batch are carried over.
    m_fingerprints.Walk([&missing](const QString&, Fingerprints& prints) {
        if (prints.chat.IsNull())
            return true;
        prints.previousChat = std::exchange(prints.chat, Md5Key());
        prints.previousCounts = std::exchange(prints.counts, Md5Key());
        // Noted as the chat came in: the records are not read again here.
        const UIChatInfo* filed = std::exchange(prints.lastFiled, nullptr);
        prints.previouslyFiled = filed != nullptr;
        missing += prints.previouslyFiled ? 1 : 0;
        // A record replaced since it was printed, or freed below with its
        // parent, is never filed again.
        prints.previousRecord = filed && !prints.replaced && !filed->parent() ? filed : nullptr;
        prints.replaced = false;
        // Swapped: the id left behind is most often the one the next
        // batch files again.
        std::swap(prints.previousViewId, prints.viewId);
        return false;
    });
    m_missingFiled = missing;

    // Sized as the last batch, so a batch of the same size grows nothing.
    const int expected = m_batchRecords.size();
    // The records are refilled by the next hand-over rather than freed.
    std::vector<UIChatInfo*> retired = Unfiled();
    // The two lists share no record, since Unfiled skips filed slots; a record present twice could
    // be refilled for two chats.
    retired.insert(retired.end(), m_batchRecords.cbegin(), m_batchRecords.cend());
    const auto parented =
        std::partition(retired.begin(), retired.end(), [](const UIChatInfo* chat) { return !chat->parent(); });
    // A parent could free those under the spares.
    std::for_each(parented, retired.end(), [](UIChatInfo* chat) { delete chat; });
    retired.erase(parented, retired.end());
    const int limit = int(retired.size());
    m_spares.Keep(retired, limit);
    m_batchIndex.clear();
    m_batchIndexed = false;
    ForgetOldVisitors(expected);
    m_collected.clear();
    m_collected.reserve(expected);
    m_collectedById.clear();
    m_collectedIndexed = false;

    m_customerIds.clear();
    m_customerIdSet.clear();
    // The agent entries point into m_perAgent, so both are emptied together.
    m_perAgent.clear();
    m_agents.Clear();
    m_batchRecords.clear();
    m_batchRecords.reserve(expected);
}

void DbUiChatServiceImpl::ForgetOldVisitors(int expected)
{
    // The index outlives the batch, so a batch reuses its entries instead of
    // rebuilding it; visitors missing from the last batch are dropped once
    // they outnumber it.
    ++m_batchNumber;
    // With 1000 chats in the last batch the index is walked only above 2000 entries; for small
    // batches the bound stays at 128.
    if (m_visitorIndex.Size() <= 2 * qMax(expected, 64))
        return;
    const quint64 current = m_batchNumber;
    // The number was already raised: going from 7 to 8, entries of batch 7 stay (8 < 8 is false)
    // and those of batch 6 go (7 < 8).
    m_visitorIndex.Walk(
        [current](const QString&, const VisitorChat& indexed) { return indexed.batch + 1 < current; });
}

void DbUiChatServiceImpl::AddNewInfo(UIChatInfo* chat)
{
    if (chat && !Collect(chat))
        delete chat;
}

void DbUiChatServiceImpl::AddUnchangedInfo(const UIChatInfo* source)
{
    if (!source)
        return;
    Fingerprints* prints = m_fingerprints.Find(source->ChatId());
    UIChatInfo* kept = prints ? m_spares.Take(prints->previousRecord) : nullptr;
    if (!kept) {
        AddNewInfo(m_spares.Copy(source));
        return;
    }
    // Cleared so that the record is taken back only once; a second call for the same id in this
    // batch files a copy.
    prints->previousRecord = nullptr;
    // As a fresh copy would be; the store flags only what it announces.
    kept->Flash(source->Flash());
    // The record is filed as it was, so its fingerprints from the previous batch are passed on
    // instead of being computed again.
    if (!Collect(kept, ChatPrints{prints->previousChat, prints->previousCounts, prints->previousViewId}))
        delete kept;
}

std::vector<UIChatInfo*> DbUiChatServiceImpl::Unfiled() const
{
    std::vector<UIChatInfo*> unfiled;
    for (const Collected& slot : m_collected) {
        if (slot.chat && !slot.filed)
            unfiled.push_back(slot.chat);
    }
    return unfiled;
}

int DbUiChatServiceImpl::CollectedSlot(const QString& chatId, const UIChatInfo* record) const
{
    // Slots of one id come newest first; the oldest one answers.
    int slot = -1;
    for (auto it = m_collectedById.constFind(chatId); it != m_collectedById.constEnd() && it.key() == chatId; ++it) {
        if (!record || m_collected.at(it.value()).chat == record)
            slot = it.value();
    }
    return slot;
}

bool DbUiChatServiceImpl::Collect(UIChatInfo* chat)
{
    return Collect(chat, PrintsOf(chat));
}

// On true the chat belongs to its new slot; on false nothing was stored and the caller still owns
// it.
bool DbUiChatServiceImpl::Collect(UIChatInfo* chat, const ChatPrints& prints)
{
    const UIChatUserInfo* visitor = chat->GetVisitorInfo();
    if (visitor) {
        VisitorChat& indexed = m_visitorIndex[visitor->UserId()];
        int slot = -1;
        // Batch numbers start at 1 and a fresh entry holds 0, so a visitor seen for the first time
        // never matches.
        if (indexed.batch == m_batchNumber) {
            IndexCollected();
            slot = CollectedSlot(indexed.chatId);
        }
        if (slot >= 0) {
            // Copied, since the slot is emptied below while the record is still needed. On equal
            // create times the later arrival wins.
            const Collected earlier = m_collected.at(slot);
            // One chat per visitor: the newest one stays.
            if (earlier.chat->CreateTime() > chat->CreateTime())
                return false;
            Collected& lost = m_collected[slot];
            lost.chat = nullptr;
            lost.filed = false;
            m_collectedById.remove(indexed.chatId, slot);
            // A filed loser stays among the batch records, which own it; only one that was never
            // filed is freed.
            if (!earlier.filed)
                delete earlier.chat;
        }
        RecordText::Refill(indexed.chatId, chat->ChatId());
        indexed.batch = m_batchNumber;
    }
    // Once built, the slot index must follow each append; the size before the append is the new
    // chat's slot.
    if (m_collectedIndexed)
        m_collectedById.insert(chat->ChatId(), m_collected.size());
    m_collected.append(CollectedOf(chat, prints));
    return true;
}

DbUiChatServiceImpl::Collected DbUiChatServiceImpl::CollectedOf(UIChatInfo* chat)
{
    return CollectedOf(chat, PrintsOf(chat));
}

DbUiChatServiceImpl::Collected DbUiChatServiceImpl::CollectedOf(UIChatInfo* chat, const ChatPrints& prints)
{
    Collected collected;
    collected.chat = chat;
    collected.prints = prints;
    // Entries are removed only as a batch starts: the place holds until the chat is filed.
    collected.printsAt = m_fingerprints.IndexOf(chat->ChatId());
    const QString customerId = chat->CustomerID();
    collected.agentAt = m_agents.IndexOf(customerId);
    RecordText::Refill(m_agents.At(collected.agentAt).id, customerId);
    return collected;
}

void DbUiChatServiceImpl::AddNewInfo_b(const Collected& collected)
{
    UIChatInfo* chat = collected.chat;
    if (!chat)
        return;
    m_batchRecords.append(chat);

    const ChatPrints& chatPrints = collected.prints;
    const Md5Key& fingerprint = chatPrints.chat;
    const Md5Key& countFingerprint = chatPrints.counts;
    Fingerprints& prints = m_fingerprints.At(collected.printsAt);
    // Must come before the new fingerprint is stored: null means the id is filed for the first
    // time in this batch, so a second record of the same id is not subtracted again. With 3 chats
    // before and 2 of them filed, 1 deletion is left.
    if (prints.previouslyFiled && prints.chat.IsNull())
        --m_missingFiled;
    prints.chat = fingerprint;
    prints.counts = countFingerprint;
    prints.lastFiled = chat;
    prints.replaced = false;
    RecordText::Refill(prints.viewId, chatPrints.viewId);

    if (prints.previousChat.IsNull()) {
        chat->Flash(true);
        AnnounceCopy(m_signal, &DbUiChatSignalImpl::EmitAddChat, chat);
    } else {
        const bool sameChat = prints.previousChat == fingerprint;
        const bool sameCounts = prints.previousCounts == countFingerprint;
        if (!sameChat || !sameCounts) {
            // Counters that changed alone turn the flag off, counters that changed together with
            // the chat turn it on, and a change of the chat alone leaves it as it came in.
            if (!sameCounts)
                chat->Flash(!sameChat);
            AnnounceCopy(m_signal, &DbUiChatSignalImpl::EmitUpdateChat, chat);
        }
    }

    // The index is kept up only once it exists, and the first record of an id keeps its place in
    // it.
    if (m_batchIndexed) {
        const QString chatId = chat->ChatId();
        if (!m_batchIndex.contains(chatId))
            m_batchIndex.insert(chatId, m_batchRecords.size() - 1);
    }
    AgentChats(collected.agentAt).append(chat);
}

// Remembers the list in the agent entry, so m_perAgent is searched only for the agent's first chat
// in the batch. Chats with an empty agent id are grouped too, but that id is not listed.
QList<UIChatInfo*>& DbUiChatServiceImpl::AgentChats(int agentAt)
{
    Agent& agent = m_agents.At(agentAt);
    if (!agent.listed) {
        agent.listed = true;
        if (!agent.id.isEmpty() && !m_customerIdSet.contains(agent.id)) {
            m_customerIdSet.insert(agent.id);
            m_customerIds.append(agent.id);
        }
    }
    if (!agent.chats)
        agent.chats = &m_perAgent[agent.id];
    return *agent.chats;
}

void DbUiChatServiceImpl::AddNewInfoEnd()
{
    for (Collected& slot : m_collected) {
        // Skips the slots of chats that lost, and those UpdateList filed.
        if (!slot.chat || slot.filed)
            continue;
        slot.filed = true;
        AddNewInfo_b(slot);
    }

    // A batch that files again every chat of the one before deletes
    // nothing: the fingerprints are not walked again for it.
    if (m_missingFiled == 0)
        return;
    m_missingFiled = 0;
    DbUiChatSignalImpl* signal = m_signal;
    m_fingerprints.Walk([this, signal](const QString& chatId, Fingerprints& prints) {
        const bool deleted = prints.previouslyFiled && prints.chat.IsNull();
        // Reset so that a chat filed after the end does not lower m_missingFiled below zero.
        prints.previouslyFiled = false;
        if (deleted) {
            const QString viewId = std::exchange(prints.previousViewId, QString());
            DbUiStoreBase::Announce([signal, chatId, viewId] { signal->EmitDelChat(chatId, viewId); });
        }
        return false;
    });
}

// Files the chat at once, within a batch or after its end. An id that is already filed only has
// its record exchanged, without an announcement.
void DbUiChatServiceImpl::UpdateList(UIChatInfo* chat)
{
    if (!chat)
        return;
    const QString chatId = chat->ChatId();
    IndexBatch();
    const auto filed = m_batchIndex.constFind(chatId);
    if (filed != m_batchIndex.constEnd()) {
        ReplaceBatchRecord(filed.value(), m_spares.Copy(chat));
        return;
    }
    UIChatInfo* copy = m_spares.Copy(chat);
    // Announced even when a newer chat of its visitor wins.
    if (Collect(copy)) {
        // Marked so that AddNewInfoEnd skips the slot; otherwise the chat would be filed and
        // announced twice.
        m_collected.last().filed = true;
        AddNewInfo_b(m_collected.last());
    } else {
        AddNewInfo_b(CollectedOf(copy));
    }
}

void DbUiChatServiceImpl::ReplaceBatchRecord(int index, UIChatInfo* replacement)
{
    UIChatInfo* old = m_batchRecords.at(index);
    m_batchRecords[index] = replacement;
    // The fingerprints stay those of the old record: the next batch is compared with what was last
    // filed, so a change brought in here still counts as a difference then.
    Fingerprints* prints = m_fingerprints.Find(old->ChatId());
    if (prints && prints->lastFiled == old) {
        prints->lastFiled = replacement;
        prints->replaced = true;
        prints->viewId = ViewIdOf(replacement);
    }
    const auto agent = m_perAgent.find(old->CustomerID());
    const int agentAt = agent != m_perAgent.end() ? agent->indexOf(old) : -1;
    if (agentAt >= 0) {
        (*agent)[agentAt] = replacement;
    } else {
        // The old record is not under the agent id it carries now: all lists are searched, so that
        // none keeps a pointer to a record about to be released.
        for (auto& list : m_perAgent) {
            const int at = list.indexOf(old);
            if (at >= 0)
                list[at] = replacement;
        }
    }
    IndexCollected();
    // The slot must follow too, as Collect reads the create time of the record it holds.
    const int collectedAt = CollectedSlot(old->ChatId(), old);
    if (collectedAt >= 0)
        m_collected[collectedAt].chat = replacement;
    // Views may still show the old record for a moment.
    ReleaseLater(old);
}

void DbUiChatServiceImpl::IndexBatch()
{
    if (m_batchIndexed)
        return;
    m_batchIndexed = true;
    // Positions hold for the whole batch: records are appended or exchanged in place, and removed
    // only when the next batch starts.
    for (int i = 0; i < m_batchRecords.size(); ++i) {
        const QString chatId = m_batchRecords.at(i)->ChatId();
        if (!m_batchIndex.contains(chatId))
            m_batchIndex.insert(chatId, i);
    }
}

void DbUiChatServiceImpl::IndexCollected()
{
    if (m_collectedIndexed)
        return;
    m_collectedIndexed = true;
    for (int slot = 0; slot < m_collected.size(); ++slot) {
        if (const UIChatInfo* chat = m_collected.at(slot).chat)
            m_collectedById.insert(chat->ChatId(), slot);
    }
}

void DbUiChatServiceImpl::ReleaseLater(UIChatInfo* chat)
{
    BaseLazyFree* queue = &m_lazyFree;
    // The queue is used only in its own thread; from another one the call is posted to that
    // thread's event loop.
    if (QThread::currentThread() == queue->thread())
        queue->LazyFree(chat);
    else
        QMetaObject::invokeMethod(queue, [queue, chat] { queue->LazyFree(chat); }, Qt::QueuedConnection);
}

void DbUiChatServiceImpl::UpdateCardInfo(UICardInfo* card)
{
    if (!card)
        return;
    const QString staticId = card->UserId();
    for (UIChatInfo* chat : qAsConst(m_batchRecords)) {
        for (UIChatUserInfo* user : chat->ChatUserList()) {
            if (user && user->StaticId() == staticId)
                user->CardInfo(card);
        }
    }
}

QList<UIChatInfo*> DbUiChatServiceImpl::GetCustomerNewChatListByCustomerId(const QString& customerId) const
{
    return m_perAgent.value(customerId);
}

QList<UIChatInfo*> DbUiChatServiceImpl::CustomerNewChatList() const
{
    return m_batchRecords;
}

QStringList DbUiChatServiceImpl::CustomerIdList() const
{
    return m_customerIds;
}

void DbUiChatServiceImpl::CustomerIdList(QStringList ids)
{
    m_customerIds = std::move(ids);
    m_customerIdSet = QSet<QString>(m_customerIds.cbegin(), m_customerIds.cend());
    // Looked up again against the new list on their next chat.
    m_agents.Walk([](const QString&, Agent& agent) {
        // An id absent from the new list is thus appended again when its agent's next chat is
        // filed.
        agent.listed = false;
        return false;
    });
}

void DbUiChatServiceImpl::Enum(EnumCallback callback, void* context) const
{
    if (!callback)
        return;
    // The agents come in hash order, not in the order of m_customerIds.
    for (auto it = m_perAgent.cbegin(); it != m_perAgent.cend(); ++it)
        callback(context, it.key(), it.value());
}

void DbUiChatServiceImpl::EnumUpdate(EnumCallback, void*) const
{
}

DbUiChatSignal* DbUiChatServiceImpl::Signal() const
{
    return m_signal;
}
