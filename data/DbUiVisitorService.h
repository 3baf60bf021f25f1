#pragma once

#include "DataEnums.h"
#include "DbUiFacade.h"
#include "DbUiVisitorSignal.h"

#include <QList>
#include <QString>
#include <QStringList>

class ConstructionData;
class DbUiVisitorServiceImpl;
class UICardInfo;
class UIVisitorInfo;

// The visitors on the company's sites, their cards and monitoring status.
// The protocol library fills it; changes are announced through Signal().
class TVDATA_EXPORT DbUiVisitorService : public DbUiFacade<DbUiVisitorServiceImpl>
{
public:
    explicit DbUiVisitorService(DbUiService* owner);
    ~DbUiVisitorService();

    UIVisitorInfo* CreateInfo(UIVisitorInfo* source);
    void FreeObj(UIVisitorInfo* visitor);
    UICardInfo* CreateCardInfo(UICardInfo* source);
    void FreeCardObj(UICardInfo* card);

    void Clear();
    void ClearNew();
    void AddVisitorInfo(const UIVisitorInfo& info);
    void AddVisitorInfoEnd();
    void RemoveVisitorInfoByVid(const QString& vid);
    QString GetVisitorType(const QString& vid);
    void UpdateVisitorInfo(const UIVisitorInfo& info);
    void MergerVisitorInfoList(const QList<UIVisitorInfo>& list);
    // The same for records the caller keeps (a QList of the records
    // themselves cannot be filled in unoptimised GCC builds).
    void MergerVisitorInfoList(const QList<UIVisitorInfo*>& list);
    void SetVMStatus(const QString& vid, EVISITORSTATUS status);
    EVISITORSTATUS GetVMStatus(const QString& vid);

    // Keyed by visitor id.
    int GetCurrentVisitorInfo(const QString& typeKey, ConstructionData* factory, void* container);
    void ClearCurrentVisitorData();
    void* GetVisitorInfoById(const QString& vid, const QString& typeKey, ConstructionData* factory);
    // Needs a factory: without one nothing is added and the answer is -1.
    int GetVisitorInfoByUserId(const QString& staticId, const QString& typeKey, ConstructionData* factory,
                               void* container);
    void* GetVisitorCardByUserId(const QString& staticId, const QString& typeKey, ConstructionData* factory);
    // The store takes the card.
    void UpdateVisitorCard(UICardInfo* card);
    int GetVisitorInfoCount();
    void RemoveLeaveVisitorByID(const QString& vid);
    void AddTempIdList(QStringList ids);
    void AddDeleteIdList(QStringList ids);
    void SetVisitorType(QString vid, QString type);
    QStringList TempIdList();
    QStringList DeleteIdList();

    // The store's change-signal object; no lock.
    DbUiVisitorSignal* Signal();
};
