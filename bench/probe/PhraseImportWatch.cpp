#include "PhraseImportWatch.h"

#include "ProbeApplication.h"

#include "GlobalConstants.h"
#include "UISettingCommonWordWnd.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "SlicedFree.h"
#include "UICommonWordInfo.h"

#include <QTimer>

#include <cstdio>

PhraseImportWatch::PhraseImportWatch()
    : m_imports(qEnvironmentVariable("TV_BENCH_IMPORTS").split(QLatin1Char(';'), Qt::SkipEmptyParts))
    , m_runs(qMax(1, qEnvironmentVariableIntValue("TV_BENCH_RUNS")))
{
    // The main window builds its panels after the login: the first import
    // waits for the event loop to be free of that.
    m_clock.StartAtLogin([this] { QTimer::singleShot(1000, this, [this] { StartNext(); }); });
}

void PhraseImportWatch::StartNext()
{
    if (m_imports.isEmpty()) {
        std::printf("phrases probe: done\n");
        std::fflush(stdout);
        return;
    }
    // "name=kind:file"
    const QString import = m_imports.first();
    const QString what = import.section(QLatin1Char('='), 1);
    DbUiService::GetInstance()->CommonWordService()->SetCommonWordInfo(UICommonWordInfo(),
                                                                        GlobalConst::OwnPhraseGroup);
    m_window = UISettingCommonWordWnd::Open(GlobalConst::OwnPhraseGroup);
    connect(m_window, &UISettingCommonWordWnd::S_ImportFinished, this, &PhraseImportWatch::Finished);
    ProbeApplication::Mark(import.section(QLatin1Char('='), 0, 0), "begins");
    m_stall.Start();
    m_took.start();
    if (!m_window->ImportCommonWord(what.section(QLatin1Char(':'), 1), what.section(QLatin1Char(':'), 0, 0)))
        Finished(false);
}

void PhraseImportWatch::Finished(bool imported)
{
    const double ms = m_took.nsecsElapsed() / 1e6;
    // The import ends inside a GUI-thread step: its gap counts too.
    const double stallMs = m_stall.Stop();
    ProbeApplication::Mark(m_imports.first().section(QLatin1Char('='), 0, 0), "ends; the window closes");
    // Then the window is closed as the agent would, and the longest stall
    // is taken again until the window and every row it held are gone.
    m_stall.Start();
    if (m_window)
        m_window->close();
    // What the group holds after the import: an import that stopped short
    // would otherwise pass for a fast one.
    const int words = DbUiService::GetInstance()->CommonWordService()->CountCommonWords(GlobalConst::OwnPhraseGroup);
    WaitForTheWindowToGo([this, ms, stallMs, imported, words] {
        const double closeStallMs = m_stall.Stop();
        ProbeApplication::Mark(m_imports.first().section(QLatin1Char('='), 0, 0), "closed");
        std::printf("phrases probe: report name=%s ms=%.1f stall_ms=%.1f close_stall_ms=%.1f imported=%d words=%d\n",
                    qPrintable(m_imports.first().section(QLatin1Char('='), 0, 0)), ms, stallMs, closeStallMs,
                    imported ? 1 : 0, words);
        std::fflush(stdout);
        if (++m_run >= m_runs) {
            m_run = 0;
            m_imports.removeFirst();
        }
        StartNext();
    });
}

void PhraseImportWatch::WaitForTheWindowToGo(const std::function<void()>& then)
{
    if (!m_window && SlicedFree::GetInstance()->PendingCount() == 0) {
        then();
        return;
    }
    QTimer::singleShot(5, this, [this, then] { WaitForTheWindowToGo(then); });
}
