/*
 * Copies the logged-in agent's record and chooses the name to show for the agent.
 */
#include "UIUserInfo.h"

UIUserInfo::UIUserInfo() = default;

UIUserInfo::UIUserInfo(const UIUserInfo& other)
    : QObject()
{
    CopyFields(other);
}

UIUserInfo::UIUserInfo(const UIUserInfo* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIUserInfo::~UIUserInfo() = default;

QString UIUserInfo::GetDisplayName() const
{
    // isEmpty() does not trim: a real name of one space is returned and the nickname is not tried.
    if (!m_realName.isEmpty())
        return m_realName;
    if (!m_nickName.isEmpty())
        return m_nickName;
    return m_userId;
}

void UIUserInfo::CopyFields(const UIUserInfo& other)
{
    m_nickName = other.m_nickName;
    m_companyId = other.m_companyId;
    m_token = other.m_token;
    m_userId = other.m_userId;
    m_realName = other.m_realName;
    m_loginStatus = other.m_loginStatus;
}
