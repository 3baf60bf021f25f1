/*
 * Keeps visitors' page tracks behind the lock: changes and lookups run on the store inside Locked,
 * and results leave as copies. Making and freeing a single record skips the lock.
 */
#include "DbUiTrackInfoService.h"

#include "CopyOut.h"
#include "DbUiTrackInfoServiceImpl.h"
#include "UITrackInfo.h"

DbUiTrackInfoService::DbUiTrackInfoService(DbUiService* owner)
    : DbUiFacade<DbUiTrackInfoServiceImpl>(owner)
{
}

DbUiTrackInfoService::~DbUiTrackInfoService() = default;

// A record made here goes back through FreeObj, which hands it to the same store.
UITrackInfo* DbUiTrackInfoService::CreateInfo(UITrackInfo* source)
{
    return m_store->CreateInfo(source);
}

void DbUiTrackInfoService::FreeObj(UITrackInfo* track)
{
    m_store->FreeObj(track);
}

void DbUiTrackInfoService::Clear()
{
    Locked([](Store* s) { s->Clear(); });
}

void DbUiTrackInfoService::RemoveTrackInfoByVid(const QString& viewerId)
{
    Locked([&](Store* s) { s->RemoveTrackInfoByVid(viewerId); });
}

void DbUiTrackInfoService::AddTrackInfo(const UITrackInfo& track)
{
    Locked([&](Store* s) { s->AddTrackInfo(track); });
}

void DbUiTrackInfoService::SetTrackInfoEndBrowser(const QString& viewerId)
{
    Locked([&](Store* s) { s->SetTrackInfoEndBrowser(viewerId); });
}

// Lookup and copy share one locked span, so RemoveTrackInfoByVid or Clear cannot take the tracks
// away in the middle of the copy.
int DbUiTrackInfoService::GetTrackInfoByVid(const QString& viewerId, const QString& typeKey,
                                            ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::List(s->GetTrackInfoByVid(viewerId), typeKey, factory, container); });
}

// Delivers one track instead of a list; viewerId selects it, typeKey only goes to CopyOut.
void* DbUiTrackInfoService::GetCurrentTrackByVid(const QString& viewerId, const QString& typeKey,
                                                 ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->GetCurrentTrackByVid(viewerId), typeKey, factory); });
}
