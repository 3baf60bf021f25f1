/*
 * Reads an import file on its own thread and hands the result over by signal on the job's thread.
 * One read runs at a time; a start during a read returns false.
 */
#include "UICommonWordImportJob.h"

#include "UICommonWordInfo.h"

#include <QThread>

#include <utility>

struct UICommonWordImportJob::Work
{
    // Frees records that were never handed over, as when the job is destroyed before the thread
    // finishes and Finish is not called.
    ~Work() { qDeleteAll(records); }

    QString fileName;
    QString kind;
    UICommonWordImporter::Outcome outcome = UICommonWordImporter::NothingRead;
    QList<UICommonWordInfo*> records;
};

UICommonWordImportJob::UICommonWordImportJob(QObject* parent)
    : QObject(parent)
{
}

UICommonWordImportJob::~UICommonWordImportJob() = default;

bool UICommonWordImportJob::Start(const QString& fileName, const QString& kind)
{
    if (m_running)
        return false;
    m_running = true;
    auto work = std::make_shared<Work>();
    work->fileName = fileName;
    work->kind = kind;
    QThread* thread = QThread::create(
        [work] { work->outcome = UICommonWordImporter::ReadFile(work->fileName, work->kind, &work->records); });
    // The thread is deleted on this thread's loop once it has run; the work
    // lives until both it and the answer are done with.
    connect(thread, &QThread::finished, this, [this, work] { Finish(work); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

void UICommonWordImportJob::Finish(const std::shared_ptr<Work>& work)
{
    // Cleared before the signal, so a slot may start the next import at once.
    m_running = false;
    // Empties the work's list so its destructor does not delete the records; from here they belong
    // to the signal's receiver.
    const QList<UICommonWordInfo*> records = std::exchange(work->records, {});
    emit S_Read(work->outcome, records);
}
