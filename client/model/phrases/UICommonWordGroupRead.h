#pragma once

#include "UICommonWordRows.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class QThread;

// Reads a phrase group's rows for a tree view: a small group at once, a
// large one on a worker thread (read in the store under its lock, no copy of
// the records), so the window that asked appears at once. The rows come
// with S_Read on this object's thread. Anything that changes the group while
// a read is under way must Finish it first: a change the worker read as well
// would be shown twice.
class UICommonWordGroupRead : public QObject
{
    Q_OBJECT
public:
    // The most entries read on the caller's thread.
    static const int kReadAtOnce = 2000;

    explicit UICommonWordGroupRead(QObject* parent = nullptr);
    // Waits for a read under way: the worker reads the store.
    ~UICommonWordGroupRead() override;

    // S_Read comes before Start returns for a small group, later otherwise.
    void Start(const QString& groupId);
    bool IsReading() const { return m_worker != nullptr; }
    // Waits for the read under way; its S_Read comes before Finish returns.
    void Finish();

signals:
    // The group's rows, parents before children; none when the group is gone.
    void S_Read(const QVector<UICommonWordRow>& rows);

private:
    struct Work;
    static QVector<UICommonWordRow> Read(const QString& groupId);
    void Deliver(quint64 number);

    QPointer<QThread> m_worker;
    std::shared_ptr<Work> m_work;
    quint64 m_number = 0;
};
