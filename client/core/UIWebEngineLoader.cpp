#include "UIWebEngineLoader.h"

#include "LogHelper.h"
#include "UISslDefaults.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QNetworkConfigurationManager>
#include <QThread>
#include <QTimer>
#include <QWidget>


namespace {
const char kSource[] = "core\\UIWebEngineLoader";
TvClientWebEngineFn g_linkedEntry = nullptr;

// The engine's first page asks whether the network is up, which loads Qt's
// network bearer plugins on the GUI thread: some 15 ms. Asked here first, on
// the loader's thread, they are loaded by then.
void PrepareNetworkState()
{
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QNetworkConfigurationManager networks;
    networks.isOnline();
    QT_WARNING_POP
}

// The engine's first page sets up its media framework (GStreamer) on the GUI
// thread; set up here first, on the loader's thread, the engine finds it done.
void PrepareMedia(QLibrary* library)
{
    using MediaInit = int (*)(int*, char***, void**);
    if (auto init = reinterpret_cast<MediaInit>(library->resolve("gst_init_check")))
        init(nullptr, nullptr, nullptr);
}
} // namespace

UIWebEngineLoader* UIWebEngineLoader::GetInstance()
{
    static UIWebEngineLoader* instance = new UIWebEngineLoader(DefaultPath(), g_linkedEntry);
    return instance;
}

UIWebEngineLoader::UIWebEngineLoader(const QString& path, TvClientWebEngineFn linked)
    : QObject(nullptr)
    , m_path(path)
    , m_linked(linked)
{
    m_warmTurn.setObjectName(QStringLiteral("webEngineWarmUp"));
    m_warmTurn.setSingleShot(true);
    m_warmTurn.setInterval(0);
    connect(&m_warmTurn, &QTimer::timeout, this, &UIWebEngineLoader::WarmUpStep);
}

UIWebEngineLoader::~UIWebEngineLoader()
{
    // The library stays loaded: its engine may still have views.
    if (m_worker)
        m_worker->wait();
    delete m_warmPage.data();
}

QString UIWebEngineLoader::DefaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libTvClientWeb.so");
}

void UIWebEngineLoader::UseLinkedEngine(TvClientWebEngineFn entry)
{
    g_linkedEntry = entry;
}

void UIWebEngineLoader::LoadAfterFirstPaint(QObject* window)
{
    if (!window || m_engine || m_worker || m_failed)
        return;
    window->installEventFilter(this);
}

bool UIWebEngineLoader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &UIWebEngineLoader::LoadInBackground);
    }
    return QObject::eventFilter(watched, event);
}

void UIWebEngineLoader::LoadInBackground()
{
    // The pages' requests need the TLS defaults: prepared beside the library,
    // on a worker of their own, rather than while the login window starts.
    UISslDefaults::GetInstance()->PrepareInBackground();
    if (m_engine || m_worker || m_failed || m_linked)
        return;
    if (!QFileInfo(m_path).isAbsolute() || !QFileInfo(m_path).isFile()) {
        Fail(QStringLiteral("not found: %1").arg(m_path));
        return;
    }
    m_library.setFileName(m_path);
    m_worker = QThread::create([this] {
        m_loaded = m_library.load();
        if (m_loaded) {
            PrepareNetworkState();
            PrepareMedia(&m_library);
        }
    });
    connect(m_worker, &QThread::finished, this, &UIWebEngineLoader::R_WorkerFinished);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    // A client that ends while the library loads waits for it: the library's
    // own set-up would run while the program takes Qt down around it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QThread* worker = m_worker;
        connect(app, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });
    }
    m_worker->start();
}

void UIWebEngineLoader::R_WorkerFinished()
{
    Install();
    if (!m_engine) {
        emit S_LoadFinished();
        return;
    }
    // The engine's first page sets up the engine itself, some tens of
    // milliseconds: on turns of their own (timer turns, so input and paints
    // come between), before the views that wait for the library make theirs,
    // and while the login window waits when there is one.
    m_warming = true;
    m_warmStep = 0;
    m_warmTurn.start();
}

void UIWebEngineLoader::WarmUpStep()
{
    // The parts of the engine's one-time set-up that can be had apart, in
    // the order a first page would do them, so that no real page pays them.
    switch (m_warmStep++) {
    case 0:
        // The caches are still empty: asking for them sets up the engine's
        // core, which the first page would otherwise do.
        m_engine->ClearMemoryCaches();
        break;
    case 1:
        m_engine->PreparePictures();
        break;
    case 2:
        m_warmPage = m_engine->NewPage();
        break;
    case 3:
        m_engine->MakeMainFrame(m_warmPage);
        break;
    case 4:
        m_engine->LoadEmptyDocument(m_warmPage);
        break;
    case 5:
        m_engine->RunFirstScript(m_warmPage);
        break;
    default:
        delete m_warmPage.data();
        m_warming = false;
        emit S_LoadFinished();
        return;
    }
    m_warmTurn.start();
}

bool UIWebEngineLoader::IsLoading() const
{
    return m_warming || (!m_engine && !m_failed && m_worker);
}

IUIWebEngine* UIWebEngineLoader::Engine()
{
    if (m_engine || m_failed)
        return m_engine;
    if (!m_worker)
        LoadInBackground();
    if (m_worker)
        m_worker->wait();
    Install();
    return m_engine;
}

void UIWebEngineLoader::Install()
{
    if (m_engine || m_failed)
        return;
    TvClientWebEngineFn entry = m_linked;
    if (!entry) {
        if (!m_loaded) {
            Fail(m_library.errorString());
            return;
        }
        entry = reinterpret_cast<TvClientWebEngineFn>(m_library.resolve(TV_CLIENT_WEB_ENGINE));
        if (!entry) {
            Fail(QStringLiteral("%1 lacks %2").arg(m_path, QStringLiteral(TV_CLIENT_WEB_ENGINE)));
            return;
        }
    }
    // Pages make requests of their own: not before the TLS defaults hold.
    UISslDefaults::GetInstance()->WaitReady();
    m_engine = entry();
    if (!m_engine) {
        Fail(QStringLiteral("%1 gave no engine").arg(m_path));
        return;
    }
    m_engine->Start();
    emit S_Installed();
}

void UIWebEngineLoader::Fail(const QString& reason)
{
    m_failed = true;
    LogHelper::GetInstance()->WriteErrorLog(QLatin1String(kSource), __LINE__,
                                            QStringLiteral("web pages cannot be shown: %1").arg(reason));
}
