#pragma once

#include "IDumpTool.h"

#include <QList>

// A crash-dump library that loads or not as the test says, recording every
// call, also those made after a failed load.
class FakeDumpTool : public IDumpTool
{
public:
    struct EnableCall
    {
        QString dumpName;
        int flag;
        QString dumpFolder;
    };

    // What Load answers (true at first); a failure comes with this reason.
    void SetLoadResult(bool ok, const QString& error = QStringLiteral("not found"));

    bool Load() override;
    QString ErrorString() const override;
    void SetDumpLevel(int level) override;
    void Enable(const QString& dumpName, int flag, const QString& dumpFolder) override;

    int LoadCalls() const { return m_loadCalls; }
    const QList<int>& Levels() const { return m_levels; }
    const QList<EnableCall>& Enables() const { return m_enables; }

private:
    bool m_loadResult = true;
    QString m_error;
    QString m_lastError;
    int m_loadCalls = 0;
    QList<int> m_levels;
    QList<EnableCall> m_enables;
};
