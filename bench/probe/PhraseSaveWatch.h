#pragma once

#include "GuiStallProbe.h"
#include "ProbeClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <deque>
#include <functional>

class UICommonWordTreePanel;
class UISettingCommonWordWnd;
class UIWSCommonWordTreePanel;

// Saves the agent's phrases as the agent does, once the main window is up.
// For each count of TV_BENCH_PHRASE_COUNTS (separated by ","), the agent gets
// that many phrases in folders of 1,000, shown in the phrase tree; then,
// TV_BENCH_RUNS times: the management window is opened from the main
// window's 个人设置 › 常用语 ("open/<count>": until every row is shown), and
// "保存" pressed in it ("save/<count>"), and one phrase is changed as the rows of the
// edition-4 phrase tree hand a change over (through the rows themselves in
// edition 4, through the bus signals the rows' panel relays to in editions 1
// to 3): added to a folder ("add/<count>"), edited ("modify/<count>"),
// deleted ("delete/<count>"). Each prints "phrasesave probe: report name=<> ms=<>
// stall_ms=<> saved=<0|1> rebuilt=<0|1>": the time until the save was
// announced, the longest gap of a 1 ms timer on the GUI thread meanwhile, and
// whether the phrase tree was built again; "phrasesave probe: done" ends.
class PhraseSaveWatch : public QObject
{
public:
    PhraseSaveWatch();

private:
    void Plan();
    void Next();
    void GiveThePhrases(int count);
    void Measure(const QString& name, const std::function<void()>& start);
    // Opens the management window from its menu entry; then runs once its rows are all shown.
    void MeasureOpen(const QString& name, const std::function<void()>& then);
    void Report(double ms, double stallMs, bool rebuilt);
    void Announced();
    UIWSCommonWordTreePanel* Tree() const;
    UICommonWordTreePanel* StandardTree() const;
    // The personal root of the phrase tree shown; another one after a rebuild.
    const void* PersonalRoot() const;

    ProbeClock m_clock;
    std::deque<std::function<void()>> m_steps;
    QString m_name;
    bool m_waiting = false;
    const void* m_root = nullptr;
    QPointer<UISettingCommonWordWnd> m_window;
    GuiStallProbe m_stall;
    QElapsedTimer m_took;
};
