#pragma once

#include "UICommonWordImporter.h"
#include "UICommonWordRows.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class CommonWordSnapshot;
class UICommonWordInfo;

// Reads one phrase file or workbook for an import on a worker thread and
// prepares its records for the group (UICommonWordImporter), so the window
// that asked keeps painting while a large file is read and parsed (a workbook
// through its helper process). What was read comes back on this object's
// thread with S_Read. A job that goes away first leaves the worker to finish
// and free what it read.
class UICommonWordImportJob : public QObject
{
    Q_OBJECT
public:
    // Workbooks are read by the helper program reader.
    explicit UICommonWordImportJob(QObject* parent = nullptr, QString reader = ExcelHelper::ReaderProgram());
    ~UICommonWordImportJob() override;

    // False while a read is still running.
    bool Start(const QString& fileName, const QString& kind, const QString& groupId);
    bool IsRunning() const { return m_running; }

signals:
    // outcome: UICommonWordImporter::Outcome; the records, prepared for the
    // group, are the receiver's (free them with qDeleteAll), empty unless
    // outcome is Read; rows are the records as a tree view shows them, and
    // copy a copy of them for the phrase file (null unless outcome is Read).
    void S_Read(int outcome, const QList<UICommonWordInfo*>& records, const QVector<UICommonWordRow>& rows,
                const std::shared_ptr<const CommonWordSnapshot>& copy);

private:
    struct Work;
    void Finish(const std::shared_ptr<Work>& work);

    const QString m_reader;
    bool m_running = false;
};
