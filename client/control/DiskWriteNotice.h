#pragma once

#include <QObject>
#include <QString>

// Tells the agent, once, in a corner tip, that the client's files could not
// be written (a full disk): the logs and settings saved meanwhile are lost.
class DiskWriteNotice : public QObject
{
    Q_OBJECT

public:
    static void Install();

    static const char* const kText;

private slots:
    void R_WriteFailed(QString path, QString reason);

private:
    DiskWriteNotice() = default;
};
