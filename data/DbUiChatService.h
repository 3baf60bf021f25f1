#pragma once

#include "DbUiChatSignal.h"
#include "DbUiFacade.h"

#include <QList>
#include <QString>
#include <QStringList>

class ConstructionData;
class DbUiChatServiceImpl;
class UICardInfo;
class UIChatInfo;

// The open chats of every agent, per agent id, filled in batches by the
// protocol library; changes are announced through Signal().
class TVDATA_EXPORT DbUiChatService : public DbUiFacade<DbUiChatServiceImpl>
{
public:
    // Told each agent's chats in turn; the same type as the store's.
    using EnumCallback = void (*)(void* context, const QString& customerId, const QList<UIChatInfo*>& chats);

    explicit DbUiChatService(DbUiService* owner);
    ~DbUiChatService();

    UIChatInfo* CreateInfo(UIChatInfo* source);
    void FreeObj(UIChatInfo* chat);

    void UpdateList(UIChatInfo* chat);
    void AddNewInfo(UIChatInfo* chat);
    // A chat unchanged since the caller handed it over last: filed without
    // a copy where the store still has its record.
    void AddUnchangedInfo(const UIChatInfo* source);
    void AddNewInfoEnd();
    void ClearNewInfo();
    int GetCustomerNewChatListByCustomerId(QString customerId, const QString& typeKey, ConstructionData* factory,
                                           void* container);
    void Enum(EnumCallback callback, void* context);
    void EnumUpdate(EnumCallback callback, void* context);
    int GetChatListData(QString typeKey, ConstructionData* factory, void* container);
    QStringList GetChatCustomerIdList();
    void UpdateCardInfo(UICardInfo* card);
    DbUiChatSignal* Signal();
};
