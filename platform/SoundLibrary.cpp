#include "SoundLibrary.h"

#include "SoundApi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QObject>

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

// Each library is looked up once (GUI thread).
const Entry& Resolve(const QString& path)
{
    static QHash<QString, Entry> loaded;
    auto it = loaded.find(path);
    if (it == loaded.end())
        it = loaded.insert(path, Load(path));
    return *it;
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

} // namespace SoundLibrary
