#include "UILaterTurns.h"

#include <QWidget>

UILaterTurns* UILaterTurns::GetInstance()
{
    static UILaterTurns* instance = new UILaterTurns;
    return instance;
}

UILaterTurns::UILaterTurns()
{
    m_timer.setObjectName(QStringLiteral("laterTurns"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &UILaterTurns::RunOne);
}

void UILaterTurns::Post(QObject* owner, std::function<void()> step)
{
    m_steps.append(Step{owner, std::move(step)});
    if (!m_timer.isActive())
        m_timer.start();
}

void UILaterTurns::PostNext(QObject* owner, std::function<void()> step)
{
    m_steps.prepend(Step{owner, std::move(step)});
    if (!m_timer.isActive())
        m_timer.start();
}

void UILaterTurns::RunOne()
{
    while (!m_steps.isEmpty()) {
        const Step step = m_steps.takeFirst();
        if (step.owner) {
            // Going already while the step runs, so one that runs a loop of
            // its own (a message box) holds up nothing else meanwhile.
            if (!m_steps.isEmpty())
                m_timer.start();
            step.run();
            break;
        }
    }
    // Counted from now: the next step waits for the other timers due.
    if (!m_steps.isEmpty())
        m_timer.start();
}

void UILaterTurns::PostPolishNext(QWidget* root, int partSize)
{
    if (!root)
        return;
    QList<QPointer<QWidget>> parts;
    CollectPolishParts(root, qMax(1, partSize), &parts);
    // Put in front one by one from the last, so they run in their order.
    for (int i = parts.size() - 1; i >= 0; --i) {
        QPointer<QWidget> part = parts.at(i);
        PostNext(part, [part] {
            if (part)
                part->ensurePolished();
        });
    }
}

void UILaterTurns::CollectPolishParts(QWidget* widget, int partSize, QList<QPointer<QWidget>>* parts)
{
    // A widget polished styles its children too: a small tree is one part.
    // One styled already styles nothing again, not even children put in it
    // since (a part of a window made on a later turn): they are parts of
    // their own.
    const bool styled = widget->testAttribute(Qt::WA_WState_Polished);
    if (styled || widget->findChildren<QWidget*>().size() >= partSize) {
        for (QObject* child : widget->children()) {
            if (child->isWidgetType())
                CollectPolishParts(static_cast<QWidget*>(child), partSize, parts);
        }
    }
    if (!styled)
        parts->append(widget);
}
