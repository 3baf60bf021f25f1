#pragma once

#include <QApplication>

#include <functional>

// The client's application object with a meter: the processor time the GUI
// thread spends handling events (every timer, posted call, paint and input
// goes through notify), without what waiting for them costs.
class ProbeApplication : public QApplication
{
public:
    ProbeApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Processor time spent handling events on the GUI thread so far, in nanoseconds.
    static qint64 HandlingNs();
    // Called after each event the GUI thread handled (outermost only) with
    // the processor time it took, in nanoseconds.
    static void SetHandledObserver(std::function<void(qint64)> observer);
    // Events for this receiver (a probe's own ticking timer) are not counted:
    // the meter measures the client, not itself.
    static void LeaveOut(QObject* receiver);
    // With the trace on, notes on standard error that a measured step begins
    // or ends, with its monotonic time, to place the traced events in it.
    static void Mark(const QString& step, const char* what);

private:
    int m_depth = 0;
    qint64 m_startedNs = 0;
};
