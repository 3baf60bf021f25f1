#include "PhononSoundPlayer.h"

#include "LogHelper.h"
#include "SoundLibrary.h"

#include <QMetaObject>

PhononSoundPlayer::PhononSoundPlayer(const QString& filePath, QObject* parent)
    : IUISoundPlayer(parent)
    , m_filePath(filePath)
{
}

PhononSoundPlayer::~PhononSoundPlayer() = default;

void PhononSoundPlayer::Play()
{
    if (!m_tried) {
        m_tried = true;
        QString error;
        m_sound = SoundLibrary::CreatePlayer(m_filePath, this, &error);
        if (m_sound) {
            // The library's player speaks through signals and slots only.
            connect(m_sound, SIGNAL(finished()), this, SIGNAL(S_Finished()));
            connect(m_sound, SIGNAL(failed(QString)), this, SLOT(R_Failed(QString)));
        } else {
            LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                               QStringLiteral("no sound output (%1): %2").arg(error, m_filePath));
        }
    }
    if (m_sound)
        QMetaObject::invokeMethod(m_sound, "play");
    else
        QMetaObject::invokeMethod(this, &IUISoundPlayer::S_Finished, Qt::QueuedConnection);
}

void PhononSoundPlayer::Stop()
{
    if (m_sound)
        QMetaObject::invokeMethod(m_sound, "stop");
}

void PhononSoundPlayer::R_Failed(const QString& error)
{
    // A sound that cannot play ends too, or message tips would stay muted.
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), __LINE__,
                                       QStringLiteral("sound failed: %1 (%2)").arg(m_filePath, error));
    emit S_Finished();
}
