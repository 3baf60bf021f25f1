#include "SoundLibrary.h"

#include "SoundApi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <utility>

namespace SoundLibrary {

namespace {
struct Entry
{
    TvSoundCreateFn create = nullptr;
    QString failure;
};

Entry Load(const QString& path)
{
    if (!QFileInfo(path).isAbsolute() || !QFileInfo(path).isFile())
        return Entry{nullptr, QStringLiteral("not found: %1").arg(path)};
    // Never unloaded: the QLibrary object goes, the library stays mapped.
    QLibrary library(path);
    if (!library.load())
        return Entry{nullptr, library.errorString()};
    const auto create = reinterpret_cast<TvSoundCreateFn>(library.resolve(TV_SOUND_CREATE));
    return Entry{create, create ? QString() : QStringLiteral("%1 lacks %2").arg(path, QStringLiteral(TV_SOUND_CREATE))};
}

QHash<QString, Entry>& Loaded()
{
    static QHash<QString, Entry> loaded;
    return loaded;
}

// Each library is looked up once (GUI thread).
const Entry& Resolve(const QString& path)
{
    QHash<QString, Entry>& loaded = Loaded();
    auto it = loaded.find(path);
    if (it == loaded.end())
        it = loaded.insert(path, Load(path));
    return *it;
}

struct Waiter
{
    QPointer<QObject> context;
    std::function<void()> loaded;
};

// The callers waiting for a library the worker is loading.
QHash<QString, QList<Waiter>>& Waiting()
{
    static QHash<QString, QList<Waiter>> waiting;
    return waiting;
}

void LoadedOnWorker(const QString& path)
{
    // Mapped by the worker: looking it up here costs no loading.
    Resolve(path);
    for (const Waiter& waiter : Waiting().take(path)) {
        if (waiter.context)
            waiter.loaded();
    }
}
} // namespace

QString DefaultPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libTvSound.so");
}

QObject* CreatePlayer(const QString& filePath, QObject* parent, QString* error, const QString& libraryPath)
{
    const Entry& entry = Resolve(libraryPath);
    *error = entry.failure;
    QObject* player = entry.create ? entry.create(filePath.toUtf8().constData()) : nullptr;
    if (player)
        player->setParent(parent);
    return player;
}

bool IsLoaded(const QString& libraryPath)
{
    return Loaded().contains(libraryPath);
}

void LoadInBackground(QObject* context, std::function<void()> loaded, const QString& libraryPath)
{
    if (IsLoaded(libraryPath) || !QCoreApplication::instance()) {
        Resolve(libraryPath);
        loaded();
        return;
    }
    QHash<QString, QList<Waiter>>& waiting = Waiting();
    const bool started = waiting.contains(libraryPath);
    waiting[libraryPath].append(Waiter{context, std::move(loaded)});
    if (started)
        return;
    QThread* worker = QThread::create([libraryPath] {
        // The library stays mapped after this object goes, as after Load.
        QLibrary library(libraryPath);
        if (QFileInfo(libraryPath).isAbsolute() && QFileInfo(libraryPath).isFile())
            library.load();
    });
    QObject::connect(worker, &QThread::finished, QCoreApplication::instance(),
                     [libraryPath] { LoadedOnWorker(libraryPath); });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // A program that ends while the library loads waits for it: its set-up
    // would run while Qt is taken down around it.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, worker,
                     [worker] { worker->wait(); });
    worker->start();
}

} // namespace SoundLibrary
