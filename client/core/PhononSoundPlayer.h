#pragma once

#include "IUISoundPlayer.h"

#include <QString>

// A notification sound played through Phonon's notification category, by
// the sound library the client loads when it first plays one (SoundLibrary).
// Without that library (a build without Phonon) it reports the end at once,
// so the caller never waits.
class PhononSoundPlayer : public IUISoundPlayer
{
    Q_OBJECT
public:
    explicit PhononSoundPlayer(const QString& filePath, QObject* parent = nullptr);
    ~PhononSoundPlayer() override;

    void Play() override;
    void Stop() override;

private slots:
    void R_Failed(const QString& error);

private:
    QString m_filePath;
    QObject* m_sound = nullptr;
    bool m_tried = false;
};
