/*
 * Declares the facade that other modules ask for the names to show. The store's class is only
 * declared here, so this header does not pull in its definition. Lookups of records take a type
 * key and a factory and hand out copies, while the GetDisplayName overloads return the text
 * itself.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

class ConstructionData;
class DbUiCacheServiceImpl;
class UICardInfo;
class UIChatInfo;
class UIChatUserInfo;
class UIVisitorDispname;
class UIVisitorInfo;
class UIWaitVisitorInfo;

// The names under which visitors, chats, queue entries and agents are shown.
class TVDATA_EXPORT DbUiCacheService : public DbUiFacade<DbUiCacheServiceImpl>
{
public:
    explicit DbUiCacheService(DbUiService* owner);
    // Defaulted in the source file, where the store's class is a complete type.
    ~DbUiCacheService();

    int GetVisitorDispnameMap(const QString& typeKey, ConstructionData* factory, void* container);
    void ClearVisitorDispnameInfo();
    void ForgetDepartedVisitor(const QString& vid);
    int AddVisitorDispname(UIVisitorDispname* entry);
    void* findDispnameById(QString vid, const QString& typeKey, ConstructionData* factory);
    void FreeVisitorDispname(UIVisitorDispname* entry);
    UIVisitorDispname* CreateVisitorDispname();

    QString GetDisplayName(const UIChatUserInfo* user);
    QString GetDisplayName(const QString& id);
    QString GetDisplayName(const UIChatInfo* chat);
    QString GetDisplayName(const UIVisitorInfo* visitor);
    QString GetDisplayName(const UIWaitVisitorInfo* waiting);
    void UpdataCardInfo(UICardInfo* card);
    // The trim that the store's timer runs every 4 hours.
    void OnCacheTimeout();
};
