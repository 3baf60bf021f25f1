#pragma once

// Where a view lies in the client's main window and how a press on it shows
// that it acted, as the screen of 1600 x 900 shows it (places relative to
// the main window's corner, found on screenshots of both styles).
#include <QList>
#include <QPair>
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
    // Trees: the rows the hand presses begin with a coloured icon whose left
    // edge lies in one of these column ranges of the list (captions and the
    // rows of other groups are left out), looked for from iconFrom on (the
    // strip of names leaves the icons out: a selected row draws them paler);
    // empty: every row.
    QList<QPair<int, int>> iconLefts;
    int iconFrom = 0;
    // The commands (a pattern of their names) a press sends the stand-in
    // for the row's visitor, besides the selection it shows.
    QString command;
    // Rows are read by their dark text only (RowInk::DarkLines).
    bool darkInk = false;
    // A right press selects the row it opens its menu for.
    bool menuSelects = false;

    static QList<ViewLayout> All();
    static ViewLayout Named(const QString& name);

private:
    static QList<ViewLayout> Edition4Lists();
    static QList<ViewLayout> StandardTreeViews();
};
