#pragma once

#include "IUIObserver.h"
#include "IUISubjectImp.h"
#include "ObserverCommands.h"

#include "CommInfo.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

// The rows of a supervisor table model: every row it holds, by key and in
// arrival order, and the search text and filter that decide which of them
// the tables show. Owns the rows; tells the tables of the model (subject)
// what to clear, add and remove.
template <class Row>
class UIMonitorRowSet
{
public:
    UIMonitorRowSet() = default;
    UIMonitorRowSet(const UIMonitorRowSet&) = delete;
    UIMonitorRowSet& operator=(const UIMonitorRowSet&) = delete;
    ~UIMonitorRowSet() { qDeleteAll(m_list); }

    // A copy of the agent's stored filter; none when there is none.
    void LoadFilter(const CommInfo* saved) { m_filter.reset(saved ? new CommInfo(*saved) : nullptr); }

    // Takes the search text and filter, then shows the tables afresh the
    // rows that pass, in key order, each with addWord.
    void ApplyFilter(IUISubjectImp* subject, const QString& addWord, const QString& searchText,
                     const CommInfo& filter)
    {
        m_searchText = searchText;
        m_filter.reset(new CommInfo(filter));
        subject->NotifyObject(ObserverCmd::ClearTable, nullptr);
        for (Row* row : qAsConst(m_map)) {
            if (Passes(row))
                subject->NotifyObject(addWord, row);
        }
    }

    bool Passes(const Row* row) const { return row->IsMatch(m_searchText, m_filter ? *m_filter : CommInfo()); }

    Row* Find(const QString& key) const { return m_map.value(key); }
    const QList<Row*>& All() const { return m_list; }
    int Count() const { return m_list.size(); }

    // Holds row under key and shows it when it passes.
    void Add(IUISubjectImp* subject, const QString& addWord, const QString& key, Row* row)
    {
        m_map.insert(key, row);
        m_list.append(row);
        if (Passes(row))
            subject->NotifyObject(addWord, row);
    }

    // Shows a table that came after the rows every row that passes, in
    // arrival order, as the tables there from the start were shown them.
    void ShowTo(IUIObserver* table, const QString& addWord) const
    {
        if (!table)
            return;
        for (Row* row : m_list) {
            if (Passes(row))
                table->UpdateObject(addWord, row);
        }
    }

    // Tells the tables that the row changed in place, when they show it.
    void Update(IUISubjectImp* subject, const QString& updateWord, Row* row)
    {
        if (Passes(row))
            subject->NotifyObject(updateWord, row);
    }
    // The row of key leaves the rows, then the tables drop it, so the count
    // they show with the removal is the new one; it goes once control is back
    // in the event loop (a table may still point at it).
    void Remove(IUISubjectImp* subject, const QString& key)
    {
        Row* row = m_map.take(key);
        if (!row)
            return;
        m_list.removeOne(row);
        subject->NotifyValue(ObserverCmd::RemoveItem, key);
        row->deleteLater();
    }

    // The tables empty, then every row goes.
    void Clear(IUISubjectImp* subject)
    {
        subject->NotifyObject(ObserverCmd::ClearTable, nullptr);
        qDeleteAll(m_list);
        m_list.clear();
        m_map.clear();
    }

private:
    QList<Row*> m_list;
    QMap<QString, Row*> m_map;
    QString m_searchText;
    std::unique_ptr<CommInfo> m_filter;
};
