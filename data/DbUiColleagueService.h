/*
 * Declares the one entry point to the people an agent works with. Records go in as objects and
 * come out as copies made through the caller's factory, while counts, presences and filter answers
 * are plain values. The status methods come in pairs, one taking text and one taking the
 * enumeration.
 */
#pragma once

#include "DataEnums.h"
#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiColleagueServiceImpl;
class UIContactGroupInfo;
class UIContactInfo;

// The agent's colleagues, departments, friends, presences and contact filter.
class TVDATA_EXPORT DbUiColleagueService : public DbUiFacade<DbUiColleagueServiceImpl>
{
public:
    explicit DbUiColleagueService(DbUiService* owner);
    // Defaulted in the source file, where the store's class is complete.
    ~DbUiColleagueService();

    UIContactGroupInfo* CreateInfo(UIContactGroupInfo* source);
    void FreeObj(UIContactGroupInfo* group);
    UIContactInfo* CreateContactInfo(UIContactInfo* source);
    void FreeContactObj(UIContactInfo* colleague);

    void Init(QString userId);
    void Clear();
    void AddColleagueGroup(UIContactGroupInfo* group);
    void ClearFrield();
    // The store takes the friend.
    void AddFrieldMember(UIContactInfo* friendInfo);
    void AddColleagueMember(UIContactInfo* colleague);
    void SetPresenceStatus(QString userId, QString status);
    void SetPresenceStatus(QString userId, EPRESENCESTATUS status);
    // Answers text, unlike GetColleagueCount, which answers a number.
    QString GetOnlineColleagueCount();
    // Keyed by user id.
    int GetFrieldList(const QString& typeKey, ConstructionData* factory, void* container);
    int GetColleagueMemberList(const QString& typeKey, ConstructionData* factory, void* container);
    int GetColleagueMemberListByGroupID(const QString& departmentId, const QString& typeKey,
                                        ConstructionData* factory, void* container);
    EPRESENCESTATUS GetPresenceStatusByID(const QString& userId);
    // The void pointer hides the type: the caller must cast it to what its factory makes for
    // typeKey.
    void* GetColleagueMemberByID(const QString& userId, const QString& typeKey, ConstructionData* factory);
    void* GetColleagueGroupByID(const QString& departmentId, const QString& typeKey, ConstructionData* factory);
    void CustomerPresenceChanged(const QString& userId, const QString& status, const QString& runningStatus);
    void CustomerPresenceChanged(const QString& userId, EPRESENCESTATUS status);
    bool IsFilterByUserId(const QString& userId);
    void SetFilter(const QString& userId, bool shown);
    void SaveContactFilter();
    void LoadContactFilter();
    // Compares the two objects passed in, so both must stay alive until the call returns.
    bool IsCompareMember(UIContactInfo* a, UIContactInfo* b);
    bool HasColleagueList();
    // Keyed by department id.
    int GetColleagueGroupList(const QString& typeKey, ConstructionData* factory, void* container);
    bool FindColleagueMemberByID(const QString& userId);
    int GetColleagueCount();
};
