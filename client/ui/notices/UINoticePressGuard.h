#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Corner notices come and go by themselves, one over the other at the same
// spot: a press aimed at what the agent saw there would act on the notice
// that has just come, or on the window a notice has just left. A press at a
// spot of the screen where a watched notice showed or left within the last
// 400 ms does nothing, in any window of the program; its release goes with it.
// It judges the presses the window system hands to the program's windows.
class UINoticePressGuard : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSettleMs = 400;

    // Guards the spot of that top-level window while it shows and as it goes.
    static void Watch(QWidget* window);

    // Guards the program's windows from now on, before any notice shows.
    static void Install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Change
    {
        QRect area;
        qint64 at = 0;
    };

    UINoticePressGuard();
    static UINoticePressGuard* Instance();
    static qint64 Now();
    void Changed(const QRect& area);
    bool Fresh(const QPoint& globalPos);

    QList<QPointer<QWidget>> m_windows;
    QList<Change> m_changes;
    Qt::MouseButtons m_refused;
};
