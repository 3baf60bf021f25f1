#pragma once

#include <QList>
#include <QObject>

#include <functional>

// Builds the parts of a window that are not on show yet, one part on each
// later turn of the event loop, so that no single event holds the GUI thread
// for the whole window; a part needed before its turn is built at once.
class UIDeferredBuilder : public QObject
{
    Q_OBJECT

public:
    explicit UIDeferredBuilder(QObject* parent = nullptr);

    // Parts are built in the order they are added.
    void Add(int key, std::function<void()> build);
    // Builds the parts in turn, each on a later turn of the event loop.
    void Start();
    // Builds the part now unless it is built already.
    void Ensure(int key);
    bool IsBuilt(int key) const;
    bool IsDone() const { return m_pending.isEmpty(); }

signals:
    void S_AllBuilt();

private:
    struct Part
    {
        int key;
        std::function<void()> build;
    };

    void ScheduleNext();
    void BuildNext();
    void Build(int index);

    QList<Part> m_pending;
    QList<int> m_built;
    bool m_started = false;
    bool m_scheduled = false;
};
