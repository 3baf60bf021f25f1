/*
 * Plays one sound file through Phonon and reports its end with S_Finished; without TV_HAVE_PHONON
 * it logs the file and still reports an end.
 */
#include "PhononSoundPlayer.h"

#include "LogHelper.h"

#include <QMetaObject>

#ifdef TV_HAVE_PHONON
#include <phonon/MediaObject>
#include <phonon/MediaSource>
#endif

PhononSoundPlayer::PhononSoundPlayer(const QString& filePath, QObject* parent)
    : IUISoundPlayer(parent)
    , m_filePath(filePath)
{
}

PhononSoundPlayer::~PhononSoundPlayer()
{
    delete m_media;
}

void PhononSoundPlayer::Play()
{
#ifdef TV_HAVE_PHONON
    // Made on the first Play and kept, so finished is connected only once.
    if (!m_media) {
        m_media = Phonon::createPlayer(Phonon::NotificationCategory, Phonon::MediaSource(m_filePath));
        connect(m_media, &Phonon::MediaObject::finished, this, &IUISoundPlayer::S_Finished);
    }
    m_media->play();
#else
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("built without sound output: %1").arg(m_filePath));
    // Queued, so S_Finished reaches the caller after Play has returned, not from inside it.
    QMetaObject::invokeMethod(this, &IUISoundPlayer::S_Finished, Qt::QueuedConnection);
#endif
}

void PhononSoundPlayer::Stop()
{
#ifdef TV_HAVE_PHONON
    if (m_media) {
        m_media->stop();
        m_media->clear();
    }
#endif
}
