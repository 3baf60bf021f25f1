/*
 * Writes the first balloon text at once and gathers whatever follows while the quiet timer runs,
 * then writes each gathered text once with its count.
 */
#include "UIBalloonLog.h"

#include <QDebug>

UIBalloonLog::UIBalloonLog(QObject* parent, int quietMs)
    : QObject(parent)
{
    m_quiet.setSingleShot(true);
    m_quiet.setInterval(quietMs);
    connect(&m_quiet, &QTimer::timeout, this, &UIBalloonLog::WriteUnwritten);
}

int UIBalloonLog::Unwritten() const
{
    int count = 0;
    for (const auto& text : m_unwritten)
        count += text.second;
    return count;
}

// Five equal balloons within one interval give the plain line at once and later the same text with
// "(4 times)".
void UIBalloonLog::Note(const QString& title, const QString& message)
{
    const QString text = title + QLatin1Char(' ') + message;
    if (!m_quiet.isActive()) {
        qInfo().noquote() << "tray balloon:" << text;
        m_quiet.start();
        return;
    }
    for (auto& unwritten : m_unwritten) {
        if (unwritten.first == text) {
            ++unwritten.second;
            return;
        }
    }
    m_unwritten.append({text, 1});
}

void UIBalloonLog::WriteUnwritten()
{
    // The single-shot timer is not started again after a silent interval, so the next balloon is
    // written at once.
    if (m_unwritten.isEmpty())
        return;
    for (const auto& text : qAsConst(m_unwritten)) {
        if (text.second == 1)
            qInfo().noquote() << "tray balloon:" << text.first;
        else
            qInfo().noquote() << "tray balloon:" << text.first << QStringLiteral("(%1 times)").arg(text.second);
    }
    m_unwritten.clear();
    // A run still going writes its next lines a second later.
    m_quiet.start();
}
