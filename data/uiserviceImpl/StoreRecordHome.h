#pragma once

#include <QObject>
#include <QThread>

// Records that a store releases with deleteLater are freed by the event loop
// of the thread they live in. The protocol library stores them from a thread
// of its own, which may have no event loop or may end; a store therefore
// keeps its records in the thread that made the store (the client's GUI
// thread). Only a record of the calling thread can be moved.
namespace StoreRecordHome {

inline void Keep(QObject* record, QThread* home)
{
    if (record && home && record->thread() != home && record->thread() == QThread::currentThread()
        && !record->parent())
        record->moveToThread(home);
}

} // namespace StoreRecordHome
