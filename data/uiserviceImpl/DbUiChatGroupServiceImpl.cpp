/*
 * Keeps the groups in a plain list and finds them by a linear search for the id, which remove,
 * find and get share through IndexOf; -1 stands for an unknown id.
 */
#include "DbUiChatGroupServiceImpl.h"

#include "UIGroupInfo.h"

DbUiChatGroupServiceImpl::DbUiChatGroupServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiChatGroupServiceImpl::~DbUiChatGroupServiceImpl()
{
    Clear();
}

UIGroupInfo* DbUiChatGroupServiceImpl::CreateInfo(UIGroupInfo* source)
{
    return new UIGroupInfo(source);
}

void DbUiChatGroupServiceImpl::FreeObj(UIGroupInfo* group)
{
    delete group;
}

void DbUiChatGroupServiceImpl::AddChatGroup(UIGroupInfo* group)
{
    // Compares pointers, not ids: two groups with the same id can both be listed, and lookups
    // answer the one added first.
    if (group && !m_groups.contains(group))
        m_groups.append(group);
}

int DbUiChatGroupServiceImpl::IndexOf(const QString& groupId) const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups.at(i) && m_groups.at(i)->GroupId() == groupId)
            return i;
    }
    return -1;
}

void DbUiChatGroupServiceImpl::RemoveChatGroupById(const QString& groupId)
{
    const int at = IndexOf(groupId);
    if (at >= 0)
        m_groups.takeAt(at)->deleteLater();
}

bool DbUiChatGroupServiceImpl::FindChatGroupById(const QString& groupId) const
{
    return IndexOf(groupId) >= 0;
}

UIGroupInfo* DbUiChatGroupServiceImpl::GetChatGroupById(const QString& groupId) const
{
    const int at = IndexOf(groupId);
    return at >= 0 ? m_groups.at(at) : nullptr;
}

void DbUiChatGroupServiceImpl::Clear()
{
    // Left to the event loop, so pointers handed out earlier still work until control returns
    // there.
    for (UIGroupInfo* group : qAsConst(m_groups))
        group->deleteLater();
    m_groups.clear();
}
