/*
 * Keeps an owned list of track records for each viewer id. AddTrackInfo and SetTrackInfoEndBrowser
 * append copies, so the last record is the viewer's current one, and the getters hand out the
 * stored pointers. Removing a viewer, Clear and the destructor free the records.
 */
#include "DbUiTrackInfoServiceImpl.h"

#include "RecordOwnership.h"
#include "TvClock.h"
#include "UITrackInfo.h"

DbUiTrackInfoServiceImpl::DbUiTrackInfoServiceImpl(DbUiService* owner)
    : DbUiStoreBase(owner)
{
}

DbUiTrackInfoServiceImpl::~DbUiTrackInfoServiceImpl()
{
    for (QList<UITrackInfo*>& tracks : m_tracks)
        RecordOwnership::DeleteAll(tracks);
}

UITrackInfo* DbUiTrackInfoServiceImpl::CreateInfo(UITrackInfo* source)
{
    return new UITrackInfo(source);
}

void DbUiTrackInfoServiceImpl::FreeObj(UITrackInfo* track)
{
    delete track;
}

void DbUiTrackInfoServiceImpl::Clear()
{
    for (QList<UITrackInfo*>& tracks : m_tracks)
        RecordOwnership::DeleteAll(tracks);
    m_tracks.clear();
}

void DbUiTrackInfoServiceImpl::RemoveTrackInfoByVid(const QString& viewerId)
{
    // An unknown viewer yields an empty list, so nothing needs checking.
    QList<UITrackInfo*> tracks = m_tracks.take(viewerId);
    RecordOwnership::DeleteAll(tracks);
}

void DbUiTrackInfoServiceImpl::AddTrackInfo(const UITrackInfo& track)
{
    // Creates the list for a new viewer; with no record in it to match, the append below then
    // fills it.
    QList<UITrackInfo*>& tracks = m_tracks[track.ViewerId()];
    for (const UITrackInfo* stored : qAsConst(tracks)) {
        if (stored->Id() == track.Id())
            return;
    }
    tracks.append(new UITrackInfo(track));
}

void DbUiTrackInfoServiceImpl::SetTrackInfoEndBrowser(const QString& viewerId)
{
    const auto found = m_tracks.find(viewerId);
    if (found == m_tracks.end() || found->isEmpty())
        return;
    // The end entry copies the last page and differs in its flag and time. It becomes the current
    // track, and a second call appends another.
    auto* end = new UITrackInfo(*found->last());
    end->IsEndBrowser(true);
    end->CreateTime(QString::number(TvClock::EpochMs()));
    found->append(end);
}

QList<UITrackInfo*> DbUiTrackInfoServiceImpl::GetTrackInfoByVid(const QString& viewerId) const
{
    return m_tracks.value(viewerId);
}

UITrackInfo* DbUiTrackInfoServiceImpl::GetCurrentTrackByVid(const QString& viewerId) const
{
    const QList<UITrackInfo*> tracks = m_tracks.value(viewerId);
    return tracks.isEmpty() ? nullptr : tracks.last();
}
