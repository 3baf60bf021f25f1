#include "DbUiOtherServiceImpl.h"

#include "UIChannelInfo.h"
#include "UIDeptInfo.h"
#include "UIGroupInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"

DbUiOtherServiceImpl::DbUiOtherServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiOtherServiceImpl::~DbUiOtherServiceImpl() = default;

int DbUiOtherServiceImpl::AddGroupInfo(UIGroupInfo* group)
{
    if (group)
        m_groups.Put(group->GroupId(), group);
    return 0;
}

int DbUiOtherServiceImpl::AddDeptInfo(UIDeptInfo* dept)
{
    if (dept)
        m_depts.Put(dept->DeptId(), dept);
    return 0;
}

int DbUiOtherServiceImpl::AddSiteInfo(UISiteInfo* site)
{
    if (site)
        m_sites.Put(site->SiteId(), site);
    return 0;
}

int DbUiOtherServiceImpl::AddChannelInfo(UIChannelInfo* channel)
{
    if (channel)
        m_channels.Put(channel->ChannelId(), channel);
    return 0;
}

QString DbUiOtherServiceImpl::GetGroupNameById(const QString& id) const
{
    const UIGroupInfo* group = m_groups.Find(id);
    return group ? group->GroupName() : QString();
}

QString DbUiOtherServiceImpl::GetDeptNameById(const QString& id) const
{
    const UIDeptInfo* dept = m_depts.Find(id);
    return dept ? dept->Name() : QString();
}

QString DbUiOtherServiceImpl::GetSiteNameById(const QString& id) const
{
    const UISiteInfo* site = m_sites.Find(id);
    return site ? site->Name() : QString();
}

QString DbUiOtherServiceImpl::GetChannelNameById(const QString& id) const
{
    const UIChannelInfo* channel = m_channels.Find(id);
    return channel ? channel->Name() : QString();
}

int DbUiOtherServiceImpl::AddSummaryTag(UISummarizeInfo* tag)
{
    if (tag)
        m_tags.Put(tag->Id(), tag);
    return 0;
}

int DbUiOtherServiceImpl::AddSummaryTag(const UISummarizeInfo& tag)
{
    m_tags.Put(tag.Id(), new UISummarizeInfo(tag));
    return 0;
}

bool DbUiOtherServiceImpl::findSummaryTagByName(const QString& title) const
{
    for (const UISummarizeInfo* tag : m_tags.All()) {
        if (tag->Title() == title)
            return true;
    }
    return false;
}

void DbUiOtherServiceImpl::UpdateSummaryTag(const QString& newId, const QString& oldId)
{
    if (!m_tags.Find(oldId))
        return;
    UISummarizeInfo* tag = m_tags.Take(oldId);
    tag->Id(newId);
    m_tags.Put(newId, tag);
}
