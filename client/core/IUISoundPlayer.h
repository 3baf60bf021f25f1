#pragma once

#include <QObject>

// One notification sound. The view services controller makes one per sound,
// starts it, and on S_Finished stops it and lets it go.
class IUISoundPlayer : public QObject
{
    Q_OBJECT
public:
    explicit IUISoundPlayer(QObject* parent = nullptr);
    ~IUISoundPlayer() override;

    virtual void Play() = 0;
    // Stops playback and releases the media.
    virtual void Stop() = 0;

signals:
    void S_Finished();
};
