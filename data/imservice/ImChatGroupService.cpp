/*
 * Keeps heap copies of group chats in a list and looks them up by linear search on the group id.
 * Adding removes any entry of that id first, which keeps ids unique. Pointers handed out by the
 * getters die when their group is replaced, removed or cleared.
 */
#include "ImChatGroupService.h"

#include "RecordOwnership.h"

ImChatGroupService::ImChatGroupService(DbImService* owner)
{
    SetOwner(owner);
}

ImChatGroupService::~ImChatGroupService()
{
    Clear();
}

void ImChatGroupService::AddChatGroup(const CChatGroupInfo& info)
{
    CChatGroupInfo* copy = new CChatGroupInfo(info); // info may be the group replaced here
    RemoveChatGroupById(copy->GetChatGroupId());
    m_chatGroupList.append(copy);
}

void ImChatGroupService::RemoveChatGroupById(const QString& id)
{
    for (int i = 0; i < m_chatGroupList.size(); ++i) {
        CChatGroupInfo* group = m_chatGroupList.at(i);
        if (group && group->GetChatGroupId() == id) {
            m_chatGroupList.removeAt(i);
            delete group;
            // One match is enough, since AddChatGroup lets no second entry of the same id in.
            return;
        }
    }
}

bool ImChatGroupService::FindChatGroupById(const QString& id) const
{
    return GetChatGroupById(id) != nullptr;
}

CChatGroupInfo* ImChatGroupService::GetChatGroupById(const QString& id) const
{
    for (CChatGroupInfo* group : m_chatGroupList) {
        if (group && group->GetChatGroupId() == id)
            return group;
    }
    return nullptr;
}

QList<CChatGroupInfo*> ImChatGroupService::GetChatGroupList() const
{
    return m_chatGroupList;
}

void ImChatGroupService::Clear()
{
    RecordOwnership::DeleteAll(m_chatGroupList);
}
