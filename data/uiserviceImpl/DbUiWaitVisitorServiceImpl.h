#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QString>

class QThread;
class UIWaitVisitorInfo;

// The visitors waiting in the company's queue for an agent, keyed by their
// user id. The queue's changes reach the client as protocol signals, so the
// store announces nothing.
class TVDATA_EXPORT DbUiWaitVisitorServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiWaitVisitorServiceImpl(DbUiService* owner);
    ~DbUiWaitVisitorServiceImpl();

    UIWaitVisitorInfo* CreateInfo(UIWaitVisitorInfo* source);
    void FreeObj(UIWaitVisitorInfo* entry);

    // The store takes the entry; a later entry of the same user id wins.
    void AddQueueVisitor(UIWaitVisitorInfo* entry);
    void RemoveQueueVisitorByVid(const QString& userId);
    void Clear();
    void ClearQueueList();

    // The store's own records, valid until the store's next writer call.
    QMap<QString, UIWaitVisitorInfo*> GetWaitQueueList() const { return m_queue; }
    UIWaitVisitorInfo* GetWaitQueueInfoById(const QString& userId) const;
    QList<UIWaitVisitorInfo*> GetWaitQueueInfoByUserId(const QString& userId) const;
    // Every entry with the same chance; null for an empty queue.
    UIWaitVisitorInfo* GetWaitQueueInfoByRandom() const;
    int GetQueueVisitorCount() const { return m_queue.size(); }

private:
    QThread* m_home = nullptr; // where the records live
    QMap<QString, UIWaitVisitorInfo*> m_queue;
};
