#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTimer;
class QWidget;

// The notifications both edition windows give: tip balloons, sounds and
// flashing, automatic leave, connection voices, queue reminders and the
// weak-password prompt. Owned by the window it notifies for.
class UIEditionNotifier : public QObject
{
    Q_OBJECT
public:
    using TipFunction = std::function<void(const QString&, const QString&)>;

    explicit UIEditionNotifier(QWidget* window);
    ~UIEditionNotifier() override;

    void SetUserId(const QString& userId) { m_userId = userId; }
    void SetCornerTip(TipFunction tip) { m_cornerTip = std::move(tip); }

    // Balloon, bring to front or flash, and sound, as the tip setting of that kind says.
    void ShowTip(const QString& key);
    bool IsFlashing() const;
    void StopFlashing();
    // One flash beat: alerts while the window is not the active one.
    void Alert();

    // Asks for "leave" once the agent was idle longer than the set minutes.
    void LeaveIfIdle();

    // Returns whether the state changed; a change plays its voice when asked.
    bool SetDisconnected(bool disconnected, bool voice = true);
    bool IsDisconnected() const { return m_disconnected; }

    // A reminder once per waiting visitor unless the visitor leaves the queue first.
    void AddQueueVisitor(const QString& visitorId);
    void RemoveQueueVisitor(const QString& visitorId);
    int QueueTimerCount() const { return m_queueTimers.size(); }

    // The reminder of that queue timer, which ends with it.
    void QueueTimeOut(QTimer* timer);

    void CheckWeakPassword();
    // Plays the sound file a setting names ("%1" standing for the program's folder).
    void PlayVoice(const QString& settingKey, const QString& soundType);

signals:
    void S_BubbleTipShowMessage(QString title, QString message);
    void S_OpenMainwnd();
    void S_PasswordResultOK(bool ok);

private:

    QPointer<QWidget> m_window;
    QTimer* m_flashTimer = nullptr;
    QString m_userId;
    QMap<QString, QTimer*> m_queueTimers;
    TipFunction m_cornerTip;
    bool m_disconnected = false;
};
