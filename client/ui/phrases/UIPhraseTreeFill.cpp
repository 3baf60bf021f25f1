/*
 * Works through a queue of jobs: Slice makes the items, Place puts them in by batches of one
 * parent, Open expands the new folders, and then the job's done runs. How far a job has come is
 * kept in the job itself, so a turn cut short by its budget is resumed where it stopped. Continue
 * starts the single-shot timer again while work is left. Rows to be freed are handed to
 * SlicedFree, and each passes its children on before it is deleted.
 */
#include "UIPhraseTreeFill.h"

#include "SlicedFree.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <utility>

UIPhraseTreeFill::UIPhraseTreeFill(QTreeWidget* tree, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
{
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &UIPhraseTreeFill::R_OnTurn);
}

UIPhraseTreeFill::~UIPhraseTreeFill() = default;

void UIPhraseTreeFill::Add(QVector<UICommonWordRow> rows, QTreeWidgetItem* before, std::function<void()> done)
{
    Job job;
    job.rows = std::move(rows);
    job.made.resize(job.rows.size());
    job.before = before;
    job.done = std::move(done);
    // Must run before any row of this job goes in: it notes each shown row's present first child,
    // which the new rows are to precede.
    FindShown(job);
    // A job already begun keeps its place and goes on once this one is done.
    m_jobs.push_front(std::move(job));
}

void UIPhraseTreeFill::FindShown(Job& job) const
{
    for (int i = 0; i < job.rows.size(); ++i) {
        UICommonWordRow& row = job.rows[i];
        if (!row.shown)
            continue;
        // Parents come first in rows, so a shown parent is already found here. If it was not, the
        // entry is null and the row counts as not shown either.
        const QTreeWidgetItem* parent = row.parent < 0 ? m_tree->invisibleRootItem() : job.made.at(row.parent);
        for (int child = 0; parent && child < parent->childCount(); ++child) {
            QTreeWidgetItem* item = parent->child(child);
            if (item->data(0, Qt::UserRole).toString() == row.id) {
                job.made[i] = item;
                job.frontOf.insert(item, item->childCount() > 0 ? item->child(0) : nullptr);
                break;
            }
        }
        // Not shown after all: shown as a row of its own rather than lost.
        row.shown = job.made.at(i) != nullptr;
    }
}

void UIPhraseTreeFill::Continue()
{
    if (!Slice(kSliceMs))
        m_turn.start();
}

void UIPhraseTreeFill::Finish()
{
    m_turn.stop();
    // A negative budget never stops Slice, so the done of every queued job runs within this call.
    Slice(-1);
}

void UIPhraseTreeFill::Stop()
{
    m_turn.stop();
    // The done of a dropped job never runs.
    m_jobs.clear();
}

void UIPhraseTreeFill::R_OnTurn()
{
    Continue();
}

bool UIPhraseTreeFill::Slice(qint64 budgetMs)
{
    QElapsedTimer clock;
    clock.start();
    int made = 0;
    while (!m_jobs.empty()) {
        Job& job = m_jobs.front();
        // Rows of one parent come together: they go in with one insertion.
        QList<QTreeWidgetItem*> batch;
        // No row has this index, so a first row with a parent looks up its item below.
        int batchParent = -2;
        QTreeWidgetItem* parentItem = nullptr;
        while (job.next < job.rows.size()) {
            // The clock is read now and then: it costs more than a row.
            if (budgetMs >= 0 && ++made % 128 == 0 && clock.elapsed() >= budgetMs) {
                // The batch is local and its items are in no tree yet, so they go in before the
                // turn ends.
                Place(job, parentItem, &batch);
                return false;
            }
            const UICommonWordRow& row = job.rows.at(job.next);
            if (row.shown) {
                ++job.next;
                continue;
            }
            if (row.parent != batchParent) {
                // This also puts a new parent into the tree before its children are made, as it
                // stands in an earlier batch.
                Place(job, parentItem, &batch);
                batchParent = row.parent;
                parentItem = row.parent < 0 ? nullptr : job.made.at(row.parent);
            }
            QTreeWidgetItem* item = MakeItem(row.id, row.title, row.hotKey, row.content);
            job.made[job.next] = item;
            batch.append(item);
            if (row.folder)
                job.folders.append(item);
            ++job.next;
        }
        Place(job, parentItem, &batch);
        if (!Open(job, clock, budgetMs))
            return false;
        // Taken out before the job is popped, which ends the reference; done then finds the
        // finished job gone and may queue another.
        const std::function<void()> done = std::move(job.done);
        m_jobs.pop_front();
        if (done)
            done();
    }
    return true;
}

bool UIPhraseTreeFill::Open(Job& job, const QElapsedTimer& clock, qint64 budgetMs)
{
    // An open folder's rows are laid out again with every row put in
    // anywhere, so the folders open only now, and one at a time: the tree
    // then lays out the opened folder's rows alone, not all of them.
    if (job.opened == 0 && !job.folders.isEmpty())
        m_tree->doItemsLayout();
    // Opens at least one folder a call. With three folders and the budget spent, two calls return
    // false and the third returns true, since the last folder needs no further turn.
    while (job.opened < job.folders.size()) {
        job.folders.at(job.opened++)->setExpanded(true);
        if (budgetMs >= 0 && job.opened < job.folders.size() && clock.elapsed() >= budgetMs)
            return false;
    }
    return true;
}

void UIPhraseTreeFill::Place(const Job& job, QTreeWidgetItem* parent, QList<QTreeWidgetItem*>* batch)
{
    if (batch->isEmpty())
        return;
    const auto front = parent ? job.frontOf.constFind(parent) : job.frontOf.constEnd();
    if (front != job.frontOf.constEnd()) {
        // Looked up for each batch, as the front row moves down: before A, the batch X, Y goes in
        // at 0 and the next, Z, at 2, giving X, Y, Z, A. A null or unfound front row means the
        // end.
        int at = *front ? parent->indexOfChild(*front) : -1;
        if (at < 0)
            at = parent->childCount();
        parent->insertChildren(at, *batch);
    } else if (parent) {
        parent->addChildren(*batch);
    } else {
        int at = job.before ? m_tree->indexOfTopLevelItem(job.before) : -1;
        if (at < 0)
            at = m_tree->topLevelItemCount();
        m_tree->insertTopLevelItems(at, *batch);
    }
    batch->clear();
}

QTreeWidgetItem* UIPhraseTreeFill::MakeItem(const QString& id, const QString& title, const QString& hotKey,
                                            const QString& content)
{
    auto* item = new QTreeWidgetItem(QStringList{title, hotKey, content});
    // FindShown reads the id back from this column and role.
    item->setData(0, Qt::UserRole, id);
    return item;
}

void UIPhraseTreeFill::FreeRows(QTreeWidget* tree)
{
    // Taken out in one step, freed over later turns.
    const QList<QTreeWidgetItem*> rows = tree->invisibleRootItem()->takeChildren();
    for (QTreeWidgetItem* row : rows)
        SlicedFree::GetInstance()->Push(row, &FreeItem);
}

void UIPhraseTreeFill::FreeItem(SlicedFree* owner, void* thing)
{
    // A row hands its children on and goes: a folder may hold tens of thousands.
    auto* item = static_cast<QTreeWidgetItem*>(thing);
    // Deleting an item deletes its children with it, so they are taken out first.
    const QList<QTreeWidgetItem*> children = item->takeChildren();
    for (QTreeWidgetItem* child : children)
        owner->Push(child, &FreeItem);
    delete item;
}
