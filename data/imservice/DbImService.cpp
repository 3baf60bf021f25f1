/*
 * Creates the registry and its services lazily. Each accessor passes its own member field to the
 * Service template, which fills the field on the first call and returns the same pointer
 * afterwards.
 */
#include "DbImService.h"

#include "ImChatGroupService.h"
#include "ImColleagueService.h"
#include "ImContactService.h"
#include "ImConversationService.h"
#include "ImHistoryService.h"
#include "ImVisitormonitorService.h"

DbImService* DbImService::m_instance = nullptr;

DbImService* DbImService::GetInstance()
{
    if (!m_instance)
        m_instance = new DbImService;
    return m_instance;
}

void DbImService::Release()
{
    delete m_instance;
    // Without this reset GetInstance would return the deleted registry; with it, the next call
    // builds a new one whose fields start out null.
    m_instance = nullptr;
}

template <class T>
T* DbImService::Service(T*& field)
{
    if (!field)
        field = new T(this);
    return field;
}

ImChatGroupService* DbImService::ChatGroupService()
{
    return Service(m_chatGroupService);
}

ImColleagueService* DbImService::ColleagueService()
{
    return Service(m_colleagueService);
}

ImContactService* DbImService::ContactService()
{
    return Service(m_contactService);
}

ImConversationService* DbImService::ConversationService()
{
    return Service(m_conversationService);
}

ImHistoryService* DbImService::HistoryService()
{
    return Service(m_historyService);
}

ImVisitormonitorService* DbImService::VisitormonitorService()
{
    return Service(m_visitormonitorService);
}
