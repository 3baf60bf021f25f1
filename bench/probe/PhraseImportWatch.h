#pragma once

#include "GuiStallProbe.h"
#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class UISettingCommonWordWnd;

// Imports phrases as the agent does once the main window is up: for each
// "name=kind:file" of TV_BENCH_IMPORTS (separated by ";"), TV_BENCH_RUNS
// times, it empties the agent's own phrases, opens the phrase window on them
// and imports the file into it (kind "swt" for a workbook, "me" for a phrase
// file). Each run prints "phrases probe: report name=<> ms=<> stall_ms=<>
// close_stall_ms=<> imported=<0|1>": the time from the import's start to its
// end, the longest gap of a 1 ms timer on the GUI thread meanwhile, and the
// longest gap from closing the window until it and its rows are freed;
// "phrases probe: done" ends the list.
class PhraseImportWatch : public QObject
{
public:
    PhraseImportWatch();

private:
    void StartNext();
    void Finished(bool imported);
    void WaitForTheWindowToGo(const std::function<void()>& then);

    ProbeClock m_clock;
    QStringList m_imports;
    int m_runs = 1;
    int m_run = 0;
    QPointer<UISettingCommonWordWnd> m_window;
    GuiStallProbe m_stall;
    QElapsedTimer m_took;
};
