#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include "UICommonWordRows.h"

#include <deque>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;
class SlicedFree;

// Puts phrase records into a tree widget on later turns, a few milliseconds
// at a time: tens of thousands of rows put in at once held the window. Parents
// come before their children, siblings keep their order, folders open once
// the job's rows are in, and the rows already shown stay usable meanwhile. One fill runs
// at a time; one added while others wait goes first (an import's rows go in
// front of those still waiting).
class UIPhraseTreeFill : public QObject
{
    Q_OBJECT
public:
    // How long one turn may spend putting rows in.
    static const int kSliceMs = 8;

    explicit UIPhraseTreeFill(QTreeWidget* tree, QObject* parent = nullptr);
    ~UIPhraseTreeFill() override;

    // Queues the rows: the top-level ones go in front of the top-level row
    // before (null: after the last row), which must be shown already, and
    // the ones below a row shown already (UICommonWordRow::shown, found now
    // by its id among its parent's) in front of that row's own. done runs
    // once all of them are shown. Nothing is shown before Continue.
    void Add(QVector<UICommonWordRow> rows, QTreeWidgetItem* before, std::function<void()> done = {});
    // Shows what one turn allows now and the rest on later turns.
    void Continue();
    bool IsFilling() const { return !m_jobs.empty(); }
    // Shows everything still queued at once: rows removed or moved while the
    // tree is only partly shown would part it from the store.
    void Finish();
    // Drops what is still queued.
    void Stop();

    static QTreeWidgetItem* MakeItem(const QString& id, const QString& title, const QString& hotKey,
                                     const QString& content);
    // Takes every row out of the tree and frees them on later turns.
    static void FreeRows(QTreeWidget* tree);

private:
    struct Job
    {
        QVector<UICommonWordRow> rows; // parents before children, siblings in order
        int next = 0;
        QVector<QTreeWidgetItem*> made; // the item of each row shown so far
        // Rows shown already and the row of theirs the new ones go before (null: at the end).
        QHash<QTreeWidgetItem*, QTreeWidgetItem*> frontOf;
        QVector<QTreeWidgetItem*> folders; // parents before children
        int opened = 0;
        QTreeWidgetItem* before = nullptr;
        std::function<void()> done;
    };

    // True when every queued row is shown.
    bool Slice(qint64 budgetMs);
    // True when every folder of the job is open.
    bool Open(Job& job, const QElapsedTimer& clock, qint64 budgetMs);
    void Place(const Job& job, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>* batch);
    // Finds the rows the job names as shown already.
    void FindShown(Job& job) const;
    void R_OnTurn();
    static void FreeItem(SlicedFree* owner, void* thing);

    QTreeWidget* m_tree;
    std::deque<Job> m_jobs;
    QTimer m_turn;
};
