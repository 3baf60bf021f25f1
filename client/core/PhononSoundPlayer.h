#pragma once

#include "IUISoundPlayer.h"

#include <QString>

namespace Phonon {
class MediaObject;
}

// A notification sound played through Phonon's notification category. Built
// without Phonon it reports the end at once, so the caller never waits.
class PhononSoundPlayer : public IUISoundPlayer
{
    Q_OBJECT
public:
    explicit PhononSoundPlayer(const QString& filePath, QObject* parent = nullptr);
    ~PhononSoundPlayer() override;

    void Play() override;
    void Stop() override;

private:
    QString m_filePath;
    Phonon::MediaObject* m_media = nullptr;
};
