#include "UICommonWordImportJob.h"

#include "CommonWordSnapshot.h"
#include "UICommonWordInfo.h"

#include <QThread>

#include <utility>

struct UICommonWordImportJob::Work
{
    ~Work() { qDeleteAll(records); }

    QString fileName;
    QString kind;
    QString groupId;
    UICommonWordImporter::Outcome outcome = UICommonWordImporter::NothingRead;
    QList<UICommonWordInfo*> records;
    QVector<UICommonWordRow> rows;
    std::shared_ptr<const CommonWordSnapshot> copy;
};

namespace {

// Every node, walked without recursion.
void MoveToThread(const QList<UICommonWordInfo*>& records, QThread* target)
{
    QList<UICommonWordInfo*> open = records;
    while (!open.isEmpty()) {
        UICommonWordInfo* node = open.takeLast();
        if (!node)
            continue;
        node->moveToThread(target);
        open.append(node->ChildList());
    }
}

} // namespace

UICommonWordImportJob::UICommonWordImportJob(QObject* parent, QString reader)
    : QObject(parent)
    , m_reader(std::move(reader))
{
}

UICommonWordImportJob::~UICommonWordImportJob() = default;

bool UICommonWordImportJob::Start(const QString& fileName, const QString& kind, const QString& groupId)
{
    if (m_running)
        return false;
    m_running = true;
    auto work = std::make_shared<Work>();
    work->fileName = fileName;
    work->kind = kind;
    work->groupId = groupId;
    QThread* home = thread();
    QThread* worker = QThread::create([work, home, reader = m_reader] {
        work->outcome = UICommonWordImporter::ReadFile(work->fileName, work->kind, &work->records, reader);
        // The group is read through the store's facade, which locks.
        if (work->outcome == UICommonWordImporter::Read)
            work->outcome = UICommonWordImporter::PrepareForGroup(&work->records, work->groupId, &work->copy);
        if (work->outcome != UICommonWordImporter::Read)
            qDeleteAll(std::exchange(work->records, {}));
        // Read here too: tens of thousands of records read on the GUI thread held it.
        work->rows = UICommonWordRows::Flatten(work->records);
        // The records go on to the window and the store, on the job's thread.
        MoveToThread(work->records, home);
    });
    // The thread is deleted on this thread's loop once it has run; the work
    // lives until both it and the answer are done with.
    connect(worker, &QThread::finished, this, [this, work] { Finish(work); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
    return true;
}

void UICommonWordImportJob::Finish(const std::shared_ptr<Work>& work)
{
    m_running = false;
    const QList<UICommonWordInfo*> records = std::exchange(work->records, {});
    emit S_Read(work->outcome, records, std::exchange(work->rows, {}), std::exchange(work->copy, {}));
}
