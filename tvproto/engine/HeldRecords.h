#pragma once

#include <QList>

// Records the stand-in hands to the client by pointer: they stay alive until
// the next ones replace them, and go with the process.
template <class Record>
class HeldRecords
{
public:
    HeldRecords() = default;
    HeldRecords(const HeldRecords&) = delete;
    HeldRecords& operator=(const HeldRecords&) = delete;
    ~HeldRecords() { qDeleteAll(m_records); }

    const QList<Record*>& Replace(const QList<Record*>& records)
    {
        qDeleteAll(m_records);
        m_records = records;
        return m_records;
    }

private:
    QList<Record*> m_records;
};
