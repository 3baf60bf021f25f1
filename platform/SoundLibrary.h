#pragma once

#include <QString>

#include <functional>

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

// Whether the library has been looked up (CreatePlayer then costs no loading).
bool IsLoaded(const QString& libraryPath = DefaultPath());
// Loads the library on a worker thread: mapping it and its audio libraries
// takes some 20 ms, which the GUI thread should not spend in one event. Calls
// loaded on the caller's thread once it is looked up (or failed), unless
// context is gone by then; at once when it already is.
void LoadInBackground(QObject* context, std::function<void()> loaded, const QString& libraryPath = DefaultPath());

} // namespace SoundLibrary
