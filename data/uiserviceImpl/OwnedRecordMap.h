#pragma once

#include "RecordOwnership.h"

#include <QMap>
#include <QString>

// Records kept by id and owned by the map. A record replaced under its id is
// freed unless it is still filed under another id, so a record handed in twice
// is never freed while stored.
template <class Record>
class OwnedRecordMap
{
public:
    OwnedRecordMap() = default;
    OwnedRecordMap(const OwnedRecordMap&) = delete;
    OwnedRecordMap& operator=(const OwnedRecordMap&) = delete;
    ~OwnedRecordMap() { Clear(); }

    // Files record under id (the map takes it); null is ignored.
    void Put(const QString& id, Record* record)
    {
        if (!record)
            return;
        Record* replaced = m_records.value(id, nullptr);
        m_records.insert(id, record);
        FreeIfUnfiled(replaced);
    }

    // Unfiles the record under id and hands it back to the caller.
    Record* Take(const QString& id) { return m_records.take(id); }

    Record* Find(const QString& id) const { return m_records.value(id, nullptr); }
    const QMap<QString, Record*>& All() const { return m_records; }

    void Clear()
    {
        RecordOwnership::DeleteAll(m_records);
    }

    // Frees record unless it is still filed here.
    void FreeIfUnfiled(Record* record)
    {
        if (record && !m_records.values().contains(record))
            delete record;
    }

private:
    QMap<QString, Record*> m_records;
};
