#pragma once

#include "IUIWebEngine.h"

#include <QLibrary>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>

class QThread;

// Loads the client's web engine (libTvClientWeb.so beside the program) so
// that its cost comes after the login window: the loading runs on a worker
// thread once that window has painted, and the engine is installed on the GUI
// thread. A view asked for earlier waits for the load, or makes it.
class UIWebEngineLoader : public QObject
{
    Q_OBJECT

public:
    // The program's loader, of DefaultPath() or the linked engine.
    static UIWebEngineLoader* GetInstance();
    explicit UIWebEngineLoader(const QString& path, TvClientWebEngineFn linked = nullptr);
    ~UIWebEngineLoader() override;

    // "<program folder>/libTvClientWeb.so".
    static QString DefaultPath();
    // A program that links the engine itself hands its entry here before the
    // engine is first asked for; nothing is loaded then.
    static void UseLinkedEngine(TvClientWebEngineFn entry);

    // Loads in the background once the window has painted.
    void LoadAfterFirstPaint(QObject* window);
    void LoadInBackground();
    // The engine, loaded now (or waited for) when it is not there yet; null
    // when the library is missing or broken, which is logged once.
    IUIWebEngine* Engine();
    bool IsInstalled() const { return m_engine != nullptr; }
    // The library is being loaded on the worker (Engine() would wait for it),
    // or the engine installed is not set up yet (its first view would set it up).
    bool IsLoading() const;

signals:
    void S_Installed();
    // The worker's load is over, the engine installed and set up, or not installed.
    void S_LoadFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void R_WorkerFinished();
    void Install();
    void WarmUpStep();
    void Fail(const QString& reason);

    QString m_path;
    TvClientWebEngineFn m_linked = nullptr;
    QLibrary m_library;
    QPointer<QThread> m_worker;
    std::atomic<bool> m_loaded{false};
    bool m_failed = false;
    bool m_warming = false;
    // Each step of the warm-up on a turn of the event loop of its own.
    QTimer m_warmTurn;
    int m_warmStep = 0;
    QPointer<QObject> m_warmPage;
    IUIWebEngine* m_engine = nullptr;
};
