#pragma once

#include "ConstructionData.h"
#include "LogHelper.h"

#include <QList>
#include <QMap>
#include <QString>

// How every facade getter hands records out. With a factory the caller gets
// copies it owns; without one it gets the store's own records, valid only
// until the store's next writer call. Run these under the facade's lock.
namespace CopyOut {

namespace Detail {
// A key naming a record kind alone, for freeing one copy that the caller's
// container refused.
inline QString SingleRecordKey(QString typeKey)
{
    typeKey.remove(QLatin1String("LIST"), Qt::CaseInsensitive);
    typeKey.remove(QLatin1String("MAP"), Qt::CaseInsensitive);
    return typeKey;
}

inline void CopyInto(void* record, const QString& typeKey, ConstructionData* factory, void* container)
{
    void* copy = factory->Create(typeKey, record);
    if (!copy || factory->AddItem(typeKey, copy, container) == ConstructionData::kOk)
        return;
    factory->Destroy(SingleRecordKey(typeKey), copy);
    LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("uiserviceImpl/CopyOut"), __LINE__,
                                            QStringLiteral("类型键%1没有对应的容器，副本已释放").arg(typeKey));
}
} // namespace Detail

// Record by key: a copy through the factory, else the store's own record;
// null (and the factory untouched) when the store has none.
template <class Record>
void* ByKey(Record* record, const QString& typeKey, ConstructionData* factory)
{
    if (!record)
        return nullptr;
    if (factory)
        return factory->Create(typeKey, record);
    return record;
}

// Record list from a store list: copies filed by the factory, or the store's
// pointers appended to the caller's QList<Record*>. Nothing goes anywhere
// without a container. Always 0.
template <class Record>
int List(const QList<Record*>& records, const QString& typeKey, ConstructionData* factory, void* container)
{
    if (!container)
        return 0;
    for (Record* record : records) {
        if (!record)
            continue;
        if (factory)
            Detail::CopyInto(record, typeKey, factory, container);
        else
            static_cast<QList<Record*>*>(container)->append(record);
    }
    return 0;
}

// Record list from a store map, in key order: copies filed by the factory, or
// the store's pointers put into the caller's QMap<QString, Record*> under the
// store's keys. Always 0.
template <class Record>
int Map(const QMap<QString, Record*>& records, const QString& typeKey, ConstructionData* factory, void* container)
{
    if (!container)
        return 0;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!it.value())
            continue;
        if (factory)
            Detail::CopyInto(it.value(), typeKey, factory, container);
        else
            static_cast<QMap<QString, Record*>*>(container)->insert(it.key(), it.value());
    }
    return 0;
}

} // namespace CopyOut
