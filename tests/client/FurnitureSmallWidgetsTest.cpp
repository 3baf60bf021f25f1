/*
 * Tests the small widgets shared by larger windows: the clickable label, two tool buttons and
 * three menu buttons. Input is given as synthetic mouse and hover events or as click(), and
 * results are read from signals, text and style. The three menu button classes offer the same
 * interface, so one typed suite covers them all.
 */
#include "ClickedLabel.h"
#include "CustomToolBtn.h"
#include "ExtendToolBtn.h"
#include "UIMenuButton.h"
#include "UIMenuUserStateButton.h"
#include "UIWSMenuButton.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Sends the event straight to the widget, so neither the mouse pointer nor a visible window is
// needed. The widget has handled it by the time this returns.
void Hover(QWidget* widget, bool enter)
{
    QEvent event(enter ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(FurnitureClickedLabel, LeftClickReportsTrimmedTextRightClickNothing)
{
    ClickedLabel label(nullptr);
    label.SetLink(QStringLiteral("  abc \t"));
    QSignalSpy spy(&label, &ClickedLabel::S_OnClicked);
    // The right button goes first, so that the count of one below can only come from the left
    // click.
    QTest::mouseClick(&label, Qt::RightButton);
    EXPECT_EQ(spy.count(), 0);
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("abc"));
}

// A long address shows cut with "…" in a narrow cell, as plain text, and a
// click still reports all of it.
TEST(FurnitureClickedLabel, LongAddressIsCutWithAnEllipsisAndReportedWhole)
{
    // The address holds markup on purpose: if it were taken as rich text, the <b> tags would
    // vanish from what the user sees.
    const QString address = QStringLiteral("http://shop.example.com/<b>very</b>/long/path/to/a/product/page.html?id=1");
    ClickedLabel label(nullptr);
    label.resize(120, 20);
    label.show();
    label.SetLink(address);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    // The shortened text, ellipsis included, must fit the width available inside the label.
    EXPECT_LE(label.fontMetrics().horizontalAdvance(label.text()), label.contentsRect().width());
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // The tool tip too shows the address as it is, not its markup laid out.
    QTextDocument tip;
    // Lays the tool tip out as HTML and reads the plain text back. It equals the address only if
    // the markup was escaped.
    tip.setHtml(label.toolTip());
    EXPECT_EQ(tip.toPlainText(), address);
    // Growing the label brings the whole address back, so each resize must start from the stored
    // link and not from the text already cut.
    label.resize(2000, 20);
    EXPECT_EQ(label.text(), address);
    label.resize(120, 20);
    QSignalSpy spy(&label, &ClickedLabel::S_OnClicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), address);
}

TEST(FurnitureClickedLabel, SelectionSwitchesTheLinkColour)
{
    ClickedLabel label(nullptr);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#279af2")));
    label.SetSelected(true);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#333333")));
    label.SetSelected(false);
    EXPECT_TRUE(label.styleSheet().contains(QStringLiteral("#279af2")));
    // Hovering changes the underline of the font and is undone on leaving.
    Hover(&label, true);
    EXPECT_TRUE(label.font().underline());
    Hover(&label, false);
    EXPECT_FALSE(label.font().underline());
}

TEST(FurnitureToolButtons, CustomReportsEnterThenLeaveAndExtendItsKey)
{
    CustomToolBtn custom(nullptr);
    QSignalSpy moves(&custom, &CustomToolBtn::S_MoveOnButton);
    Hover(&custom, true);
    Hover(&custom, false);
    ASSERT_EQ(moves.count(), 2);
    EXPECT_TRUE(moves.at(0).at(0).toBool());
    EXPECT_FALSE(moves.at(1).at(0).toBool());

    ExtendToolBtn extend;
    QSignalSpy keys(&extend, &ExtendToolBtn::S_OnExtendClicked);
    // No key has been set yet. The click is still reported, with an empty string.
    extend.click();
    extend.SetKey(QStringLiteral("order_item"));
    extend.click();
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toString(), QString());
    EXPECT_EQ(keys.at(1).at(0).toString(), QStringLiteral("order_item"));
}

// An empty fixture whose type parameter is the button class, so each test below runs once for each
// class in MenuButtonTypes.
template <typename T>
class FurnitureMenuButton : public ::testing::Test
{
};
using MenuButtonTypes = ::testing::Types<UIMenuButton, UIMenuUserStateButton, UIWSMenuButton>;
TYPED_TEST_SUITE(FurnitureMenuButton, MenuButtonTypes);

TYPED_TEST(FurnitureMenuButton, PartsReportClicksAndHoverAcrossParts)
{
    TypeParam button(nullptr);
    // The template keyword is needed because the type of button depends on TypeParam. The parts
    // are found by object name, so "m_arrawBtn" has to be spelt as in the widgets.
    auto* main = button.template findChild<CustomToolBtn*>(QStringLiteral("m_mainbtn"));
    auto* arrow = button.template findChild<CustomToolBtn*>(QStringLiteral("m_arrawBtn"));
    ASSERT_TRUE(main && arrow);
    QSignalSpy mainClicks(&button, &TypeParam::S_MainBtnClicked);
    QSignalSpy arrowClicks(&button, &TypeParam::S_ArrawBtnClicked);
    QSignalSpy moves(&button, &TypeParam::S_MoveOnButton);
    main->click();
    arrow->click();
    arrow->click();
    EXPECT_EQ(mainClicks.count(), 1);
    EXPECT_EQ(arrowClicks.count(), 2);

    // Moving from the main part to the arrow gives a leave and then an enter. Both are passed on
    // as they happen, without being merged into one stay on the button.
    Hover(main, true);
    Hover(main, false);
    Hover(arrow, true);
    ASSERT_EQ(moves.count(), 3);
    EXPECT_EQ(moves.at(1).at(0).toBool(), false);
    EXPECT_EQ(moves.at(2).at(0).toBool(), true);
}

TYPED_TEST(FurnitureMenuButton, IconTextStyleFollowsWhatIsGiven)
{
    TypeParam button(nullptr);
    auto* main = button.template findChild<CustomToolBtn*>(QStringLiteral("m_mainbtn"));
    // A style for icon and text is asked for, but the text is empty, so the button falls back to
    // the icon alone. The next call does the same the other way round.
    button.SetMainBtnIconText(QStringLiteral(":/Resources/Image/a_online_state.png"), QString(),
                              Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(main->toolButtonStyle(), Qt::ToolButtonIconOnly);
    button.SetMainBtnIconText(QString(), QStringLiteral("发送"), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(main->toolButtonStyle(), Qt::ToolButtonTextOnly);
    EXPECT_EQ(main->text(), QStringLiteral("发送"));
    // With both icon and text given, the requested style is used as it is.
    button.SetMainBtnIconText(QStringLiteral(":/Resources/Image/a_online_state.png"), QStringLiteral("发送"),
                              Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(main->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TYPED_TEST(FurnitureMenuButton, MenuIsOptionalDroppedBelowAndNeverOwned)
{
    // The pointer turns null if the button deletes the menu along with itself, which the check
    // after the inner block would reveal.
    QPointer<QMenu> menu = new QMenu;
    {
        TypeParam button(nullptr);
        button.ShowMenu(); // no menu yet: nothing happens
        button.SetMenu(nullptr);
        button.ShowMenu();
        button.SetMenu(menu);
        EXPECT_EQ(button.Menu(), menu.data());
        button.resize(96, 27);
        // The menu opens at the button's lower left corner in screen coordinates; with a height of
        // 27 that is the point (0, 27) of the button.
        EXPECT_EQ(button.MenuPosition(), button.mapToGlobal(QPoint(0, button.height())));
    }
    EXPECT_FALSE(menu.isNull());
    // The menu has no parent and the button has left it alone, so the test frees it.
    delete menu;
}

} // namespace
