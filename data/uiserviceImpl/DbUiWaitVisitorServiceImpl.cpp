/*
 * Keeps at most one waiting entry per user id in a map that owns its entries. AddQueueVisitor
 * takes the entry over: it is stored, or deleted at once when it has no user id. Entries that are
 * replaced, removed or cleared go through deleteLater, so the event loop frees them later, while
 * the destructor frees what is left. Lookups hand out the stored pointers, not copies.
 */
#include "DbUiWaitVisitorServiceImpl.h"

#include "LogHelper.h"
#include "RecordOwnership.h"
#include "StoreRecordHome.h"
#include "UIWaitVisitorInfo.h"

#include <QRandomGenerator>

DbUiWaitVisitorServiceImpl::DbUiWaitVisitorServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
    , m_home(QThread::currentThread())
{
}

DbUiWaitVisitorServiceImpl::~DbUiWaitVisitorServiceImpl()
{
    RecordOwnership::DeleteAll(m_queue);
}

UIWaitVisitorInfo* DbUiWaitVisitorServiceImpl::CreateInfo(UIWaitVisitorInfo* source)
{
    return new UIWaitVisitorInfo(source);
}

void DbUiWaitVisitorServiceImpl::FreeObj(UIWaitVisitorInfo* entry)
{
    delete entry;
}

void DbUiWaitVisitorServiceImpl::AddQueueVisitor(UIWaitVisitorInfo* entry)
{
    if (!entry)
        return;
    const QString userId = entry->UserId();
    if (userId.isEmpty()) {
        // Without an id nobody could accept or remove it.
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("uiserviceImpl\\DbUiWaitVisitorServiceImpl"),
                                                __LINE__, QStringLiteral("排队访客缺少访客ID, 已忽略"));
        delete entry;
        return;
    }
    UIWaitVisitorInfo* replaced = m_queue.value(userId);
    // Adding the stored pointer again must change nothing: going on would schedule the deletion of
    // the very entry the map keeps.
    if (replaced == entry)
        return;
    if (replaced)
        replaced->deleteLater();
    StoreRecordHome::Keep(entry, m_home);
    m_queue.insert(userId, entry);
}

void DbUiWaitVisitorServiceImpl::RemoveQueueVisitorByVid(const QString& userId)
{
    if (UIWaitVisitorInfo* entry = m_queue.take(userId))
        entry->deleteLater();
}

void DbUiWaitVisitorServiceImpl::Clear()
{
    for (UIWaitVisitorInfo* entry : qAsConst(m_queue))
        entry->deleteLater();
    m_queue.clear();
}

void DbUiWaitVisitorServiceImpl::ClearQueueList()
{
    Clear();
}

UIWaitVisitorInfo* DbUiWaitVisitorServiceImpl::GetWaitQueueInfoById(const QString& userId) const
{
    return m_queue.value(userId);
}

QList<UIWaitVisitorInfo*> DbUiWaitVisitorServiceImpl::GetWaitQueueInfoByUserId(const QString& userId) const
{
    QList<UIWaitVisitorInfo*> found;
    if (UIWaitVisitorInfo* entry = m_queue.value(userId))
        found.append(entry);
    return found;
}

UIWaitVisitorInfo* DbUiWaitVisitorServiceImpl::GetWaitQueueInfoByRandom() const
{
    if (m_queue.isEmpty())
        return nullptr;
    // The upper bound is excluded: with 3 entries pick is 0, 1 or 2, so the iterator stays before
    // cend(). The empty queue has to be answered earlier, as it has no entry to reach.
    const int pick = int(QRandomGenerator::global()->bounded(quint32(m_queue.size())));
    return (m_queue.cbegin() + pick).value();
}
