#pragma once

// The entry point of libTvSound.so, the sound output library the client loads
// from its own folder when it first plays a sound: it makes a player object of
// one sound file (UTF-8 path) with the slots play() and stop() and the signals
// finished() and failed(QString), owned by the caller.
class QObject;

extern "C" {
using TvSoundCreateFn = QObject* (*)(const char* filePathUtf8);
}

#define TV_SOUND_CREATE "TvSoundCreate"
