/*
 * Lets one store read records of the others through the registry of facades. Each lookup asks the
 * facade concerned for a record by id, passing a key that names the record type and no factory, so
 * the pointer is the store's own and must not be deleted by the caller. Without a registry the
 * lookups give null, an empty id or false.
 */
#include "CrossStoreLookups.h"

#include "DbUiColleagueService.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"

// The registry is not owned and may be null; it has to outlive this object.
CrossStoreLookups::CrossStoreLookups(DbUiService* registry)
    : m_registry(registry)
{
}

CrossStoreLookups::~CrossStoreLookups() = default;

QString CrossStoreLookups::CurrentUserId()
{
    return m_registry ? m_registry->PersonalConfigService()->CurrentUserId() : QString();
}

UIUserInfo* CrossStoreLookups::LoggedInAgent()
{
    return m_registry ? m_registry->UserInfoService()->UserInfo() : nullptr;
}

UIContactInfo* CrossStoreLookups::Colleague(const QString& userId)
{
    if (!m_registry)
        return nullptr;
    // The cast must name the same record type as the key beside it, because the compiler cannot
    // check that the two agree.
    return static_cast<UIContactInfo*>(
        m_registry->ColleagueService()->GetColleagueMemberByID(userId, QStringLiteral("UICONTACTINFO"), nullptr));
}

UIVisitorInfo* CrossStoreLookups::Visitor(const QString& vid)
{
    if (!m_registry)
        return nullptr;
    return static_cast<UIVisitorInfo*>(
        m_registry->VisitorService()->GetVisitorInfoById(vid, QStringLiteral("UIVISITORINFO"), nullptr));
}

UICardInfo* CrossStoreLookups::VisitorCard(const QString& userId)
{
    if (!m_registry)
        return nullptr;
    return static_cast<UICardInfo*>(
        m_registry->VisitorService()->GetVisitorCardByUserId(userId, QStringLiteral("UICARDINFO"), nullptr));
}

bool CrossStoreLookups::VisitorHasChat(const QString& vid)
{
    // An empty chat id means that no chat has the visitor.
    return m_registry && !m_registry->ConversationService()->GetChatIdByViewId(vid).isEmpty();
}

UIChatInfo* CrossStoreLookups::Chat(const QString& chatId)
{
    if (!m_registry)
        return nullptr;
    return static_cast<UIChatInfo*>(
        m_registry->ConversationService()->GetChatByChatId(chatId, QStringLiteral("UICHATINFO"), nullptr));
}

UIWaitVisitorInfo* CrossStoreLookups::WaitingVisitor(const QString& userId)
{
    if (!m_registry)
        return nullptr;
    return static_cast<UIWaitVisitorInfo*>(m_registry->WaitVisitorInfoService()->GetWaitQueueInfoById(
        userId, QStringLiteral("UIWAITVISITORINFO"), nullptr));
}
