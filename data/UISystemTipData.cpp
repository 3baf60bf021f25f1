/*
 * Copies and compares notification settings, so that an edited copy can be told from the record it
 * was made from.
 */
#include "UISystemTipData.h"

UISystemTipData::UISystemTipData() = default;

UISystemTipData::UISystemTipData(const UISystemTipData& other)
    : QObject()
{
    CopyFields(other);
}

UISystemTipData::UISystemTipData(const UISystemTipData* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UISystemTipData::~UISystemTipData() = default;

bool UISystemTipData::IsEqual(const UISystemTipData* other) const
{
    if (!other)
        return false;
    // Stops at the first difference. Voice types are compared as text, so "1" and "01" differ; a
    // null and an empty QString are equal.
    return m_type == other->m_type
        && m_isEnable == other->m_isEnable
        && m_isBubbleTip == other->m_isBubbleTip
        && m_isShowMainWndTip == other->m_isShowMainWndTip
        && m_voiceType == other->m_voiceType
        && m_voiceFileName == other->m_voiceFileName;
}

// Keep in step with IsEqual: a fresh copy must compare equal to its source.
void UISystemTipData::CopyFields(const UISystemTipData& other)
{
    m_type = other.m_type;
    m_isEnable = other.m_isEnable;
    m_isBubbleTip = other.m_isBubbleTip;
    m_isShowMainWndTip = other.m_isShowMainWndTip;
    m_voiceType = other.m_voiceType;
    m_voiceFileName = other.m_voiceFileName;
}
