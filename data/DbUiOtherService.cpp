/*
 * Serves five kinds of reference records, namely groups, departments, sites, channels and summary
 * tags, through one store and one lock. Each kind follows the same pattern: clear, add, list
 * through CopyOut::Map, and find by id through CopyOut::ByKey. The Create and Free methods stand
 * apart, since they only allocate and delete records and leave the store alone. Because the lock
 * is shared, work on one kind also holds up calls for the others.
 */
#include "DbUiOtherService.h"

#include "CopyOut.h"
#include "DbUiOtherServiceImpl.h"
#include "UIChannelInfo.h"
#include "UIDeptInfo.h"
#include "UIGroupInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"

DbUiOtherService::DbUiOtherService(DbUiService* owner)
    : DbUiFacade<DbUiOtherServiceImpl>(owner)
{
}

// Must be defined where DbUiOtherServiceImpl is complete, since the base class deletes the store
// from its own destructor.
DbUiOtherService::~DbUiOtherService() = default;

int DbUiOtherService::GetGroup(const QString& typeKey, ConstructionData* factory, void* container)
{
    // The store's map is read and converted in one locked step, so a clear or an add made through
    // this facade cannot come between the two.
    return Locked([&](Store* s) { return CopyOut::Map(s->GetGroup(), typeKey, factory, container); });
}

int DbUiOtherService::GetDept(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetDept(), typeKey, factory, container); });
}

int DbUiOtherService::GetSite(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetSite(), typeKey, factory, container); });
}

int DbUiOtherService::GetChannel(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetChannel(), typeKey, factory, container); });
}

// Clearing and refilling are separate locked calls: a reader on another thread can see the groups
// empty, or only some of them, until the last AddGroupInfo is done. The same holds for the other
// kinds.
void DbUiOtherService::ClearGroupInfo()
{
    Locked([](Store* s) { s->ClearGroupInfo(); });
}

void DbUiOtherService::ClearDeptInfo()
{
    Locked([](Store* s) { s->ClearDeptInfo(); });
}

void DbUiOtherService::ClearSiteInfo()
{
    Locked([](Store* s) { s->ClearSiteInfo(); });
}

void DbUiOtherService::ClearChannelInfo()
{
    Locked([](Store* s) { s->ClearChannelInfo(); });
}

// The result is whatever the store returns for the add; this facade neither checks the pointer nor
// interprets the number.
int DbUiOtherService::AddGroupInfo(UIGroupInfo* group)
{
    return Locked([&](Store* s) { return s->AddGroupInfo(group); });
}

int DbUiOtherService::AddDeptInfo(UIDeptInfo* dept)
{
    return Locked([&](Store* s) { return s->AddDeptInfo(dept); });
}

int DbUiOtherService::AddSiteInfo(UISiteInfo* site)
{
    return Locked([&](Store* s) { return s->AddSiteInfo(site); });
}

int DbUiOtherService::AddChannelInfo(UIChannelInfo* channel)
{
    return Locked([&](Store* s) { return s->AddChannelInfo(channel); });
}

void* DbUiOtherService::findGroupById(QString id, const QString& typeKey, ConstructionData* factory)
{
    // The id is a by-value parameter captured by reference, which works because the lambda has
    // finished before this method returns.
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findGroupById(id), typeKey, factory); });
}

void* DbUiOtherService::findDeptById(QString id, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findDeptById(id), typeKey, factory); });
}

void* DbUiOtherService::findSiteById(QString id, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findSiteById(id), typeKey, factory); });
}

void* DbUiOtherService::findChannelById(QString id, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findChannelById(id), typeKey, factory); });
}

// Gives just the name as a QString value, so no factory is needed and nothing has to be freed.
QString DbUiOtherService::GetGroupNameById(const QString& id)
{
    return Locked([&](Store* s) { return s->GetGroupNameById(id); });
}

QString DbUiOtherService::GetDeptNameById(const QString& id)
{
    return Locked([&](Store* s) { return s->GetDeptNameById(id); });
}

QString DbUiOtherService::GetSiteNameById(const QString& id)
{
    return Locked([&](Store* s) { return s->GetSiteNameById(id); });
}

QString DbUiOtherService::GetChannelNameById(const QString& id)
{
    return Locked([&](Store* s) { return s->GetChannelNameById(id); });
}

// Builds an empty record outside the store, hence no lock. It enters the store only if the caller
// passes it to AddGroupInfo.
UIGroupInfo* DbUiOtherService::CreateGroupInfo()
{
    return new UIGroupInfo;
}

UIDeptInfo* DbUiOtherService::CreateDeptInfo()
{
    return new UIDeptInfo;
}

UISiteInfo* DbUiOtherService::CreateSiteInfo()
{
    return new UISiteInfo;
}

UIChannelInfo* DbUiOtherService::CreateChannelInfo()
{
    return new UIChannelInfo;
}

// Deletes the object itself and does not tell the store, so a group the store still refers to must
// not be passed here. Null is accepted, since delete ignores it.
void DbUiOtherService::FreeGroupInfo(UIGroupInfo* group)
{
    delete group;
}

void DbUiOtherService::FreeDeptInfo(UIDeptInfo* dept)
{
    delete dept;
}

void DbUiOtherService::FreeSiteInfo(UISiteInfo* site)
{
    delete site;
}

void DbUiOtherService::FreeChannelInfo(UIChannelInfo* channel)
{
    delete channel;
}

UISummarizeInfo* DbUiOtherService::CreateSummaryTagInfo()
{
    return new UISummarizeInfo;
}

// Each record type has its own Free method because delete needs the exact type to run the right
// destructor.
void DbUiOtherService::FreeSummaryTagInfo(UISummarizeInfo* tag)
{
    delete tag;
}

int DbUiOtherService::GetSummaryTag(const QString& typeKey, ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) { return CopyOut::Map(s->GetSummaryTag(), typeKey, factory, container); });
}

void DbUiOtherService::ClearSummaryTagList()
{
    Locked([](Store* s) { s->ClearSummaryTagList(); });
}

int DbUiOtherService::AddSummaryTag(UISummarizeInfo* tag)
{
    return Locked([&](Store* s) { return s->AddSummaryTag(tag); });
}

// Takes the tag by reference, so the store call resolves to its reference overload and not the
// pointer one. A caller can pass a local tag without CreateSummaryTagInfo.
int DbUiOtherService::AddSummaryTag(const UISummarizeInfo& tag)
{
    return Locked([&](Store* s) { return s->AddSummaryTag(tag); });
}

void* DbUiOtherService::findSummaryTagById(QString id, const QString& typeKey, ConstructionData* factory)
{
    return Locked([&](Store* s) { return CopyOut::ByKey(s->findSummaryTagById(id), typeKey, factory); });
}

// Despite the find prefix it returns only a bool; to get the tag itself, look it up by id.
bool DbUiOtherService::findSummaryTagByName(QString title)
{
    return Locked([&](Store* s) { return s->findSummaryTagByName(title); });
}

// The new id comes first and the old one second. Both are QString, so swapped arguments would
// compile without a warning.
void DbUiOtherService::UpdateSummaryTag(QString newId, QString oldId)
{
    Locked([&](Store* s) { s->UpdateSummaryTag(newId, oldId); });
}
