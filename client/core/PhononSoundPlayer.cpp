#include "PhononSoundPlayer.h"

#include "LogHelper.h"
#include "SoundLibrary.h"

#include <QMetaObject>
#include <QTimer>

PhononSoundPlayer::PhononSoundPlayer(const QString& filePath, QObject* parent)
    : PhononSoundPlayer(filePath, SoundLibrary::DefaultPath(), parent)
{
}

PhononSoundPlayer::PhononSoundPlayer(const QString& filePath, const QString& libraryPath, QObject* parent)
    : IUISoundPlayer(parent)
    , m_filePath(filePath)
    , m_libraryPath(libraryPath)
{
}

PhononSoundPlayer::~PhononSoundPlayer() = default;

void PhononSoundPlayer::Play()
{
    m_stopped = false;
    if (m_loading)
        return;
    if (!m_tried && !SoundLibrary::IsLoaded(m_libraryPath)) {
        m_loading = true;
        // Loaded after the event that asked (the login's window build plays a
        // sound): a library mapped beside it would hold up its page faults.
        QTimer::singleShot(0, this, [this] {
            SoundLibrary::LoadInBackground(this, [this] {
                m_loading = false;
                if (!m_stopped)
                    PlayLoaded();
            }, m_libraryPath);
        });
        return;
    }
    PlayLoaded();
}

void PhononSoundPlayer::PlayLoaded()
{
    if (!m_tried) {
        m_tried = true;
        QString error;
        m_sound = SoundLibrary::CreatePlayer(m_filePath, this, &error, m_libraryPath);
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
    m_stopped = true;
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
