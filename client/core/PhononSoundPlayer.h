#pragma once

#include "IUISoundPlayer.h"

#include <QString>

// A notification sound played through Phonon's notification category, by
// the sound library the client loads when it first plays one (SoundLibrary),
// on a worker thread: the first sound plays once it is loaded. Without that
// library (a build without Phonon) it reports the end at once, so the caller
// never waits.
class PhononSoundPlayer : public IUISoundPlayer
{
    Q_OBJECT
public:
    explicit PhononSoundPlayer(const QString& filePath, QObject* parent = nullptr);
    PhononSoundPlayer(const QString& filePath, const QString& libraryPath, QObject* parent = nullptr);
    ~PhononSoundPlayer() override;

    void Play() override;
    void Stop() override;

private slots:
    void R_Failed(const QString& error);

private:
    void PlayLoaded();

    QString m_filePath;
    QString m_libraryPath;
    QObject* m_sound = nullptr;
    bool m_tried = false;
    bool m_loading = false;
    bool m_stopped = false;
};
