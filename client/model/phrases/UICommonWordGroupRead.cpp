/*
 * Reads a small group on the spot and a large one on a worker thread, and hands the rows out with
 * S_Read. The worker fills a Work that both sides share, and Deliver takes it on this object's
 * thread.
 */
#include "UICommonWordGroupRead.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "UICommonWordInfo.h"

#include <QThread>

#include <utility>

struct UICommonWordGroupRead::Work
{
    QString groupId;
    QVector<UICommonWordRow> rows;
};

namespace {

DbUiCommonWordService* GroupStore()
{
    return DbUiService::GetInstance()->CommonWordService();
}

} // namespace

UICommonWordGroupRead::UICommonWordGroupRead(QObject* parent)
    : QObject(parent)
{
}

UICommonWordGroupRead::~UICommonWordGroupRead()
{
    if (m_worker)
        m_worker->wait();
}

QVector<UICommonWordRow> UICommonWordGroupRead::Read(const QString& groupId)
{
    QVector<UICommonWordRow> rows;
    // Flattened inside the callback, while the store still holds the group for us; a null root
    // leaves the rows empty.
    GroupStore()->ReadCommonWordGroup(groupId, [&rows](const UICommonWordInfo* root) {
        if (root)
            rows = UICommonWordRows::Flatten(root->ChildList());
    });
    return rows;
}

void UICommonWordGroupRead::Start(const QString& groupId)
{
    Finish();
    // Raised for small groups too, so a finished signal still queued from an older read no longer
    // matches.
    const quint64 number = ++m_number;
    if (GroupStore()->CountCommonWords(groupId, kReadAtOnce) <= kReadAtOnce) {
        emit S_Read(Read(groupId));
        return;
    }
    m_work = std::make_shared<Work>();
    m_work->groupId = groupId;
    std::shared_ptr<Work> work = m_work;
    m_worker = QThread::create([work] { work->rows = Read(work->groupId); });
    connect(m_worker, &QThread::finished, this, [this, number] { Deliver(number); });
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void UICommonWordGroupRead::Finish()
{
    if (!m_worker)
        return;
    m_worker->wait();
    Deliver(m_number);
}

void UICommonWordGroupRead::Deliver(quint64 number)
{
    // A read already handed over by Finish comes back here once more.
    if (number != m_number || !m_work)
        return;
    // Both members are cleared before the signal, so a receiver may call Start again from its
    // slot.
    m_worker = nullptr;
    const std::shared_ptr<Work> work = std::move(m_work);
    emit S_Read(std::exchange(work->rows, {}));
}
