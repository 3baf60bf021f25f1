#pragma once

#include "DbUiStoreBase.h"

#include <QList>
#include <QMap>
#include <QString>

class UITrackInfo;

// The pages each visitor has viewed, per viewer id in arrival order, with an
// end-of-visit entry when the visitor leaves.
class TVDATA_EXPORT DbUiTrackInfoServiceImpl : public DbUiStoreBase
{
public:
    explicit DbUiTrackInfoServiceImpl(DbUiService* owner);
    ~DbUiTrackInfoServiceImpl();

    UITrackInfo* CreateInfo(UITrackInfo* source);
    void FreeObj(UITrackInfo* track);

    // Frees every track: the client reads copies only.
    void Clear();
    // Frees the viewer's tracks; a viewer without tracks is ignored.
    void RemoveTrackInfoByVid(const QString& viewerId);
    // Stores a copy unless the viewer already has a track of the same id.
    void AddTrackInfo(const UITrackInfo& track);
    void SetTrackInfoEndBrowser(const QString& viewerId);

    // The store's own records, valid until the store's next writer call.
    QList<UITrackInfo*> GetTrackInfoByVid(const QString& viewerId) const;
    UITrackInfo* GetCurrentTrackByVid(const QString& viewerId) const;

private:
    QMap<QString, QList<UITrackInfo*>> m_tracks;
};
