#pragma once

#include "DbUiStoreBase.h"
#include "OwnedRecordMap.h"

#include <QString>

class UIChannelInfo;
class UIDeptInfo;
class UIGroupInfo;
class UISiteInfo;
class UISummarizeInfo;

// The company's reference lists: visitor groups, departments, sites,
// channels and summary tags, each by id in ascending order; owns the records.
class TVDATA_EXPORT DbUiOtherServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiOtherServiceImpl(DbUiService* owner);
    ~DbUiOtherServiceImpl() override;

    // The add operations take the record (null is ignored) and answer 0.
    int AddGroupInfo(UIGroupInfo* group);
    int AddDeptInfo(UIDeptInfo* dept);
    int AddSiteInfo(UISiteInfo* site);
    int AddChannelInfo(UIChannelInfo* channel);

    UIGroupInfo* findGroupById(const QString& id) const { return m_groups.Find(id); }
    UIDeptInfo* findDeptById(const QString& id) const { return m_depts.Find(id); }
    UISiteInfo* findSiteById(const QString& id) const { return m_sites.Find(id); }
    UIChannelInfo* findChannelById(const QString& id) const { return m_channels.Find(id); }

    QString GetGroupNameById(const QString& id) const;
    QString GetDeptNameById(const QString& id) const;
    QString GetSiteNameById(const QString& id) const;
    QString GetChannelNameById(const QString& id) const;

    const QMap<QString, UIGroupInfo*>& GetGroup() const { return m_groups.All(); }
    const QMap<QString, UIDeptInfo*>& GetDept() const { return m_depts.All(); }
    const QMap<QString, UISiteInfo*>& GetSite() const { return m_sites.All(); }
    const QMap<QString, UIChannelInfo*>& GetChannel() const { return m_channels.All(); }

    void ClearGroupInfo() { m_groups.Clear(); }
    void ClearDeptInfo() { m_depts.Clear(); }
    void ClearSiteInfo() { m_sites.Clear(); }
    void ClearChannelInfo() { m_channels.Clear(); }

    // Takes the tag; null is ignored. 0.
    int AddSummaryTag(UISummarizeInfo* tag);
    // Files a copy of the tag. 0.
    int AddSummaryTag(const UISummarizeInfo& tag);
    UISummarizeInfo* findSummaryTagById(const QString& id) const { return m_tags.Find(id); }
    bool findSummaryTagByName(const QString& title) const;
    void UpdateSummaryTag(const QString& newId, const QString& oldId);
    const QMap<QString, UISummarizeInfo*>& GetSummaryTag() const { return m_tags.All(); }
    void ClearSummaryTagList() { m_tags.Clear(); }

private:
    OwnedRecordMap<UIGroupInfo> m_groups;
    OwnedRecordMap<UIDeptInfo> m_depts;
    OwnedRecordMap<UISiteInfo> m_sites;
    OwnedRecordMap<UIChannelInfo> m_channels;
    OwnedRecordMap<UISummarizeInfo> m_tags;
};
