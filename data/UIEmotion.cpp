/*
 * Copies emoticon records through one shared CopyFields; a copy has the same texts and no QObject
 * parent.
 */
#include "UIEmotion.h"

UIEmotion::UIEmotion() = default;

UIEmotion::UIEmotion(const UIEmotion& other)
    : QObject()
{
    CopyFields(other);
}

UIEmotion::UIEmotion(const UIEmotion* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIEmotion::~UIEmotion() = default;

void UIEmotion::CopyFields(const UIEmotion& other)
{
    m_key = other.m_key;
    m_iconName = other.m_iconName;
    m_tip = other.m_tip;
}
