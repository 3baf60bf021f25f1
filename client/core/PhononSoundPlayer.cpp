#include "PhononSoundPlayer.h"

#include "LogHelper.h"

#include <QMetaObject>
#include <QUrl>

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
    if (!m_media) {
        const Phonon::MediaSource source(QUrl::fromLocalFile(m_filePath));
        m_media = Phonon::createPlayer(Phonon::NotificationCategory, source);
        connect(m_media, &Phonon::MediaObject::finished, this, &IUISoundPlayer::S_Finished);
        // A sound that cannot play ends too, or message tips would stay muted.
        connect(m_media, &Phonon::MediaObject::stateChanged, this, [this](Phonon::State state) {
            if (state == Phonon::ErrorState) {
                LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                                   QStringLiteral("sound failed: %1 (%2)")
                                                       .arg(m_filePath, m_media->errorString()));
                emit S_Finished();
            }
        });
    }
    m_media->play();
#else
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("built without sound output: %1").arg(m_filePath));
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
