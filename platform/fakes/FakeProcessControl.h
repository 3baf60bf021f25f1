#pragma once

#include "IProcessControl.h"

#include <QList>

// Records the processes it is asked to end; ends none, this one included.
class FakeProcessControl : public IProcessControl
{
public:
    struct Call
    {
        qint64 pid;
        int exitCode;
    };

    void SetKillResult(bool ok) { m_result = ok; }
    bool KillProcess(qint64 pid, int exitCode) override;
    const QList<Call>& Calls() const { return m_calls; }

private:
    bool m_result = true;
    QList<Call> m_calls;
};
