#pragma once

#include "TvdataGlobal.h"

class ImChatGroupService;
class ImColleagueService;
class ImContactService;
class ImConversationService;
class ImHistoryService;
class ImVisitormonitorService;

// Registry of the protocol layer's own services: each is made on first use,
// with the registry as owner, and lives until the process ends. Not safe
// against two threads racing on a first call.
class TVDATA_EXPORT DbImService
{
public:
    static DbImService* GetInstance();
    // Drops the registry only; the services it made stay alive.
    static void Release();

    ImChatGroupService* ChatGroupService();
    ImColleagueService* ColleagueService();
    ImContactService* ContactService();
    ImConversationService* ConversationService();
    ImHistoryService* HistoryService();
    ImVisitormonitorService* VisitormonitorService();

private:
    DbImService() = default;
    ~DbImService() = default;
    DbImService(const DbImService&) = delete;
    DbImService& operator=(const DbImService&) = delete;

    template <class T>
    T* Service(T*& field);

    ImChatGroupService* m_chatGroupService = nullptr;
    ImColleagueService* m_colleagueService = nullptr;
    ImContactService* m_contactService = nullptr;
    ImConversationService* m_conversationService = nullptr;
    ImHistoryService* m_historyService = nullptr;
    ImVisitormonitorService* m_visitormonitorService = nullptr;

    static DbImService* m_instance;
};
