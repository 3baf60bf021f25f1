#include "CrossStoreLookups.h"

#include "DbUiConversationService.h"
#include "DbUiService.h"

CrossStoreLookups::CrossStoreLookups(DbUiService* registry)
    : m_registry(registry)
{
}

CrossStoreLookups::~CrossStoreLookups() = default;

// The per-user settings, user-information, colleague, visitor and wait-queue
// stores do not keep these records yet; until they do, nothing is found.
QString CrossStoreLookups::CurrentUserId()
{
    return QString();
}

UIUserInfo* CrossStoreLookups::LoggedInAgent()
{
    return nullptr;
}

UIContactInfo* CrossStoreLookups::Colleague(const QString&)
{
    return nullptr;
}

UIVisitorInfo* CrossStoreLookups::Visitor(const QString&)
{
    return nullptr;
}

UICardInfo* CrossStoreLookups::VisitorCard(const QString&)
{
    return nullptr;
}

UIChatInfo* CrossStoreLookups::Chat(const QString& chatId)
{
    if (!m_registry)
        return nullptr;
    return static_cast<UIChatInfo*>(
        m_registry->ConversationService()->GetChatByChatId(chatId, QStringLiteral("UICHATINFO"), nullptr));
}

UIWaitVisitorInfo* CrossStoreLookups::WaitingVisitor(const QString&)
{
    return nullptr;
}
