#include "ViewLayout.h"

namespace {

// 我的对话 of the standard window: rows of 30 px, the visitor's id after an
// icon; the close button, darker under the pointer, is left out.
ViewLayout StandardChats()
{
    ViewLayout view;
    view.name = QStringLiteral("standard-chats");
    view.churn = QStringLiteral("chats");
    view.list = QRect(258, 126, 258, 740);
    view.nameLeft = 48;
    view.nameRight = 170;
    view.pitch = 30;
    view.pressX = 60;
    view.acted = QStringLiteral("select");
    view.selection = qRgb(218, 241, 251);
    view.page = QRect(528, 128, 400, 52);
    // A right press on a chat opens nothing there.
    view.rightPresses = false;
    return view;
}

// Edition 4's chat list: rows of 60 px, the id right of the picture, the time
// beside it left out.
ViewLayout Edition4Chats()
{
    ViewLayout view;
    view.name = QStringLiteral("e4-chats");
    view.edition4 = true;
    view.churn = QStringLiteral("chats");
    view.list = QRect(70, 46, 240, 790);
    view.nameLeft = 55;
    view.nameRight = 190;
    view.pitch = 60;
    view.pressX = 80;
    view.acted = QStringLiteral("select");
    view.selection = qRgb(230, 233, 239);
    view.page = QRect(318, 8, 500, 90);
    view.rightPresses = false;
    return view;
}

// Edition 4's 实时访客 (second button of the side bar): rows of 40 px, the
// visitor's id in the first column; the hand presses 邀请 or 直接.
ViewLayout Edition4Visitors(bool direct)
{
    ViewLayout view;
    view.name = direct ? QStringLiteral("e4-visitors-direct") : QStringLiteral("e4-visitors-invite");
    view.edition4 = true;
    view.churn = QStringLiteral("visitors");
    view.way = {QPoint(34, 165)};
    view.list = QRect(80, 154, 1500, 700);
    view.nameLeft = 3;
    view.nameRight = 145;
    view.pitch = 40;
    view.pressX = direct ? 1451 : 1397;
    view.acted = QStringLiteral("invite");
    view.rightPresses = false;
    view.doublePresses = false;
    return view;
}

} // namespace

QList<ViewLayout> ViewLayout::All()
{
    return {StandardChats(), Edition4Chats(), Edition4Visitors(false), Edition4Visitors(true)};
}

ViewLayout ViewLayout::Named(const QString& name)
{
    for (const ViewLayout& view : All()) {
        if (view.name == name)
            return view;
    }
    return ViewLayout();
}
