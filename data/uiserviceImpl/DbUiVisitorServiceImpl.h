#pragma once

#include "DataEnums.h"
#include "DbUiStoreBase.h"
#include "DenseStringHash.h"
#include "Md5Key.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class QThread;
class DbUiVisitorSignal;
class DbUiVisitorSignalImpl;
class UICardInfo;
class UIVisitorInfo;

// The visitors who are on the company's sites now, their cards, their
// monitoring status and the temporary and deleted visitor ids. The server
// sends the full visitor list in batches; a change key per visitor keeps the
// announcements down to the visitors that really appeared, changed or left.
class TVDATA_EXPORT DbUiVisitorServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiVisitorServiceImpl(DbUiService* owner);
    ~DbUiVisitorServiceImpl();

    UIVisitorInfo* CreateInfo(UIVisitorInfo* source);
    void FreeObj(UIVisitorInfo* visitor);
    UICardInfo* CreateCardInfo(UICardInfo* source);
    void FreeCardObj(UICardInfo* card);

    void Clear();

    // A batch: ClearNew, AddVisitorInfo per visitor, AddVisitorInfoEnd.
    void ClearNew();
    void AddVisitorInfo(const UIVisitorInfo& info);
    void AddVisitorInfoEnd();

    void RemoveVisitorInfoByVid(const QString& vid);
    void UpdateVisitorInfo(const UIVisitorInfo& info);
    void MergerVisitorInfoList(const QList<UIVisitorInfo>& list);
    // The same for records the caller keeps; nulls are skipped. Unoptimised
    // GCC builds cannot fill a QList of the records themselves.
    void MergerVisitorInfoList(const QList<UIVisitorInfo*>& list);

    QString GetVisitorType(const QString& vid) const;
    void SetVisitorType(const QString& vid, const QString& type);
    void SetVMStatus(const QString& vid, EVISITORSTATUS status);
    EVISITORSTATUS GetVMStatus(const QString& vid) const;

    // The store's own records, valid until the store's next writer call.
    QMap<QString, UIVisitorInfo*> GetCurrentVisitorInfo() const;
    void ClearCurrentVisitorData();
    // With the card stored for the visitor attached.
    UIVisitorInfo* GetVisitorInfoById(const QString& vid);
    QList<UIVisitorInfo*> GetVisitorInfoByUserId(const QString& staticId);

    UICardInfo* GetVisitorCardByUserId(const QString& staticId) const;
    // The store takes the card; the one stored before for the same visitor goes.
    void AddVisitorCard(UICardInfo* card);
    void UpdateVisitorCard(UICardInfo* card);

    int GetVisitorInfoCount() const;
    void RemoveLeaveVisitorByID(const QString& vid);
    void AddTempIdList(const QStringList& ids);
    void AddDeleteIdList(const QStringList& ids);
    QStringList TempIdList() const { return m_tempIds; }
    QStringList DeleteIdList() const { return m_deleteIds; }

    // The change key: what the visitor lists show of a visitor.
    static QString Md5(const UIVisitorInfo* visitor);

    DbUiVisitorSignal* Signal() const;

    // How the store's writers announce a visitor: receivers get a copy of
    // it as it is now, once the facade's lock is released. Null announces
    // nothing.
    void AnnounceAddVisitor(const UIVisitorInfo* visitor);
    void AnnounceUpdateVisitor(const UIVisitorInfo* visitor);
    void AnnounceDelVisitor(const QString& vid);

private:
    // Stores the visitor under its Vid with its change key; returns the
    // stored record: previous (the previous batch's own, see TakePrevious),
    // refilled when it differs, else a copy. previousKey: the key of the batch
    // before (null: none).
    UIVisitorInfo* Store(const UIVisitorInfo& info, UIVisitorInfo* previous, const Md5Key& key,
                         Md5Key* previousKey = nullptr);
    static QString Md5Text(const UIVisitorInfo* visitor);
    // The previous batch's record of the visitor, which the caller stores
    // again; null when there is none.
    UIVisitorInfo* TakePrevious(const QString& vid);
    // Makes the previous batch's record equal to info (refilled only when it
    // differs).
    void Reuse(UIVisitorInfo* previous, const UIVisitorInfo& info);
    // Takes the visitor out of the map and releases it; false when unknown.
    bool Drop(const QString& vid);
    // Frees a visitor and the card the store attached to it; at once or
    // once the event loop comes by.
    void Release(UIVisitorInfo* visitor, bool now);
    void ReleaseAll(const DenseStringHash<UIVisitorInfo*>& visitors, bool now);
    // The previous batch's visitors not stored again become candidates for
    // leaving when the batch ends.
    void KeepPreviousVids();
    // Frees the previous batch's records that no batch kept.
    void ReleasePrevious();
    void AttachCard(UIVisitorInfo* visitor, bool replaceOwnCard);
    // The stored visitors of one static id, in no order.
    QList<UIVisitorInfo*> VisitorsOfUser(const QString& staticId) const;
    void Index(UIVisitorInfo* visitor);
    void Unindex(UIVisitorInfo* visitor);
    void DetachCards(const QString& staticId);
    bool HasAttachedCard(const UIVisitorInfo* visitor) const;
    // Counts the visitor out of GetVisitorInfoCount while its id is set aside.
    void Hide(const QString& vid);

    QThread* m_home = nullptr; // where the records live
    DbUiVisitorSignalImpl* m_signal = nullptr;
    QStringList m_deleteIds;
    QStringList m_tempIds;
    // The temporary and deleted ids together, and how many of them are in
    // m_visitors: the visitor count is kept as visitors come and go.
    QSet<QString> m_hiddenIds;
    int m_hiddenPresent = 0;
    // The visitors present when the current batch started; those the batch
    // no longer holds are announced as gone when it ends.
    QSet<QString> m_previousVids;
    // The previous batch's records, reused when unchanged; null once stored
    // again.
    DenseStringHash<UIVisitorInfo*> m_previousVisitors;
    DenseStringHash<EVISITORSTATUS> m_status;
    DenseStringHash<UIVisitorInfo*> m_visitors; // the lists get them in Vid order
    // m_visitors by static id: a card and the visitor lookups by user reach
    // their visitors without a walk over all. Kept in step with m_visitors;
    // a stored record's static id does not change while it is stored.
    QMultiHash<QString, UIVisitorInfo*> m_byStaticId;
    QMap<QString, UICardInfo*> m_cards;
    // The card copies the store gave its visitors (the records do not own them).
    QHash<UIVisitorInfo*, UICardInfo*> m_attachedCards;
    // The change keys by Vid: of the current batch, and of the batch before
    // the last ClearNew (a null key: none). One map, so a batch start moves
    // the keys along instead of rebuilding a map.
    struct ChangeKeys
    {
        Md5Key current;
        Md5Key previous;
    };
    DenseStringHash<ChangeKeys> m_keys;
};
