/*
 * Measures what bare web views cost in resident memory: opens one, reads the memory, opens the
 * others, reads again and prints both figures. Views already opened are hidden but stay alive in
 * the same widget, so the second figure holds them all. If a view does not load within ten seconds
 * the run ends with 1 and prints no report.
 */
#include "WebViewsFloor.h"

#include "ProbeClock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGridLayout>
#include <QWebFrame>
#include <QWebPage>
#include <QWebView>
#include <QWidget>

#include <cstdio>

namespace {
bool OpenView(QWidget* area, QGridLayout* layout)
{
    auto* view = new QWebView;
    bool loaded = false;
    QObject::connect(view, &QWebView::loadFinished, [&loaded](bool) { loaded = true; });
    view->setHtml(QStringLiteral("<html><body></body></html>"));
    // The views share one grid cell. Adding a view also makes it a child of the layout's widget,
    // which deletes it when RunWebViewsFloor returns.
    layout->addWidget(view, 0, 0);
    view->show();
    const QDeadlineTimer deadline(10000);
    // Loading goes on in the event loop, so it is turned here until the signal comes or the time
    // is up.
    while (!loaded && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // With a script context, as every page with a script has.
    view->page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.body"));
    view->hide();
    Q_UNUSED(area);
    return loaded;
}
} // namespace

int RunWebViewsFloor(int views)
{
    QWidget area;
    auto* layout = new QGridLayout(&area);
    area.resize(600, 400);
    area.show();
    if (!OpenView(&area, layout))
        return 1;
    QCoreApplication::processEvents();
    const qint64 firstKb = ProbeClock::ResidentKb();
    // Counts from 1 because the first view is open already; with views at 1 both figures are of
    // the same single view.
    for (int i = 1; i < views; ++i) {
        if (!OpenView(&area, layout))
            return 1;
    }
    QCoreApplication::processEvents();
    std::printf("webviews probe: report first_kb=%lld all_kb=%lld\n", firstKb, ProbeClock::ResidentKb());
    std::fflush(stdout);
    return 0;
}
