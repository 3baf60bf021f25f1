/*
 * Callers reach the page records by visitor id through this interface. Its two queries take a type
 * key and a ConstructionData factory and work with void pointers, so the caller's own record type
 * need not be known here.
 */
#pragma once

#include "DbUiFacade.h"

#include <QString>

// Names alone are enough here, as these types appear as pointers, references or a template
// argument.
class ConstructionData;
class DbUiTrackInfoServiceImpl;
class UITrackInfo;

// The pages each visitor has viewed.
class TVDATA_EXPORT DbUiTrackInfoService : public DbUiFacade<DbUiTrackInfoServiceImpl>
{
public:
    explicit DbUiTrackInfoService(DbUiService* owner);
    ~DbUiTrackInfoService();

    UITrackInfo* CreateInfo(UITrackInfo* source);
    void FreeObj(UITrackInfo* track);

    void Clear();
    void RemoveTrackInfoByVid(const QString& viewerId);
    void AddTrackInfo(const UITrackInfo& track);
    void SetTrackInfoEndBrowser(const QString& viewerId);
    // In arrival order.
    int GetTrackInfoByVid(const QString& viewerId, const QString& typeKey, ConstructionData* factory,
                          void* container);
    void* GetCurrentTrackByVid(const QString& viewerId, const QString& typeKey, ConstructionData* factory);
};
