#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

// Paints a window at most once a frame, 30 times a second. Qt paints what
// changed at the next turn of the event loop, so a burst of events, each in a
// turn of its own, painted the chat list and the contact tree again for each
// one; what changes within a frame is now painted once, at its end. A change
// after a quiet frame is painted at the next turn, as before.
class UIPaintPace : public QObject
{
    Q_OBJECT
public:
    static constexpr int FrameMs = 33;

    // Paces the window of widget; it owns the pace.
    static void Install(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UIPaintPace(QWidget* window);
    qint64 SincePaint() const;
    void EndFrameLater();
    void EndFrame();

    QWidget* m_window;
    qint64 m_paintedAt = -1;
    QTimer m_frameEnd;
    bool m_delivering = false;
};
