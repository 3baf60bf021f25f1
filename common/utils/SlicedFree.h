#pragma once

#include "TvCommonGlobal.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <deque>

// Frees objects a slice at a time on later turns of the GUI thread's event
// loop: a replaced tree of tens of thousands of records, freed in one turn,
// held the window for seconds. Like deleteLater, nothing is freed before the
// loop runs again, so a view may still read what it was shown until then.
// Each object handed over must own none of the others (each is deleted once).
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

    int PendingCount() const { return static_cast<int>(m_pending.size()); }
    // Frees everything that waits (tests, and the end of the program).
    void FreeAll();

private:
    void R_OnTurn();

    std::deque<QObject*> m_pending;
    QTimer m_turn;
};
