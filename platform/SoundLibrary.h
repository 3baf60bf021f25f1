#pragma once

#include <QString>

class QObject;

// Loads libTvSound.so by absolute path from the program's own folder when a
// sound is first played, and keeps it loaded for the life of the process.
namespace SoundLibrary {

// "<program folder>/libTvSound.so".
QString DefaultPath();
// A player of the sound file (see SoundApi.h), parented to parent; null when
// the library is missing or broken, with the reason in error.
QObject* CreatePlayer(const QString& filePath, QObject* parent, QString* error,
                      const QString& libraryPath = DefaultPath());

} // namespace SoundLibrary
