#include "ChatPagesTestSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UIWebEngineLoader.h"
#include "UIWebView.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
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
