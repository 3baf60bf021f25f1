/*
 * Offers the waiting queue to callers that know neither the store nor its entry type. Entries go
 * in as UIWaitVisitorInfo pointers, and the queries answer through a type key, a factory and void
 * pointers.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiWaitVisitorServiceImpl;
class UIWaitVisitorInfo;

// The visitors waiting in the company's queue, keyed by user id.
class TVDATA_EXPORT DbUiWaitVisitorService : public DbUiFacade<DbUiWaitVisitorServiceImpl>
{
public:
    // The owner is not passed on: the base class receives null instead.
    explicit DbUiWaitVisitorService(DbUiService* owner);
    ~DbUiWaitVisitorService();

    UIWaitVisitorInfo* CreateInfo(UIWaitVisitorInfo* source);
    void FreeObj(UIWaitVisitorInfo* entry);

    void Clear();
    // The store takes the entry.
    void AddQueueVisitor(UIWaitVisitorInfo* entry);
    void RemoveQueueVisitorByVid(const QString& userId);
    void ClearQueueList();
    // Keyed by user id.
    int GetWaitQueueList(const QString& typeKey, ConstructionData* factory, void* container);
    void* GetWaitQueueInfoById(const QString& userId, const QString& typeKey, ConstructionData* factory);
    // Takes no id, because the store chooses the entry.
    void* GetWaitQueueInfoByRandom(const QString& typeKey, ConstructionData* factory);
    // Can yield several entries, so results go through the container, unlike GetWaitQueueInfoById,
    // which returns one pointer.
    int GetWaitQueueInfoByUserId(const QString& userId, const QString& typeKey, ConstructionData* factory,
                                 void* container);
    int GetQueueVisitorCount();
};
