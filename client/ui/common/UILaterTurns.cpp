#include "UILaterTurns.h"

UILaterTurns* UILaterTurns::GetInstance()
{
    static UILaterTurns* instance = new UILaterTurns;
    return instance;
}

UILaterTurns::UILaterTurns()
{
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
            step.run();
            break;
        }
    }
    if (!m_steps.isEmpty() && !m_timer.isActive())
        m_timer.start();
}
