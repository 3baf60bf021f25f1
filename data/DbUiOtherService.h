/*
 * Declares the facade for the reference records that conversations and visitors are described
 * with, each kind having its own set of methods with the same shape. The record types are only
 * forward-declared, so code that reads or fills their fields must include their headers itself.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiOtherServiceImpl;
class UIChannelInfo;
class UIDeptInfo;
class UIGroupInfo;
class UISiteInfo;
class UISummarizeInfo;

// Visitor groups, departments, sites, channels and summary tags by id.
class TVDATA_EXPORT DbUiOtherService : public DbUiFacade<DbUiOtherServiceImpl>
{
public:
    explicit DbUiOtherService(DbUiService* owner);
    ~DbUiOtherService();

    // The typeKey, factory and container go to CopyOut unchanged; the int returned is CopyOut's
    // result.
    int GetGroup(const QString& typeKey, ConstructionData* factory, void* container);
    int GetDept(const QString& typeKey, ConstructionData* factory, void* container);
    int GetSite(const QString& typeKey, ConstructionData* factory, void* container);
    int GetChannel(const QString& typeKey, ConstructionData* factory, void* container);

    void ClearGroupInfo();
    void ClearDeptInfo();
    void ClearSiteInfo();
    void ClearChannelInfo();

    int AddGroupInfo(UIGroupInfo* group);
    int AddDeptInfo(UIDeptInfo* dept);
    int AddSiteInfo(UISiteInfo* site);
    int AddChannelInfo(UIChannelInfo* channel);

    // The result is untyped, so the caller has to cast it to the type its typeKey and factory
    // stand for.
    void* findGroupById(QString id, const QString& typeKey, ConstructionData* factory);
    void* findDeptById(QString id, const QString& typeKey, ConstructionData* factory);
    void* findSiteById(QString id, const QString& typeKey, ConstructionData* factory);
    void* findChannelById(QString id, const QString& typeKey, ConstructionData* factory);

    QString GetGroupNameById(const QString& id);
    QString GetDeptNameById(const QString& id);
    QString GetSiteNameById(const QString& id);
    QString GetChannelNameById(const QString& id);

    // Create and Free belong together by type: a record from CreateGroupInfo goes to
    // FreeGroupInfo, not to another kind's Free method.
    UIGroupInfo* CreateGroupInfo();
    UIDeptInfo* CreateDeptInfo();
    UISiteInfo* CreateSiteInfo();
    UIChannelInfo* CreateChannelInfo();
    void FreeGroupInfo(UIGroupInfo* group);
    void FreeDeptInfo(UIDeptInfo* dept);
    void FreeSiteInfo(UISiteInfo* site);
    void FreeChannelInfo(UIChannelInfo* channel);

    UISummarizeInfo* CreateSummaryTagInfo();
    void FreeSummaryTagInfo(UISummarizeInfo* tag);
    int GetSummaryTag(const QString& typeKey, ConstructionData* factory, void* container);
    void ClearSummaryTagList();
    // The pointer and reference overloads lead to different store overloads, so changing a call
    // from tag to *tag also changes which store method runs.
    int AddSummaryTag(UISummarizeInfo* tag);
    int AddSummaryTag(const UISummarizeInfo& tag);
    void* findSummaryTagById(QString id, const QString& typeKey, ConstructionData* factory);
    bool findSummaryTagByName(QString title);
    // Mind the order, new id before old id.
    void UpdateSummaryTag(QString newId, QString oldId);
};
