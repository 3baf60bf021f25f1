/*
 * Holds the process-wide registry and hands out the facades of the data library. An accessor
 * passes its slot to Lazy, which builds the facade on the first call and returns the same one
 * afterwards. Release drains pending writes, deletes the registry and lets the next GetInstance
 * start afresh; the destructor deletes no facade but moves the ones made to a list that outlives
 * it.
 */
#include "DbUiService.h"

#include "DbUiCacheService.h"
#include "DbUiChatGroupService.h"
#include "DbUiChatRecordService.h"
#include "DbUiChatService.h"
#include "DbUiChatUserService.h"
#include "DbUiColleagueService.h"
#include "DbUiCommonWordService.h"
#include "DbUiConversationService.h"
#include "DbUiEmotionService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiHistoryService.h"
#include "DbUiOtherService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiSummarizeInfoService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiTrackInfoService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorColService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "SerialWriter.h"

#include <QList>

// Null means that no registry exists: before the first GetInstance and again after Release.
DbUiService* DbUiService::s_instance = nullptr;

namespace {
// Facades of a released registry live on until the process ends: callers may
// still hold them.
QList<const void*>& RetiredFacades()
{
    // Because the static is a pointer, no destructor runs for the list at exit, and the retired
    // facades stay reachable through it.
    static auto* retired = new QList<const void*>; // never freed, on purpose
    return *retired;
}

// A slot is null when its accessor was not called, and such slots are skipped. The list needs only
// addresses, so const void* lets unrelated facade types share it.
void Retire(const void* facade)
{
    if (facade)
        RetiredFacades().append(facade);
}
} // namespace

DbUiService* DbUiService::GetInstance()
{
    if (!s_instance)
        s_instance = new DbUiService;
    return s_instance;
}

// A facade fetched before this call remains valid with its old store, but the same accessor on the
// next registry returns a different object. Without a registry the delete does nothing.
void DbUiService::Release()
{
    // What the stores asked to write is on disk before a new registry reads it.
    SerialWriter::GetInstance()->Drain();
    delete s_instance;
    // Without this reset GetInstance would return the deleted registry.
    s_instance = nullptr;
}

// Every slot needs its line here; a facade left out would stay allocated with nothing pointing to
// it from the registry's side.
DbUiService::~DbUiService()
{
    Retire(m_chatUserService);
    Retire(m_chatService);
    Retire(m_visitorService);
    Retire(m_userInfoService);
    Retire(m_conversationService);
    Retire(m_commonWordService);
    Retire(m_emotionService);
    Retire(m_extendConfigService);
    Retire(m_colleagueService);
    Retire(m_historyService);
    Retire(m_personalConfigService);
    Retire(m_summarizeInfoService);
    Retire(m_systemConfigService);
    Retire(m_trackInfoService);
    Retire(m_visitorColService);
    Retire(m_chatGroupService);
    Retire(m_waitVisitorInfoService);
    Retire(m_otherService);
    Retire(m_chatRecordService);
    Retire(m_cacheService);
}

// The slot comes in by reference, so the new pointer lands in the member itself and the next call
// finds it.
template <class Facade>
Facade* DbUiService::Lazy(Facade*& slot)
{
    if (!slot)
        slot = new Facade(this);
    return slot;
}

DbUiChatUserService* DbUiService::ChatUserService()
{
    return Lazy(m_chatUserService);
}

DbUiChatService* DbUiService::ChatService()
{
    return Lazy(m_chatService);
}

DbUiVisitorService* DbUiService::VisitorService()
{
    return Lazy(m_visitorService);
}

DbUiUserInfoService* DbUiService::UserInfoService()
{
    return Lazy(m_userInfoService);
}

DbUiConversationService* DbUiService::ConversationService()
{
    return Lazy(m_conversationService);
}

DbUiCommonWordService* DbUiService::CommonWordService()
{
    return Lazy(m_commonWordService);
}

DbUiEmotionService* DbUiService::EmotionService()
{
    return Lazy(m_emotionService);
}

DbUiExtendConfigService* DbUiService::ExtendConfigService()
{
    return Lazy(m_extendConfigService);
}

DbUiColleagueService* DbUiService::ColleagueService()
{
    return Lazy(m_colleagueService);
}

DbUiHistoryService* DbUiService::HistoryService()
{
    return Lazy(m_historyService);
}

DbUiPersonalConfigService* DbUiService::PersonalConfigService()
{
    return Lazy(m_personalConfigService);
}

DbUiSummarizeInfoService* DbUiService::SummarizeInfoService()
{
    return Lazy(m_summarizeInfoService);
}

DbUiSystemConfigService* DbUiService::SystemConfigService()
{
    return Lazy(m_systemConfigService);
}

DbUiTrackInfoService* DbUiService::TrackInfoService()
{
    return Lazy(m_trackInfoService);
}

DbUiVisitorColService* DbUiService::VisitorColService()
{
    return Lazy(m_visitorColService);
}

DbUiChatGroupService* DbUiService::ChatGroupService()
{
    return Lazy(m_chatGroupService);
}

// The accessor and slot say WaitVisitorInfo, while the facade type is DbUiWaitVisitorService.
DbUiWaitVisitorService* DbUiService::WaitVisitorInfoService()
{
    return Lazy(m_waitVisitorInfoService);
}

DbUiOtherService* DbUiService::OtherService()
{
    return Lazy(m_otherService);
}

DbUiChatRecordService* DbUiService::ChatRecordService()
{
    return Lazy(m_chatRecordService);
}

DbUiCacheService* DbUiService::CacheService()
{
    return Lazy(m_cacheService);
}
