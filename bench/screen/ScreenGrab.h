#pragma once

// What the X server shows, read with XGetImage, and the real pointer driven
// with XTest: the probe's only ways to see and touch the client.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

struct _XDisplay;

class ScreenGrab
{
public:
    explicit ScreenGrab(const QString& display);
    ~ScreenGrab();
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;

    bool IsOpen() const { return m_display != nullptr; }
    // The pixels of that part of the screen (RGB32), empty when it cannot be read.
    QImage Grab(const QRect& area) const;
    QSize ScreenSize() const;

    void MoveTo(const QPoint& at);
    // Button 1 left, 3 right; double: two presses in a row.
    void Press(int button, bool twice = false);
    void Key(const char* keysym);
    QPoint Pointer() const { return m_pointer; }
    // The mapped top-level windows, largest first (x, y, width, height).
    QList<QRect> TopWindows() const;

private:
    _XDisplay* m_display = nullptr;
    QPoint m_pointer;
};
