#pragma once

// Where a view lies in the client's main window and how a press on it shows
// that it acted, as the screen of 1600 x 900 shows it (places relative to
// the main window's corner, found on screenshots of both styles).
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>

struct ViewLayout
{
    QString name;
    bool edition4 = false;
    // "chats" or "visitors": what comes and goes in the scenario.
    QString churn;
    // Presses that bring the view up, in turn.
    QList<QPoint> way;
    // The list's rows, and within it the columns where each row's name is.
    QRect list;
    int nameLeft = 0;
    int nameRight = 0;
    // The height of one row, and where in it the name's line lies.
    int pitch = 0;
    int nameOffset = 0;
    // Where the hand presses, across the list (relative to it).
    int pressX = 0;
    // How a press shows that it acted: "select" (the row takes the selection
    // colour), "invite" (the client sends the stand-in an invitation).
    QString acted;
    QRgb selection = 0;
    // The open chat's heading (its visitor and chat ids): it changes when a
    // press opens another chat, whether or not the row shows selected.
    QRect page;
    // Right presses (a menu opens) and double presses are in the mix.
    bool rightPresses = true;
    bool doublePresses = true;

    static QList<ViewLayout> All();
    static ViewLayout Named(const QString& name);

private:
    static QList<ViewLayout> Edition4Lists();
};
