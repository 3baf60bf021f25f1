#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Xlib's display, declared here so its macros stay out of Qt's headers.
struct _XDisplay;

// Keeps the page program's windows where they were above ours while we
// restack our own, on an X display without a window manager (nothing else
// stacks the windows there, and a covered window cannot be brought back).
class X11PageStacking
{
public:
    // Notes the shown windows of the page program that lie above one of ours
    // (ours: the top-level window ids of this program that are shown).
    X11PageStacking(_XDisplay* display, unsigned long root, const QSet<unsigned long>& ours,
                    const QString& pageProgram);

    // Puts each noted window back below the lowest of ours that was above it
    // before, or on top when none was.
    void PutBack();

    int NotedCount() const { return m_pages.size(); }

    // What PutBack did: each page window, and the window of ours it went
    // right below (0: on top).
    struct Step
    {
        unsigned long window = 0;
        unsigned long below = 0;
        bool operator==(const Step& other) const { return window == other.window && below == other.below; }
    };
    QList<Step> Steps() const { return m_steps; }
    // Does those steps again, without looking at the windows.
    static void Replay(_XDisplay* display, const QList<Step>& steps);
    // The root's children, bottom to top.
    static QList<unsigned long> Order(_XDisplay* display, unsigned long root);

private:
    struct Page
    {
        unsigned long window = 0;
        QList<unsigned long> oursAbove;
    };

    bool IsPageWindow(unsigned long window);
    bool IsPageProcess(qint64 pid);

    _XDisplay* m_display = nullptr;
    unsigned long m_root = 0;
    QString m_pageProgram;
    QList<Page> m_pages;
    QList<Step> m_steps;
};
