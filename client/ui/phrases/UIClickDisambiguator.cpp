/*
 * Holds a click back on one timer, which a double click stops as it starts the other, so that only
 * the double click is reported.
 */
#include "UIClickDisambiguator.h"

#include <QTimer>

UIClickDisambiguator::UIClickDisambiguator(QObject* parent, int intervalMs)
    : QObject(parent)
    , m_singleTimer(new QTimer)
    , m_doubleTimer(new QTimer)
    , m_interval(intervalMs)
{
    connect(m_singleTimer, &QTimer::timeout, this, &UIClickDisambiguator::R_TimerSingleClick);
    connect(m_doubleTimer, &QTimer::timeout, this, &UIClickDisambiguator::R_TimerDoubleClick);
}

UIClickDisambiguator::~UIClickDisambiguator()
{
    m_singleTimer->stop();
    m_doubleTimer->stop();
    m_singleTimer->deleteLater();
    m_doubleTimer->deleteLater();
}

bool UIClickDisambiguator::Click()
{
    if (m_doubleTimer->isActive())
        return false;
    // A further click restarts the wait: with 200 ms, clicks at 0 and 100 give one report at 300.
    m_singleTimer->start(m_interval);
    return true;
}

void UIClickDisambiguator::DoubleClick()
{
    m_doubleTimer->start(m_interval);
    m_singleTimer->stop();
}

void UIClickDisambiguator::R_TimerSingleClick()
{
    // A QTimer repeats until stopped, so without this the click would be reported at every
    // interval.
    m_singleTimer->stop();
    emit S_SingleClick();
}

void UIClickDisambiguator::R_TimerDoubleClick()
{
    m_singleTimer->stop();
    m_doubleTimer->stop();
    emit S_DoubleClick();
}
