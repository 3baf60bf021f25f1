/*
 * Copies colleague records and picks the name to show for one, falling back to the user id when
 * the preferred name is empty.
 */
#include "UIContactInfo.h"

UIContactInfo::UIContactInfo() = default;

UIContactInfo::UIContactInfo(const UIContactInfo& other)
    : QObject()
{
    CopyFields(other);
}

UIContactInfo::UIContactInfo(const UIContactInfo* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIContactInfo::~UIContactInfo() = default;

QString UIContactInfo::DisplayInnerName() const
{
    // With an empty name, nickname "Amy" and id "a7" this gives "a7": the nickname is not tried.
    return m_name.isEmpty() ? m_userId : m_name;
}

QString UIContactInfo::DisplayOutterName() const
{
    return m_nickName.isEmpty() ? m_userId : m_nickName;
}

void UIContactInfo::CopyFields(const UIContactInfo& other)
{
    m_name = other.m_name;
    m_nickName = other.m_nickName;
    m_userId = other.m_userId;
    m_status = other.m_status;
    m_departmentId = other.m_departmentId;
    m_departmentName = other.m_departmentName;
}
