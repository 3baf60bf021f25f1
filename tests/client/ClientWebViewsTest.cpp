#include "ChatPagesTestSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UIWebEngineLoader.h"
#include "UIWebView.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebView>

#include <gtest/gtest.h>

#include <memory>

namespace {

QString BinDir()
{
    return qEnvironmentVariable("TV_BIN_DIR");
}

QString EngineLibrary()
{
    return BinDir() + QStringLiteral("/libTvClientWeb.so");
}

} // namespace

TEST(ClientWebViews, TheLibraryLoadsOnAWorkerAndTheEngineIsInstalledOnTheGuiThread)
{
    UIWebEngineLoader loader(EngineLibrary());
    QSignalSpy installed(&loader, &UIWebEngineLoader::S_Installed);
    QSignalSpy finished(&loader, &UIWebEngineLoader::S_LoadFinished);
    loader.LoadInBackground();
    // Installed only when the GUI thread takes it.
    EXPECT_FALSE(loader.IsInstalled());
    ASSERT_TRUE(installed.wait(TvTestTime::Scaled(10000)));
    ASSERT_TRUE(loader.IsInstalled());
    // The engine sets itself up on a turn of its own; views wait for that.
    EXPECT_TRUE(loader.IsLoading());
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(finished.wait(TvTestTime::Scaled(10000)));
    EXPECT_FALSE(loader.IsLoading());
    IUIWebEngine* engine = loader.Engine();
    ASSERT_NE(engine, nullptr);
    std::unique_ptr<QWidget> view(engine->NewView(nullptr));
    EXPECT_NE(qobject_cast<QWebView*>(view.get()), nullptr);
    EXPECT_EQ(installed.size(), 1);
}

TEST(ClientWebViews, TheEngineSetsItselfUpAPartATurnWithOtherTimersBetween)
{
    UIWebEngineLoader loader(EngineLibrary());
    QSignalSpy installed(&loader, &UIWebEngineLoader::S_Installed);
    QSignalSpy finished(&loader, &UIWebEngineLoader::S_LoadFinished);
    // Another timer of the program: its turns while the engine sets itself up.
    int turnsBetween = 0;
    QTimer other;
    other.setInterval(0);
    QObject::connect(&other, &QTimer::timeout, [&] {
        if (!installed.isEmpty() && finished.isEmpty())
            ++turnsBetween;
    });
    other.start();
    loader.LoadInBackground();
    ASSERT_TRUE(finished.wait(TvTestTime::Scaled(10000)));
    // Caches, pictures, page, frame, document and script: six parts before
    // the page is freed, none of them run back to back with another.
    EXPECT_GE(turnsBetween, 6);
    std::unique_ptr<QWidget> view(loader.Engine()->NewView(nullptr));
    EXPECT_EQ(loader.Engine()->Evaluate(view.get(), QStringLiteral("6 * 7")).toInt(), 42);
}

TEST(ClientWebViews, AnEngineAskedForWhileLoadingWaitsForTheLoadAndIsInstalledOnce)
{
    UIWebEngineLoader loader(EngineLibrary());
    QSignalSpy installed(&loader, &UIWebEngineLoader::S_Installed);
    loader.LoadInBackground();
    EXPECT_NE(loader.Engine(), nullptr);
    EXPECT_EQ(installed.size(), 1);
    // The worker's own report, which comes afterwards, installs nothing again.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(installed.size(), 1);
}

TEST(ClientWebViews, AMissingOrForeignLibraryGivesNoEngine)
{
    TestSupport::ScopedHome home;
    // The crash-dump library lies beside the client but is no engine.
    for (const QString& path : {QStringLiteral("/nonexistent/libTvClientWeb.so"), QStringLiteral("libTvClientWeb.so"),
                                BinDir() + QStringLiteral("/libDumpTool.so")}) {
        UIWebEngineLoader loader(path);
        EXPECT_EQ(loader.Engine(), nullptr) << path.toStdString();
        EXPECT_EQ(loader.Engine(), nullptr) << path.toStdString();
        EXPECT_FALSE(loader.IsInstalled()) << path.toStdString();
    }
}

TEST(ClientWebViews, TheLibraryLoadsOnceTheWindowHasPainted)
{
    UIWebEngineLoader loader(EngineLibrary());
    QSignalSpy installed(&loader, &UIWebEngineLoader::S_Installed);
    QWidget window;
    window.resize(200, 100);
    loader.LoadAfterFirstPaint(&window);
    QCoreApplication::processEvents();
    EXPECT_FALSE(loader.IsInstalled());
    window.show();
    ASSERT_TRUE(installed.wait(TvTestTime::Scaled(10000)));
    EXPECT_TRUE(loader.IsInstalled());
}

TEST(ClientWebViews, AViewThatGoesWhileLoadingReportsNothing)
{
    // A server that takes the request and never answers: the load stays open.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    auto* view = new UIWebView;
    ASSERT_NE(view->EngineView(), nullptr);
    QSignalSpy finished(view, &UIWebView::S_LoadFinished);
    QSignalSpy started(view, &UIWebView::S_LoadStarted);
    QSignalSpy connected(&silent, &QTcpServer::newConnection);
    view->Load(QUrl(QStringLiteral("http://127.0.0.1:%1/slow").arg(silent.serverPort())));
    ASSERT_TRUE(connected.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(started.size(), 1);
    delete view;
    EXPECT_EQ(finished.size(), 0);
}

TEST(ClientWebViews, TheViewPassesOnWhatItsPageReportsAlsoAfterItsPageIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.html");
    ASSERT_TRUE(TestSupport::WriteAll(path, "<html><head><meta charset=\"utf-8\"><title>标题</title>"
                                                  "<script>var ready = 1;</script></head><body>text</body></html>"));
    for (const bool errorPages : {false, true}) {
        UIWebView view;
        if (errorPages)
            view.ShowErrorPages();
        QSignalSpy started(&view, &UIWebView::S_LoadStarted);
        QSignalSpy finished(&view, &UIWebView::S_LoadFinished);
        QSignalSpy cleared(&view, &UIWebView::S_WindowObjectCleared);
        QSignalSpy titles(&view, &UIWebView::S_TitleChanged);
        QSignalSpy urls(&view, &UIWebView::S_UrlChanged);
        view.Load(QUrl::fromLocalFile(path));
        ASSERT_TRUE(finished.wait(TvTestTime::Scaled(10000))) << errorPages;
        EXPECT_TRUE(finished.first().first().toBool()) << errorPages;
        EXPECT_EQ(started.size(), 1) << errorPages;
        EXPECT_GE(cleared.size(), 1) << errorPages;
        EXPECT_EQ(view.Title(), QStringLiteral("标题")) << errorPages;
        ASSERT_FALSE(titles.isEmpty()) << errorPages;
        EXPECT_EQ(titles.last().first().toString(), QStringLiteral("标题")) << errorPages;
        ASSERT_FALSE(urls.isEmpty()) << errorPages;
        EXPECT_EQ(view.DocumentUrl(), QUrl::fromLocalFile(path)) << errorPages;
        EXPECT_EQ(view.Evaluate(QStringLiteral("document.body.textContent")).toString(), QStringLiteral("text"));
    }
}

TEST(ClientWebViews, TheProgramDoesNotLinkTheWebEngine)
{
    QFile program(BinDir() + QStringLiteral("/ToviraClient_EP"));
    ASSERT_TRUE(program.open(QIODevice::ReadOnly));
    const QByteArray bytes = program.readAll();
    EXPECT_FALSE(bytes.contains("libQt5WebKit")) << "the client names the engine's libraries";
    EXPECT_TRUE(QFile::exists(EngineLibrary()));
}

TEST(ClientWebViews, AViewPutOffGetsItsPageOnALaterTurnWithTheCallsMadeBeforeInTheirOrder)
{
    QTemporaryDir dir;
    const QString first = dir.path() + QStringLiteral("/first.html");
    const QString second = dir.path() + QStringLiteral("/second.html");
    ASSERT_TRUE(TestSupport::WriteAll(first, "<html><head><title>first</title></head><body>1</body></html>"));
    ASSERT_TRUE(TestSupport::WriteAll(second, "<html><head><title>second</title></head><body>2</body></html>"));
    UIWebView::PutOffViews(true);
    UIWebView view;
    UIWebView::PutOffViews(false);
    UIWebView now;
    // Views made afterwards are made at once.
    EXPECT_NE(now.EngineView(), nullptr);
    EXPECT_FALSE(now.IsWaiting());

    ASSERT_TRUE(view.IsWaiting());
    EXPECT_EQ(view.EngineView(), nullptr);
    // Laid out as it will be once its engine view is in.
    EXPECT_EQ(view.sizeHint(), now.sizeHint());
    QSignalSpy made(&view, &UIWebView::S_EngineViewMade);
    QSignalSpy finished(&view, &UIWebView::S_LoadFinished);
    view.RestrictContent(true);
    view.Load(QUrl::fromLocalFile(first));
    view.Load(QUrl::fromLocalFile(second));
    // Nothing to read yet, and nothing made on the spot.
    EXPECT_FALSE(view.Evaluate(QStringLiteral("1 + 1")).isValid());
    EXPECT_TRUE(view.Title().isEmpty());
    EXPECT_EQ(made.size(), 0);

    ASSERT_TRUE(made.wait(TvTestTime::Scaled(10000)));
    EXPECT_FALSE(view.IsWaiting());
    ASSERT_NE(view.EngineView(), nullptr);
    EXPECT_EQ(view.EngineView()->parentWidget(), &view);
    // The second load replaces the first: its page is the one that stays.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return view.Title() == QLatin1String("second"); }, 10000))
        << view.Title().toStdString();
    EXPECT_EQ(view.DocumentUrl(), QUrl::fromLocalFile(second));
    EXPECT_EQ(view.Evaluate(QStringLiteral("document.body.textContent")).toString(), QStringLiteral("2"));
    EXPECT_EQ(made.size(), 1);
}

// The kept calls are made on the turn after the engine view: a call made in
// between must still come after them.
TEST(ClientWebViews, ACallMadeJustAfterAPutOffViewIsMadeComesAfterTheCallsKeptForIt)
{
    QTemporaryDir dir;
    const QString kept = dir.path() + QStringLiteral("/kept.html");
    const QString later = dir.path() + QStringLiteral("/later.html");
    ASSERT_TRUE(TestSupport::WriteAll(kept, "<html><head><title>kept</title></head><body>1</body></html>"));
    ASSERT_TRUE(TestSupport::WriteAll(later, "<html><head><title>later</title></head><body>2</body></html>"));
    UIWebView::PutOffViews(true);
    UIWebView view;
    UIWebView::PutOffViews(false);
    view.Load(QUrl::fromLocalFile(kept));
    QSignalSpy made(&view, &UIWebView::S_EngineViewMade);
    ASSERT_TRUE(made.wait(TvTestTime::Scaled(10000)));
    view.Load(QUrl::fromLocalFile(later));
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return view.Title() == QLatin1String("later"); }, 10000))
        << view.Title().toStdString();
    // Nothing kept is left to replace it.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(view.DocumentUrl(), QUrl::fromLocalFile(later));
}

// A first page is one long event: views put off never parse theirs in one
// pass. The first one's page waits for a server that does not answer; the
// next view's page starts only once it has finished, or after the wait when
// it does not, and a view that goes while loading holds nobody back.
TEST(ClientWebViews, ViewsPutOffLoadTheirFirstPagesOneAtATime)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a.html");
    const QString b = dir.path() + QStringLiteral("/b.html");
    const QString c = dir.path() + QStringLiteral("/c.html");
    const QByteArray held = "<html><head><title>a</title></head><body><img src=\"http://127.0.0.1:" +
                            QByteArray::number(silent.serverPort()) + "/slow.png\"></body></html>";
    ASSERT_TRUE(TestSupport::WriteAll(a, held));
    ASSERT_TRUE(TestSupport::WriteAll(b, "<html><head><title>b</title></head><body>b</body></html>"));
    ASSERT_TRUE(TestSupport::WriteAll(c, "<html><head><title>c</title></head><body>c</body></html>"));
    for (const bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "the server answers" : "the server never answers");
        const int wait = answered ? TvTestTime::Scaled(600000) : 50;
        UIWebView::PutOffViews(true);
        UIWebView first(nullptr, wait);
        UIWebView pageless(nullptr, wait);
        auto* going = new UIWebView(nullptr, wait);
        UIWebView last(nullptr, wait);
        UIWebView::PutOffViews(false);
        QStringList order;
        const auto watch = [&order](UIWebView* view, const QString& name) {
            QObject::connect(view, &UIWebView::S_LoadStarted, [&order, name] { order << name + QStringLiteral(" starts"); });
            QObject::connect(view, &UIWebView::S_LoadFinished, [&order, name] { order << name + QStringLiteral(" ends"); });
        };
        watch(&first, QStringLiteral("a"));
        watch(going, QStringLiteral("b"));
        watch(&last, QStringLiteral("c"));
        first.Load(QUrl::fromLocalFile(a));
        pageless.RestrictContent(true);
        going->Load(QUrl::fromLocalFile(b));
        last.Load(QUrl::fromLocalFile(c));
        QObject::connect(going, &UIWebView::S_LoadStarted, going, [going] { going->deleteLater(); });

        ASSERT_TRUE(TvTestTime::WaitFor([&] { return silent.hasPendingConnections(); }, 10000));
        std::unique_ptr<QTcpSocket> request(silent.nextPendingConnection());
        if (answered) {
            // Many turns go by while the first page waits: nobody else starts.
            for (int turn = 0; turn < 50; ++turn)
                QCoreApplication::processEvents();
            EXPECT_EQ(order, QStringList({"a starts"}));
            request->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            request->flush();
            request->close();
        }
        ASSERT_TRUE(TvTestTime::WaitFor([&] { return last.Title() == QLatin1String("c"); }, 10000))
            << order.join(", ").toStdString();
        EXPECT_EQ(first.Title(), QStringLiteral("a"));
        EXPECT_FALSE(pageless.IsWaiting());
        ASSERT_GE(order.size(), 3) << order.join(", ").toStdString();
        EXPECT_EQ(order.at(0), QStringLiteral("a starts"));
        EXPECT_EQ(order.at(1), answered ? QStringLiteral("a ends") : QStringLiteral("b starts")) << order.join(", ").toStdString();
        EXPECT_EQ(order.mid(order.size() - 2), QStringList({"c starts", "c ends"})) << order.join(", ").toStdString();
        EXPECT_EQ(order.count(QStringLiteral("b starts")), 1) << order.join(", ").toStdString();
    }
}

TEST(ClientWebViews, AViewPutOffThatGoesBeforeItsTurnMakesNothing)
{
    QWidget holder;
    UIWebView::PutOffViews(true);
    auto* view = new UIWebView(&holder);
    UIWebView::PutOffViews(false);
    view->Load(QUrl(QStringLiteral("about:blank")));
    delete view;
    // Its turn comes and goes without it.
    UIWebView later;
    EXPECT_NE(later.EngineView(), nullptr);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(holder.findChildren<QWidget*>().isEmpty());
}
