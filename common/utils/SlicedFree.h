#pragma once

#include "TvCommonGlobal.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>
#include <utility>

// Frees objects a slice at a time on later turns of the GUI thread's event
// loop: a replaced tree of tens of thousands of records, freed in one turn,
// held the window for seconds. Like deleteLater, nothing is freed before the
// loop runs again, so a view may still read what it was shown until then.
// Each thing handed over must own none of the others (each is deleted once).
class TVCOMMON_EXPORT SlicedFree : public QObject
{
    Q_OBJECT
public:
    // How long one turn may spend freeing.
    static const int kSliceMs = 4;

    // The GUI thread's instance, owned by the application (made on first use).
    static SlicedFree* GetInstance();

    explicit SlicedFree(QObject* parent = nullptr);
    // What still waits is freed at once.
    ~SlicedFree() override;

    void Free(QObject* object);
    template <typename T>
    void Free(const QList<T*>& objects)
    {
        for (T* object : objects)
            Free(static_cast<QObject*>(object));
    }
    // A map or hash of any size, emptied a part at a time.
    template <typename Map>
    void FreeTable(Map* table)
    {
        Push(table, &EmptyTablePart<Map>);
    }

    // Frees thing on a later turn by calling free(this, thing), which may
    // hand more over (the parts of a large thing, one at a time).
    using Deleter = void (*)(SlicedFree*, void*);
    void Push(void* thing, Deleter free);

    int PendingCount() const { return static_cast<int>(m_pending.size()); }
    // Frees everything that waits (tests, and the end of the program).
    void FreeAll();

private:
    static const int kTablePart = 2048;
    template <typename Map>
    static void EmptyTablePart(SlicedFree* owner, void* table)
    {
        auto* map = static_cast<Map*>(table);
        for (int i = 0; i < kTablePart && !map->isEmpty(); ++i)
            map->erase(map->begin());
        if (map->isEmpty())
            delete map;
        else
            owner->Push(map, &EmptyTablePart<Map>);
    }
    void R_OnTurn();

    std::deque<std::pair<void*, Deleter>> m_pending;
    QTimer m_turn;
    // FreeAll frees what its deleters hand over in the same loop: at the end
    // of the program there is no event loop left to start a turn on.
    bool m_draining = false;
};
