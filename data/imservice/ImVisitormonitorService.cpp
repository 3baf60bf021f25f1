/*
 * Keeps what is known about monitored visitors in separate maps: records, statuses, backups, cards
 * and types. New data comes in through the add, update and merge calls, which copy the record into
 * the current map, set the visitor's status and so emit the state signal. Merging a whole list
 * also moves missing visitors to the leave list. Leaving changes a visitor's status but does not
 * take the record out of the current map. Stored pointers are replaced through one helper that
 * frees the old record, so a pointer from a getter is good until its record is replaced or
 * cleared.
 */
#include "ImVisitormonitorService.h"

#include "RecordOwnership.h"
#include "UtilsHelper.h"

#include <QSet>

ImVisitormonitorService* ImVisitormonitorService::m_instance = nullptr;

namespace {

// Stores value under key, freeing a record it replaces.
template <class T>
void ReplaceMonitorRecord(QMap<QString, T*>& map, const QString& key, T* value)
{
    // QMap::insert overwrites a pointer without freeing what it pointed to, so the old one has to
    // be fetched first.
    T* old = map.value(key, nullptr);
    map.insert(key, value);
    // Storing the same pointer again must not free it, since the map still holds it.
    if (old != value)
        delete old;
}

template <class T>
void DeleteMonitorRecords(QMap<QString, T*>& map)
{
    RecordOwnership::DeleteAll(map);
}

// The record's attribute map, made when the record has none.
CommInfo* Attributes(VisitorMonitorData* data)
{
    // Code that writes a key goes through here, so a record without attributes can take one. Code
    // that reads uses Attribute, which gives an empty string instead of creating the map.
    if (!data->GetAttrInfo())
        data->SetAttrInfo(CommInfo());
    return data->GetAttrInfo();
}

QString Attribute(const VisitorMonitorData* data, const QString& key)
{
    return data->GetAttrInfo() ? data->GetAttrInfo()->GetValueByKey(key) : QString();
}

bool IsPresent(EVISITORSTATUS status)
{
    // Other statuses do not count as present, among them the one AddLeaveVisitorByIDList sets.
    return status == E_VISITOR_STATUS_BROWSE || status == E_VISITOR_STATUS_CHAT
        || status == E_VISITOR_STATUS_INVITE;
}

} // namespace

ImVisitormonitorService::ImVisitormonitorService(DbImService* owner)
{
    SetOwner(owner);
}

ImVisitormonitorService::~ImVisitormonitorService()
{
    ClearRecords();
}

// ---- status ----

void ImVisitormonitorService::SetVMStatus(const QString& id, EVISITORSTATUS status)
{
    if (id.isEmpty())
        return;
    // The signal goes out even when the status is the same as before.
    m_statusMap.insert(id, status);
    emit S_CurrentVisitorStateChanged();
}

EVISITORSTATUS ImVisitormonitorService::GetVMStatus(const QString& id) const
{
    return m_statusMap.value(id, E_VISITOR_STATUS_NONE);
}

int ImVisitormonitorService::GetCurrentVisitorCount() const
{
    int count = 0;
    for (EVISITORSTATUS status : m_statusMap) {
        if (IsPresent(status))
            ++count;
    }
    return count;
}

void ImVisitormonitorService::UpdateVMStatus(const QString& id, const CommInfo& info)
{
    const QString status = info.GetValueByKey(QStringLiteral("status"));
    // The status is kept twice for a current visitor, as text in the record and as a value in the
    // status map. An id without a record gets the map entry alone.
    if (VisitorMonitorData* data = m_currentMap.value(id, nullptr)) {
        CommInfo* attributes = Attributes(data);
        attributes->SetValueByKey(QStringLiteral("status"), status);
        attributes->SetValueByKey(QStringLiteral("inviteCustomerId"),
                                  info.GetValueByKey(QStringLiteral("inviteCustomerId")));
    }
    SetVMStatus(id, UtilsHelper::GetVisitorStatusByString(status));
}

// ---- current visitors ----

void ImVisitormonitorService::AddVisitorData(const VisitorMonitorData& data)
{
    // data may be the very record this replaces: read it before that goes.
    const QString id = data.GetViewId();
    const EVISITORSTATUS status = data.GetStatus();
    ReplaceMonitorRecord(m_currentMap, id, new VisitorMonitorData(data));
    SetVMStatus(id, status);
}

void ImVisitormonitorService::UpdateVisitorMonitorData(VisitorMonitorData data)
{
    const QString id = data.GetViewId();
    // A hidden visitor is not taken off the leave list by new data; a visible one is.
    if (!data.isHide())
        m_leaveList.removeAll(id);
    auto it = m_currentMap.find(id);
    if (it != m_currentMap.end()) {
        VisitorMonitorData* old = it.value();
        // The old record leaves the map before AddVisitorData runs, so the replacing helper finds
        // nothing to free there. Its pages must be handed to the new record before it is deleted.
        m_currentMap.erase(it);
        if (old)
            data.AddTrackList(old->GetPagesList());
        delete old;
    }
    AddVisitorData(data);
    SetVMStatus(id, data.GetStatus());
}

void ImVisitormonitorService::MergeOne(const VisitorMonitorData& data)
{
    const QString id = data.GetViewId();
    // Here the stored record wins and no signal goes out, unlike UpdateVisitorMonitorData, where
    // the new record replaces it.
    if (m_currentMap.contains(id))
        return;
    AddVisitorData(data);
    // Emitted after the record is stored, so a directly connected slot can already look the
    // visitor up by this id.
    emit S_AddMonitorVisitorChanged(id);
}

void ImVisitormonitorService::MergerVisitorMonitorData(const VisitorMonitorData& data)
{
    if (!data.isHide())
        m_leaveList.removeAll(data.GetViewId());
    MergeOne(data);
}

void ImVisitormonitorService::MergerVisitorMonitorDataList(QList<VisitorMonitorData*> list)
{
    QSet<QString> listed;
    for (const VisitorMonitorData* data : qAsConst(list)) {
        if (data)
            listed.insert(data->GetViewId());
    }
    // The ids are collected first because AddLeaveVisitorByIDList emits signals, and the map
    // should not be walked meanwhile.
    QStringList gone;
    for (const VisitorMonitorData* data : qAsConst(m_currentMap)) {
        // Say A is browsing and B is chatting, and the new list holds just C, who browses. A
        // leaves, B stays although it is missing, and C is added below.
        if (data && data->GetStatus() == E_VISITOR_STATUS_BROWSE && !listed.contains(data->GetViewId()))
            gone.append(data->GetViewId());
    }
    AddLeaveVisitorByIDList(gone, false);

    for (const VisitorMonitorData* data : qAsConst(list)) {
        if (!data)
            continue;
        if (!data->isHide())
            m_leaveList.removeAll(data->GetViewId());
        const EVISITORSTATUS status = data->GetStatus();
        // A listed visitor in another status can come off the leave list but gets no record.
        if (status == E_VISITOR_STATUS_BROWSE || status == E_VISITOR_STATUS_CHAT)
            MergeOne(*data);
    }
}

QMap<QString, VisitorMonitorData*> ImVisitormonitorService::GetCurrentVisitorData() const
{
    return m_currentMap;
}

VisitorMonitorData* ImVisitormonitorService::GetVisitorDataById(const QString& viewId) const
{
    return m_currentMap.value(viewId, nullptr);
}

VisitorMonitorData* ImVisitormonitorService::GetVisitorDataByUserId(const QString& userId) const
{
    // The map is keyed by view id, so a user id needs a walk; the first match in key order is
    // returned.
    for (VisitorMonitorData* data : m_currentMap) {
        if (data && data->GetUserId() == userId)
            return data;
    }
    return nullptr;
}

void ImVisitormonitorService::ClearCurrentVisitorData()
{
    // The backup is not touched, so AddUnChangedVisitorData can still bring visitors back from it.
    DeleteMonitorRecords(m_currentMap);
}

VisitorMonitorData* ImVisitormonitorService::FindVisitor(const QString& key, int flags, const QString& excludeId) const
{
    for (VisitorMonitorData* data : m_currentMap) {
        // Returns the first match in key order. The visitor named by excludeId is passed over even
        // when it matches.
        if (data && data->GetViewId() != excludeId && FindVisitorByKey(key, flags, data))
            return data;
    }
    return nullptr;
}

bool ImVisitormonitorService::FindVisitorByKey(const QString& key, int flags, VisitorMonitorData* data) const
{
    // QString::contains is true for an empty string, so without this test an empty key would match
    // as soon as a flag is set.
    if (key.isEmpty() || !data)
        return false;
    const auto has = [&](const QString& text) { return text.contains(key, Qt::CaseSensitive); };
    const auto attributeHas = [&](const char* name) { return has(Attribute(data, QLatin1String(name))); };
    // Flags combine, and one hit is enough: 0x03 tests the display name, then city, province and
    // country. With 0 nothing is tested and nothing is found. The comparison is case sensitive.
    if ((flags & 0x01) && has(data->GetDisplayName()))
        return true;
    if ((flags & 0x20) && attributeHas("keyWord"))
        return true;
    if ((flags & 0x02) && (attributeHas("city") || attributeHas("province") || attributeHas("country")))
        return true;
    if ((flags & 0x10) && attributeHas("lastActiveUrlTitle"))
        return true;
    if ((flags & 0x04) && attributeHas("refer"))
        return true;
    if ((flags & 0x08) && attributeHas("lastActiveUrl"))
        return true;
    return false;
}

// ---- leaving visitors ----

void ImVisitormonitorService::AddLeaveVisitorByIDList(const QStringList& ids, bool keepBrowsing)
{
    for (const QString& id : ids) {
        // An id already listed is skipped completely, so a repeated id neither sets the status nor
        // ends the visit a second time.
        if (m_leaveList.contains(id))
            continue;
        m_leaveList.append(id);
        SetVMStatus(id, E_VISITOR_STATUS_OTHER4);
        VisitorMonitorData* data = m_currentMap.value(id, nullptr);
        if (!keepBrowsing && data)
            data->EndBrowser();
    }
}

void ImVisitormonitorService::RemoveLeaveVisitorByID(const QString& id)
{
    // Takes the id off the list alone; the status set on leaving stays until another call changes
    // it.
    m_leaveList.removeAll(id);
}

// ---- history ----

void ImVisitormonitorService::BackUpCurrentListToHistory()
{
    for (auto it = m_currentMap.constBegin(); it != m_currentMap.constEnd(); ++it) {
        if (!it.value())
            continue;
        // Frees a backup filed under the current map's key; deleting the null that take returns
        // for an unknown key does nothing.
        delete m_historyMap.take(it.key());
        VisitorMonitorData* copy = new VisitorMonitorData(*it.value());
        // The copy is filed under its visitorId attribute, so of two records with the same value
        // the later one stays. Backups that neither step reaches are kept from earlier calls.
        ReplaceMonitorRecord(m_historyMap, Attribute(copy, QStringLiteral("visitorId")), copy);
    }
}

void ImVisitormonitorService::AddUnChangedVisitorData(const QString& id)
{
    // The id is looked up as a key of the backup map. A new copy goes into the current map, so the
    // two maps do not own the same object.
    const VisitorMonitorData* backup = m_historyMap.value(id, nullptr);
    if (backup)
        ReplaceMonitorRecord(m_currentMap, id, new VisitorMonitorData(*backup));
}

QMap<QString, VisitorMonitorData> ImVisitormonitorService::GetLeaveVisitorData() const
{
    QMap<QString, VisitorMonitorData> left;
    for (auto it = m_historyMap.constBegin(); it != m_historyMap.constEnd(); ++it) {
        if (it.value() && !m_currentMap.contains(it.key()))
            left.insert(it.key(), *it.value());
    }
    return left;
}

// ---- cards and types ----

void ImVisitormonitorService::AddVisitorCard(const QString& userId, const CommInfo& card)
{
    // Frees the user's previous card, so a pointer obtained earlier from GetVisitorCardByUserId
    // must not be used after this.
    ReplaceMonitorRecord(m_cardMap, userId, new CommInfo(card));
}

CommInfo* ImVisitormonitorService::GetVisitorCardByUserId(const QString& userId) const
{
    return m_cardMap.value(userId, nullptr);
}

void ImVisitormonitorService::UpdateVisitorCardInfoByType(const QString& userId, const QString& value,
                                                          const QString& type)
{
    // A user without a card is left without one; no card is created for the phone number.
    CommInfo* card = m_cardMap.value(userId, nullptr);
    if (card && type == QLatin1String("phone"))
        card->SetValueByKey(QStringLiteral("tel"), value);
}

void ImVisitormonitorService::SetVisitorType(const QString& viewId, const QString& type)
{
    // Kept in its own map too, so a type can be set before the visitor has a current record.
    m_typeMap.insert(viewId, type);
    if (VisitorMonitorData* data = m_currentMap.value(viewId, nullptr))
        Attributes(data)->SetValueByKey(QStringLiteral("type"), type);
}

QString ImVisitormonitorService::GetVisitorType(const QString& viewId) const
{
    // A type set explicitly wins over the record's attribute, even if it was set to an empty
    // string.
    const auto it = m_typeMap.constFind(viewId);
    if (it != m_typeMap.constEnd())
        return it.value();
    const VisitorMonitorData* data = m_currentMap.value(viewId, nullptr);
    return data ? Attribute(data, QStringLiteral("type")) : QString();
}

// ---- other ----

QString ImVisitormonitorService::GetLastTime() const
{
    return m_lastTime;
}

void ImVisitormonitorService::SetLastTime(QString time)
{
    m_lastTime = time;
}

void ImVisitormonitorService::Clear()
{
    ClearRecords();
}

void ImVisitormonitorService::ClearRecords()
{
    // Pointers handed out before this become invalid. The destructor and Clear both come here.
    DeleteMonitorRecords(m_historyMap);
    DeleteMonitorRecords(m_currentMap);
    DeleteMonitorRecords(m_cardMap);
}
