#pragma once

#include <QList>
#include <QObject>

class UIChatInfo;

// Records that a view may still hold until the event loop next runs, freed
// together then: a collection of records costs one deferred event, not one
// each.
class DeferredRecordRelease : public QObject
{
public:
    // Takes the records (nulls and repeats allowed). Those with a parent, or
    // living in another thread, each go by their own deleteLater.
    static void Release(const QList<UIChatInfo*>& records);
    ~DeferredRecordRelease() override;

private:
    DeferredRecordRelease() = default;

    QList<UIChatInfo*> m_records;
};
