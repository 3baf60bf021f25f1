#pragma once

#include "DbUiFacade.h"
#include "DbUiChatServiceImpl.h"
#include "DbUiChatSignal.h"

class ConstructionData;

// The open chats of every agent, per agent id, filled in batches by the
// protocol library; changes are announced through Signal().
class TVDATA_EXPORT DbUiChatService : public DbUiFacade<DbUiChatServiceImpl>
{
public:
    explicit DbUiChatService(DbUiService* owner);

    UIChatInfo* CreateInfo(UIChatInfo* source);
    void FreeObj(UIChatInfo* chat);

    void UpdateList(UIChatInfo* chat);
    void AddNewInfo(UIChatInfo* chat);
    void AddNewInfoEnd();
    void ClearNewInfo();
    int GetCustomerNewChatListByCustomerId(QString customerId, const QString& typeKey, ConstructionData* factory,
                                           void* container);
    void Enum(DbUiChatServiceImpl::EnumCallback callback, void* context);
    void EnumUpdate(DbUiChatServiceImpl::EnumCallback callback, void* context);
    int GetChatListData(QString typeKey, ConstructionData* factory, void* container);
    QStringList GetChatCustomerIdList();
    void UpdateCardInfo(UICardInfo* card);
    DbUiChatSignal* Signal();
};
