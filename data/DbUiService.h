/*
 * Declares the registry through which callers reach the domain facades. GetInstance gives the
 * single registry, its accessors give the facades, and Release drops the registry without
 * destroying what it handed out. A new domain needs a forward declaration, an accessor, a slot
 * that starts null and a Retire line in the destructor.
 */
#pragma once

#include "TvdataGlobal.h"

// Forward declarations are enough because only pointers appear below; callers include the header
// of just the facade they use.
class DbUiChatUserService;
class DbUiChatService;
class DbUiVisitorService;
class DbUiUserInfoService;
class DbUiConversationService;
class DbUiCommonWordService;
class DbUiEmotionService;
class DbUiExtendConfigService;
class DbUiColleagueService;
class DbUiHistoryService;
class DbUiPersonalConfigService;
class DbUiSummarizeInfoService;
class DbUiSystemConfigService;
class DbUiTrackInfoService;
class DbUiVisitorColService;
class DbUiChatGroupService;
class DbUiWaitVisitorService;
class DbUiOtherService;
class DbUiChatRecordService;
class DbUiCacheService;

// The one door into the data library: one facade per domain, each made on
// first use and kept for the life of the process.
class TVDATA_EXPORT DbUiService
{
public:
    // Creates the registry when there is none, so a call after Release brings up a new one. Ask
    // again after a Release instead of keeping the old pointer, which is then dangling.
    static DbUiService* GetInstance();
    // Forgets the registry; the facades made so far stay alive, and a later
    // GetInstance starts with new, empty stores.
    static void Release();

    // The accessors return pointers the caller must not delete, since later calls return the same
    // object from the slot.
    DbUiChatUserService* ChatUserService();
    DbUiChatService* ChatService();
    DbUiVisitorService* VisitorService();
    DbUiUserInfoService* UserInfoService();
    DbUiConversationService* ConversationService();
    DbUiCommonWordService* CommonWordService();
    DbUiEmotionService* EmotionService();
    DbUiExtendConfigService* ExtendConfigService();
    DbUiColleagueService* ColleagueService();
    DbUiHistoryService* HistoryService();
    DbUiPersonalConfigService* PersonalConfigService();
    DbUiSummarizeInfoService* SummarizeInfoService();
    DbUiSystemConfigService* SystemConfigService();
    DbUiTrackInfoService* TrackInfoService();
    DbUiVisitorColService* VisitorColService();
    DbUiChatGroupService* ChatGroupService();
    DbUiWaitVisitorService* WaitVisitorInfoService();
    DbUiOtherService* OtherService();
    DbUiChatRecordService* ChatRecordService();
    DbUiCacheService* CacheService();

private:
    // Private construction and destruction leave GetInstance and Release as the ways to make and
    // end a registry.
    DbUiService() = default;
    ~DbUiService();
    // A copy would hold the same facade pointers and retire them a second time.
    DbUiService(const DbUiService&) = delete;
    DbUiService& operator=(const DbUiService&) = delete;

    // Defined in the .cpp, where the facade types are complete, so it can be used only there.
    template <class Facade>
    Facade* Lazy(Facade*& slot);

    static DbUiService* s_instance;

    // The null start matters: Lazy reads it as not made yet, and Retire skips it.
    DbUiChatUserService* m_chatUserService = nullptr;
    DbUiChatService* m_chatService = nullptr;
    DbUiVisitorService* m_visitorService = nullptr;
    DbUiUserInfoService* m_userInfoService = nullptr;
    DbUiConversationService* m_conversationService = nullptr;
    DbUiCommonWordService* m_commonWordService = nullptr;
    DbUiEmotionService* m_emotionService = nullptr;
    DbUiExtendConfigService* m_extendConfigService = nullptr;
    DbUiColleagueService* m_colleagueService = nullptr;
    DbUiHistoryService* m_historyService = nullptr;
    DbUiPersonalConfigService* m_personalConfigService = nullptr;
    DbUiSummarizeInfoService* m_summarizeInfoService = nullptr;
    DbUiSystemConfigService* m_systemConfigService = nullptr;
    DbUiTrackInfoService* m_trackInfoService = nullptr;
    DbUiVisitorColService* m_visitorColService = nullptr;
    DbUiChatGroupService* m_chatGroupService = nullptr;
    DbUiWaitVisitorService* m_waitVisitorInfoService = nullptr;
    DbUiOtherService* m_otherService = nullptr;
    DbUiChatRecordService* m_chatRecordService = nullptr;
    DbUiCacheService* m_cacheService = nullptr;
};
