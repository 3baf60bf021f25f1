/*
 * Turns a text key into typed work on void pointers: copying a record, filing it in a container,
 * or freeing it. Two fixed tables pair key words with template functions, one for record kinds and
 * one for maps, and the public methods search them by substring. A getter's usual path is Create
 * for a copy, then AddItem to hand that copy to a container, and finally Destroy with the same
 * key. The casts are unchecked, so the key must name the real type of what the pointer refers to.
 */
#include "ConstructionData.h"

#include "CommInfo.h"
#include "CTabItemInfo.h"
#include "ExtendOrderInfo.h"
#include "RecordOwnership.h"
#include "UICardInfo.h"
#include "UIChannelInfo.h"
#include "UIChatInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIDeptInfo.h"
#include "UIGroupInfo.h"
#include "UIHistoryInfo.h"
#include "UISiteInfo.h"
#include "UISummarizeInfo.h"
#include "UISystemTipData.h"
#include "UITrackInfo.h"
#include "UIVisitorCol.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QList>
#include <QMap>
#include <QObject>

#include <utility>

namespace {

// Tested before the map word in both AddItem and Destroy, so a key containing both words is
// treated as a list.
const QLatin1String kListWord("LIST");
const QLatin1String kMapWord("MAP");

// For types whose constructor takes a pointer to the source record. The new record belongs to
// whoever called Create.
template <class T>
void* CopyFromPointer(void* source)
{
    return new T(static_cast<const T*>(source));
}

// For types copied through their copy constructor; the signature matches CopyFromPointer so either
// one fits the same table field.
template <class T>
void* CopyFromReference(void* source)
{
    return new T(*static_cast<const T*>(source));
}

template <class T>
void DeleteRecord(void* record)
{
    delete static_cast<T*>(record);
}

// The container is emptied before its records go, so nothing can reach a
// freed record through it while the destructors run.
template <class T>
void DeleteList(void* container)
{
    RecordOwnership::DeleteAll(*static_cast<QList<T*>*>(container));
}

template <class T>
void DeleteMap(void* container)
{
    RecordOwnership::DeleteAll(*static_cast<QMap<QString, T*>*>(container));
}

// One row of the record table. The void pointer signatures let a single list hold functions for
// unrelated types; each function casts back to the type it was instantiated with.
struct RecordKind
{
    QLatin1String key;
    void* (*copy)(void* source);
    void (*deleteRecord)(void* record);
    void (*deleteList)(void* container);
    void (*deleteMap)(void* container);
};

// Differs from ByReference only in the copy function; the three delete functions are the same for
// both.
template <class T>
RecordKind ByPointer(const char* key)
{
    return {QLatin1String(key), &CopyFromPointer<T>, &DeleteRecord<T>, &DeleteList<T>, &DeleteMap<T>};
}

template <class T>
RecordKind ByReference(const char* key)
{
    return {QLatin1String(key), &CopyFromReference<T>, &DeleteRecord<T>, &DeleteList<T>, &DeleteMap<T>};
}

// Matching order matters: the first key the type key contains decides.
const QList<RecordKind>& RecordKinds()
{
    static const QList<RecordKind> kinds = {
        ByPointer<UIVisitorInfo>("UIVISITORINFO"),
        ByPointer<UIContactInfo>("UICONTACTINFO"),
        ByPointer<UIChatInfo>("UICHATINFO"),
        ByPointer<UIWaitVisitorInfo>("UIWAITVISITORINFO"),
        ByPointer<UIContactGroupInfo>("UICONTACTGROUPINFO"),
        ByPointer<UIVisitorCol>("UIVISITORCOL"),
        ByPointer<UICommonWordInfo>("UICOMMONWORDINFO"), // the whole subtree
        ByPointer<CommInfo>("COMMINFO"),
        ByPointer<UIHistoryInfo>("UIHISTORYINFO"),
        ByPointer<ExtendOrderInfo>("EXTENDORDERINFO"),
        ByPointer<UISystemTipData>("UISYSTEMTIPDATA"),
        ByReference<CTabItemInfo>("CTABITEMINFO"),
        ByReference<UITrackInfo>("UITRACKINFO"),
        ByReference<UICardInfo>("UICARDINFO"),
        ByPointer<UIGroupInfo>("UIGROUPINFO"),
        ByPointer<UISiteInfo>("UISITEINFO"),
        ByPointer<UIChannelInfo>("UICHANNELINFO"),
        ByPointer<UIDeptInfo>("UIDEPTINFO"),
        ByPointer<UISummarizeInfo>("UISUMMARIZEINFO"),
    };
    return kinds;
}

// The suffix plays no part here: "UICHATINFO", "uichatinfo" and "UICHATINFO-LIST" all find the
// UIChatInfo row. The returned pointer stays valid because the table is a constant static.
const RecordKind* FindRecordKind(const QString& typeKey)
{
    for (const RecordKind& kind : RecordKinds()) {
        if (typeKey.contains(kind.key, Qt::CaseInsensitive))
            return &kind;
    }
    return nullptr;
}

// Files the record under the id it reports itself, so the id must be set before the call. Records
// with equal ids, empty ones included, share one slot and the last one wins.
template <class T, QString (T::*IdOf)() const>
void InsertById(void* item, void* container)
{
    auto* map = static_cast<QMap<QString, T*>*>(container);
    T* record = static_cast<T*>(item);
    const QString id = (record->*IdOf)();
    // Fetched before the insert, which overwrites the slot and would lose the only pointer to the
    // old record.
    T* replaced = map->value(id, nullptr);
    map->insert(id, record);
    // Adding the same pointer twice must not free the record the map still holds. When the id was
    // new, replaced is null and the delete does nothing.
    if (replaced != record)
        delete replaced;
}

struct MapKind
{
    QLatin1String key;
    void (*insert)(void* item, void* container);
};

// Map keys include their suffix, so a bare "UICHATINFO" matches nothing here. Every suffix ends in
// "MAP", which lets Destroy recognise the same key as a map.
const QList<MapKind>& MapKinds()
{
    static const QList<MapKind> kinds = {
        {QLatin1String("UICONTACTINFO-MEMBERMAP"), &InsertById<UIContactInfo, &UIContactInfo::UserId>},
        {QLatin1String("UIDEPTINFO-MAP"), &InsertById<UIDeptInfo, &UIDeptInfo::DeptId>},
        {QLatin1String("UISUMMARIZEINFO-MAP"), &InsertById<UISummarizeInfo, &UISummarizeInfo::Id>},
        {QLatin1String("UICHANNELINFO-MAP"), &InsertById<UIChannelInfo, &UIChannelInfo::ChannelId>},
        {QLatin1String("UISITEINFO-MAP"), &InsertById<UISiteInfo, &UISiteInfo::SiteId>},
        {QLatin1String("UIGROUPINFO-MAP"), &InsertById<UIGroupInfo, &UIGroupInfo::GroupId>},
        {QLatin1String("UICONTACTGROUPINFO-GROUPMAP"),
         &InsertById<UIContactGroupInfo, &UIContactGroupInfo::DepartmentId>},
        {QLatin1String("UICHATINFO-CHATMAP"), &InsertById<UIChatInfo, &UIChatInfo::ChatId>},
        {QLatin1String("UIVISITORINFO-VISITORMAP"), &InsertById<UIVisitorInfo, &UIVisitorInfo::Vid>},
        {QLatin1String("UIWAITVISITORINFO-VISITORMAP"), &InsertById<UIWaitVisitorInfo, &UIWaitVisitorInfo::UserId>},
    };
    return kinds;
}

const MapKind* FindMapKind(const QString& typeKey)
{
    for (const MapKind& kind : MapKinds()) {
        if (typeKey.contains(kind.key, Qt::CaseInsensitive))
            return &kind;
    }
    return nullptr;
}

} // namespace

ConstructionData::ConstructionData() = default;

ConstructionData::~ConstructionData() = default;

// Gives a single record even for a container key; the caller adds it to the container with
// AddItem.
void* ConstructionData::Create(const QString& typeKey, void* source)
{
    const RecordKind* kind = FindRecordKind(typeKey);
    if (!kind || !source)
        return nullptr;
    return kind->copy(source);
}

int ConstructionData::AddItem(const QString& typeKey, void* item, void* container)
{
    const bool isList = typeKey.contains(kListWord, Qt::CaseInsensitive);
    // A list takes pointers of whatever kind, so no lookup is needed; a map needs the row that
    // knows how to read the id.
    const MapKind* mapKind = isList ? nullptr : FindMapKind(typeKey);
    // Checked before the null item, so a null item with an unknown key still answers kFailed. On
    // failure the item has not been stored and stays with the caller.
    if ((!isList && !mapKind) || !container)
        return kFailed;
    if (!item)
        return kOk;
    if (isList)
        static_cast<QList<void*>*>(container)->append(item);
    else
        mapKind->insert(item, container);
    return kOk;
}

int ConstructionData::Destroy(const QString& typeKey, void* object)
{
    if (!object)
        return kFailed;
    // May be null, unlike in Create: the QObject versions below then take over, so elements of an
    // unnamed kind must really be QObjects.
    const RecordKind* kind = FindRecordKind(typeKey);
    if (typeKey.contains(kListWord, Qt::CaseInsensitive))
        (kind ? kind->deleteList : &DeleteList<QObject>)(object);
    else if (typeKey.contains(kMapWord, Qt::CaseInsensitive))
        (kind ? kind->deleteMap : &DeleteMap<QObject>)(object);
    else
        (kind ? kind->deleteRecord : &DeleteRecord<QObject>)(object);
    return kOk;
}
