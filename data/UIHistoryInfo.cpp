/*
 * Copies chat history messages, by reference or by pointer, with CopyFields doing the work for
 * both constructors.
 */
#include "UIHistoryInfo.h"

UIHistoryInfo::UIHistoryInfo() = default;

UIHistoryInfo::UIHistoryInfo(const UIHistoryInfo& other)
    : QObject()
{
    CopyFields(other);
}

UIHistoryInfo::UIHistoryInfo(const UIHistoryInfo* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIHistoryInfo::~UIHistoryInfo() = default;

// Assigns each of the six fields, so nothing of the target's former content stays.
void UIHistoryInfo::CopyFields(const UIHistoryInfo& other)
{
    m_from = other.m_from;
    m_chatId = other.m_chatId;
    m_type = other.m_type;
    m_body = other.m_body;
    m_time = other.m_time;
    m_recordId = other.m_recordId;
}
