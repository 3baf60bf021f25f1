// libTvSound.so: notification sounds through Phonon's notification category.
// A library of its own so the client loads Phonon, its audio server client
// and codecs only when it first plays a sound, not at every start.
#include "SoundApi.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUrl>

#include <phonon/MediaObject>
#include <phonon/MediaSource>

namespace {

class PhononSound : public QObject
{
    Q_OBJECT
public:
    explicit PhononSound(const QString& filePath)
        : m_media(Phonon::createPlayer(Phonon::NotificationCategory, Phonon::MediaSource(QUrl::fromLocalFile(filePath))))
    {
        m_media->setParent(this);
        connect(m_media, &Phonon::MediaObject::finished, this, &PhononSound::finished);
        connect(m_media, &Phonon::MediaObject::stateChanged, this, [this](Phonon::State state) {
            if (state == Phonon::ErrorState)
                emit failed(m_media->errorString());
        });
    }

public slots:
    void play()
    {
        // Without a Phonon backend nothing would ever end or fail.
        if (!m_media->isValid()) {
            QMetaObject::invokeMethod(this, [this] { emit failed(QStringLiteral("no Phonon backend")); },
                                      Qt::QueuedConnection);
            return;
        }
        m_media->play();
    }
    void stop()
    {
        if (!m_media->isValid())
            return;
        m_media->stop();
        m_media->clear();
    }

signals:
    void finished();
    void failed(QString error);

private:
    Phonon::MediaObject* m_media;
};

} // namespace

extern "C" Q_DECL_EXPORT QObject* TvSoundCreate(const char* filePathUtf8)
{
    return new PhononSound(QString::fromUtf8(filePathUtf8));
}

#include "TvSound.moc"
