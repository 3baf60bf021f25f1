/*
 * Fronts the store of open chats. A batch arrives as separate calls, chat by chat through
 * AddNewInfo or AddUnchangedInfo and then AddNewInfoEnd, and each call takes the lock anew, so
 * other threads can get in between. Queries copy their chats out under the lock. CreateInfo,
 * FreeObj and Signal reach the store without it.
 */
#include "DbUiChatService.h"

#include "CopyOut.h"
#include "DbUiChatServiceImpl.h"
#include "UIChatInfo.h"

DbUiChatService::DbUiChatService(DbUiService* owner)
    // This store reaches no other facade: it gets no owner.
    : DbUiFacade<DbUiChatServiceImpl>(nullptr)
{
    // The parameter keeps this constructor in the same form as those of the other facades.
    Q_UNUSED(owner);
}

DbUiChatService::~DbUiChatService() = default;

UIChatInfo* DbUiChatService::CreateInfo(UIChatInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiChatService::FreeObj(UIChatInfo* chat)
{
    m_store->FreeObj(chat);
}

void DbUiChatService::UpdateList(UIChatInfo* chat)
{
    Locked([&](Store* s) { s->UpdateList(chat); });
}

void DbUiChatService::AddNewInfo(UIChatInfo* chat)
{
    Locked([&](Store* s) { s->AddNewInfo(chat); });
}

void DbUiChatService::AddUnchangedInfo(const UIChatInfo* source)
{
    Locked([&](Store* s) { s->AddUnchangedInfo(source); });
}

void DbUiChatService::AddNewInfoEnd()
{
    Locked([](Store* s) { s->AddNewInfoEnd(); });
}

void DbUiChatService::ClearNewInfo()
{
    Locked([](Store* s) { s->ClearNewInfo(); });
}

int DbUiChatService::GetCustomerNewChatListByCustomerId(QString customerId, const QString& typeKey,
                                                        ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) {
        return CopyOut::List(s->GetCustomerNewChatListByCustomerId(customerId), typeKey, factory, container);
    });
}

void DbUiChatService::Enum(EnumCallback callback, void* context)
{
    // The callback runs inside Locked, so other locked calls on this facade wait until it has seen
    // the last agent. Keep it short, and copy what is needed afterwards.
    Locked([&](Store* s) { s->Enum(callback, context); });
}

void DbUiChatService::EnumUpdate(EnumCallback callback, void* context)
{
    Locked([&](Store* s) { s->EnumUpdate(callback, context); });
}

int DbUiChatService::GetChatListData(QString typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->CustomerNewChatList(), typeKey, factory, container); });
}

QStringList DbUiChatService::GetChatCustomerIdList()
{
    return Locked([](Store* s) { return s->CustomerIdList(); });
}

void DbUiChatService::UpdateCardInfo(UICardInfo* card)
{
    Locked([&](Store* s) { s->UpdateCardInfo(card); });
}

DbUiChatSignal* DbUiChatService::Signal()
{
    // Taken without the lock. The object is the store's own: callers connect to it and must not
    // delete it.
    return m_store->Signal();
}
