/*
 * Copies display-name entries; both copying constructors use CopyFields, and a null pointer yields
 * an entry with empty texts.
 */
#include "UIVisitorDispname.h"

UIVisitorDispname::UIVisitorDispname() = default;

UIVisitorDispname::UIVisitorDispname(const UIVisitorDispname& other)
    : QObject()
{
    CopyFields(other);
}

UIVisitorDispname::UIVisitorDispname(const UIVisitorDispname* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UIVisitorDispname::~UIVisitorDispname() = default;

void UIVisitorDispname::CopyFields(const UIVisitorDispname& other)
{
    m_vid = other.m_vid;
    m_uid = other.m_uid;
    m_chatId = other.m_chatId;
    // Copied as stored; nothing is looked up by the ids.
    m_name = other.m_name;
}
