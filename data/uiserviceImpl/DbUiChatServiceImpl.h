#pragma once

#include "BaseLazyFree.h"
#include "DbUiStoreBase.h"
#include "DenseStringHash.h"
#include "Md5Key.h"
#include "SpareChatRecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <vector>

class DbUiChatSignal;
class DbUiChatSignalImpl;
class UICardInfo;
class UIChatInfo;

// The open chats of every agent as the server last reported them, in batches.
// Each batch is compared with the previous one by fingerprints, and the
// differences are announced chat by chat through the signal object.
class TVDATA_EXPORT DbUiChatServiceImpl : public QObject, public DbUiStoreBase
{
    Q_OBJECT
public:
    using EnumCallback = void (*)(void* context, const QString& customerId, const QList<UIChatInfo*>& chats);

    explicit DbUiChatServiceImpl(DbUiService* owner);
    ~DbUiChatServiceImpl() override;

    // Refills a chat the store no longer needs where it has one.
    UIChatInfo* CreateInfo(UIChatInfo* source);
    void FreeObj(UIChatInfo* chat);

    void ClearNewInfo();
    // The store takes the chat.
    void AddNewInfo(UIChatInfo* chat);
    // The chat as the caller handed it over last, in the batch before or
    // since: the store files its own record again instead of a copy, when
    // it still has one; else a copy of source.
    void AddUnchangedInfo(const UIChatInfo* source);
    void AddNewInfoEnd();
    // The store keeps a copy; the caller keeps its chat.
    void UpdateList(UIChatInfo* chat);
    void UpdateCardInfo(UICardInfo* card);

    // The store's own records, valid until the next batch starts.
    QList<UIChatInfo*> GetCustomerNewChatListByCustomerId(const QString& customerId) const;
    QList<UIChatInfo*> CustomerNewChatList() const;
    QStringList CustomerIdList() const;
    void CustomerIdList(QStringList ids);

    void Enum(EnumCallback callback, void* context) const;
    void EnumUpdate(EnumCallback callback, void* context) const;

    DbUiChatSignal* Signal() const;

    // Fingerprints of what the chat lists show, and of the message counters.
    static QString Md5(const UIChatInfo* chat);
    static QString Md5Count(const UIChatInfo* chat);

    // Where replaced records wait until views can no longer hold them.
    BaseLazyFree* LazyFreeQueue() { return &m_lazyFree; }

    // Chats kept to be refilled by CreateInfo.
    int SpareCount() const { return m_spares.Count(); }

private:
    // False when a newer chat of the same visitor is already collected.
    bool Collect(UIChatInfo* chat);
    // What the store notes of a chat as it comes in: the fingerprints of
    // what the lists show and of the message counters, and its visitor's id.
    struct ChatPrints
    {
        Md5Key chat;
        Md5Key counts;
        QString viewId;
    };
    static ChatPrints PrintsOf(const UIChatInfo* chat);
    // A collected chat, whether it is among the batch records, its
    // fingerprints, where they are kept and its agent's id: all taken as it
    // comes in while the copy is fresh in memory, so filing it at the
    // batch's end need not read the record again.
    struct Collected
    {
        UIChatInfo* chat = nullptr;
        bool filed = false;
        ChatPrints prints;
        int printsAt = -1; // in m_fingerprints
        int agentAt = -1;  // in m_agents
    };
    Collected CollectedOf(UIChatInfo* chat);
    // Known prints: those the record was filed with in the batch before.
    bool Collect(UIChatInfo* chat, const ChatPrints& prints);
    Collected CollectedOf(UIChatInfo* chat, const ChatPrints& prints);
    // Files one chat into the finished batch and announces it.
    void AddNewInfo_b(const Collected& collected);
    static QString Md5Text(const UIChatInfo* chat);
    static QString ViewIdOf(const UIChatInfo* chat);
    static QString Md5CountText(const UIChatInfo* chat);
    // The oldest slot in m_collected of a chat id, or of that very record
    // when one is given (-1: none).
    int CollectedSlot(const QString& chatId, const UIChatInfo* record = nullptr) const;
    // Most batches never need the slots by id: they are indexed on first use.
    void IndexCollected();
    void IndexBatch();
    void ReplaceBatchRecord(int index, UIChatInfo* replacement);
    // The chats of a batch that never ended, which nothing else holds.
    std::vector<UIChatInfo*> Unfiled() const;
    void ReleaseLater(UIChatInfo* chat);
    // Starts a new batch of the visitor index.
    void ForgetOldVisitors(int expected);

    QList<UIChatInfo*> m_batchRecords;
    // In arrival order; a chat that lost to a newer one of its visitor
    // leaves a null, so removal needs no search.
    QVector<Collected> m_collected;
    QMultiHash<QString, int> m_collectedById; // chat id to its slots in m_collected
    bool m_collectedIndexed = false;
    QHash<QString, int> m_batchIndex; // chat id to its first record in m_batchRecords
    bool m_batchIndexed = false;
    QHash<QString, QList<UIChatInfo*>> m_perAgent;
    QStringList m_customerIds;
    QSet<QString> m_customerIdSet; // the same ids, for membership tests
    // The agents of the chats collected in this batch, found while each
    // chat's copy is fresh: filing a chat then hashes no agent id again.
    struct Agent
    {
        QString id;
        bool listed = false; // in m_customerIds, or known to be
        QList<UIChatInfo*>* chats = nullptr; // in m_perAgent
    };
    DenseStringHash<Agent> m_agents;
    // Lists the agent's id once and answers its chats.
    QList<UIChatInfo*>& AgentChats(int agentAt);
    DbUiChatSignalImpl* m_signal = nullptr;
    // A chat's fingerprints in the current batch and in the one before (a
    // null fingerprint: none). One map, so a batch start moves them along
    // instead of rebuilding maps.
    struct Fingerprints
    {
        Md5Key chat;
        Md5Key counts;
        Md5Key previousChat;
        Md5Key previousCounts;
        // The batch record filed last under the id, and its visitor's id.
        const UIChatInfo* lastFiled = nullptr;
        QString viewId;
        // What a deletion announces of a chat of the previous batch is all
        // that is kept of it.
        bool previouslyFiled = false;
        QString previousViewId;
        // The record last filed was replaced since (its fingerprints are
        // those of the record before).
        bool replaced = false;
        // The previous batch's record, waiting among the spares to be filed
        // again unchanged (null: none to take back).
        const UIChatInfo* previousRecord = nullptr;
    };
    DenseStringHash<Fingerprints> m_fingerprints;
    // Chats of the previous batch not filed in this one yet: the deletions
    // to announce when the batch ends.
    int m_missingFiled = 0;
    // A visitor's chat in the batch numbered batch; entries of earlier
    // batches count as absent.
    struct VisitorChat
    {
        QString chatId;
        quint64 batch = 0;
    };
    DenseStringHash<VisitorChat> m_visitorIndex;
    quint64 m_batchNumber = 1;
    BaseLazyFree m_lazyFree;
    SpareChatRecords m_spares;
};
