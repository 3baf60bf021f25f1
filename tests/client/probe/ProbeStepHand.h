#pragma once

// The probes' hands that go through steps in turn, as an agent goes through
// the things he does, and their way to the chats of the list.

#include "ProbeWidgets.h"

#include "UIChatItemData.h"
#include "UIChatTreePanel.h"
#include "UIWSChatRowBase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QList>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>

#include <functional>

// Tries the current step every 50 ms until it says it is done or its time
// is up, and tells each ("<probe> probe: <step> ok", or "FAILED: " with what
// it saw last); then the next, and "done" after the last. A step that ran
// out of time does not hold up the next: what it left open is closed.
class ProbeStepHand : public QObject
{
public:
    struct Step
    {
        QString name;
        std::function<bool()> run; // true once done
        int timeoutMs = 30000;
    };

    explicit ProbeStepHand(const char* probe)
        : m_probe(probe)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(50);
    }

protected:
    // The steps, asked for at the first turn, once the client runs.
    virtual QList<Step> Steps() = 0;

    void Tell(const QString& text) const { ProbeTell(m_probe, text); }

    // What a step that failed left open would hold up the next one.
    static void CloseLeftOpen()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->window()->close();
    }

    // The step's own progress, reset for each step.
    int m_phase = 0;
    int m_tries = 0;
    // What the step saw last, told when it fails.
    QString m_seen;

private:
    void Tick()
    {
        if (!m_started) {
            m_started = true;
            m_steps = Steps();
            m_clock.start();
        }
        if (m_index >= m_steps.size()) {
            Tell(QStringLiteral("done"));
            m_timer.stop();
            return;
        }
        const Step& step = m_steps.at(m_index);
        if (step.run()) {
            Tell(step.name + QStringLiteral(" ok"));
            Next();
        } else if (m_clock.elapsed() > ProbeScaled(step.timeoutMs)) {
            // The next steps are still tried: one run tells every step's result.
            Tell(step.name + QStringLiteral(" FAILED: ") + m_seen);
            CloseLeftOpen();
            Next();
        }
    }

    void Next()
    {
        ++m_index;
        m_phase = 0;
        m_tries = 0;
        m_seen.clear();
        m_clock.restart();
    }

    const char* m_probe;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QList<Step> m_steps;
    int m_index = 0;
    bool m_started = false;
};

// The open-chat list on show in the main frame, either window style's.
inline QListWidget* ProbeChatList(QWidget* frame)
{
    if (!frame)
        return nullptr;
    for (QListWidget* list : frame->findChildren<QListWidget*>()) {
        const char* kind = list->metaObject()->className();
        if (list->isVisible() && (qstrcmp(kind, "UIChatTreePanel") == 0 || qstrcmp(kind, "UIWSChatTreePanel") == 0))
            return list;
    }
    return nullptr;
}

// The list row of a visitor's chat, or null.
inline QListWidgetItem* ProbeChatRow(QWidget* frame, const QString& vid)
{
    QListWidget* list = ProbeChatList(frame);
    auto* standard = qobject_cast<UIChatTreePanel*>(list);
    QWidget* standardRow = standard ? standard->RowWidget(vid) : nullptr;
    for (int i = 0; list && i < list->count(); ++i) {
        QWidget* row = list->itemWidget(list->item(i));
        auto* merchantsRow = qobject_cast<UIWSChatRowBase*>(row);
        if ((standardRow && row == standardRow) || (merchantsRow && merchantsRow->GetId() == vid))
            return list->item(i);
    }
    return nullptr;
}

// Clicks the row of a visitor's chat as the agent does; false while it is not on show.
inline bool ProbeClickChat(QWidget* frame, const QString& vid)
{
    QListWidget* list = ProbeChatList(frame);
    QPoint at;
    if (!ShownRowAt(list, ProbeChatRow(frame, vid), &at))
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}
