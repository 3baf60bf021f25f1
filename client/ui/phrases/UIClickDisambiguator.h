#pragma once

#include <QObject>

class QTimer;

// Tells a single click from a double click on the phrase trees: a click is
// reported after the interval unless a double click came; a double click is
// reported once, after the interval, without the click.
class UIClickDisambiguator : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 200;

    explicit UIClickDisambiguator(QObject* parent = nullptr, int intervalMs = kIntervalMs);
    ~UIClickDisambiguator() override;

    // False when the click belongs to a double click under way (ignored).
    bool Click();
    void DoubleClick();

signals:
    void S_SingleClick();
    void S_DoubleClick();

private slots:
    void R_TimerSingleClick();
    void R_TimerDoubleClick();

private:
    QTimer* m_singleTimer;
    QTimer* m_doubleTimer;
    const int m_interval;
};
