#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>

// Logs the tray balloons, which a desktop without a tray never shows: the
// first of a run at once, and the rest of the run a line a text a second,
// with how many there were (a burst of new chats wrote a line for each).
class UIBalloonLog : public QObject
{
    Q_OBJECT
public:
    explicit UIBalloonLog(QObject* parent = nullptr, int quietMs = 1000);

    void Note(const QString& title, const QString& message);
    // Balloons noted and not yet written.
    int Unwritten() const;

private:
    void WriteUnwritten();

    QTimer m_quiet;
    // Texts in the order they first came, each with its count.
    QList<QPair<QString, int>> m_unwritten;
};
