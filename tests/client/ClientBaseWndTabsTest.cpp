/*
 * Builds a frame's tabs from raw item pointers, which each test keeps alive itself, and checks
 * which items get a switch button and a window from the callback, and how the checked mark moves
 * while the page stays on show.
 */
#include "BaseWnd.h"
#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "SwitchButton.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::unique_ptr<CTabItemInfo> Tab(const char* name, const char* type)
{
    CommInfo attributes;
    attributes.SetValueByKey(QStringLiteral("name"), QString::fromUtf8(name));
    attributes.SetValueByKey(QStringLiteral("type"), QString::fromLatin1(type));
    auto tab = std::make_unique<CTabItemInfo>();
    tab->SetAttrInfo(attributes);
    return tab;
}

TEST(ClientBaseWndTabs, EditionTabsGetAButtonAndTheEditionWindowOthersNothing)
{
    BaseWnd frame;
    // The frame is on the stack, so closing must not delete it.
    frame.SetDeleteOnClose(false);
    auto edition = Tab("工作台", "vexil_ep");
    auto web = Tab("报表", "webview");
    QWidget* window = new QWidget;
    QStringList asked;
    // Of the three entries only the vexil_ep one reaches the callback; the webview item and the
    // null are passed over, leaving one button.
    frame.InitTabPages({edition.get(), web.get(), nullptr}, [&](const QString& type) {
        asked << type;
        return window;
    });
    EXPECT_EQ(asked, QStringList{"vexil_ep"});
    // Having a parent, the window is deleted along with it.
    EXPECT_EQ(window->parentWidget() != nullptr, true);
    frame.show();
    EXPECT_TRUE(window->isVisible());
    const QList<SwitchButton*> buttons = frame.findChildren<SwitchButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("工作台"));
    EXPECT_TRUE(buttons[0]->IsChecked());
}

TEST(ClientBaseWndTabs, SelectingAnUnknownButtonTurnsTheKnownOffAndChangesNoPage)
{
    BaseWnd frame;
    frame.SetDeleteOnClose(false);
    auto edition = Tab("工作台", "vexil");
    QWidget* window = new QWidget;
    frame.InitTabPages({edition.get()}, [&](const QString&) { return window; });
    frame.show();
    SwitchButton* known = frame.findChildren<SwitchButton*>().value(0);
    ASSERT_NE(known, nullptr);
    SwitchButton stranger;
    frame.SelectTab(&stranger);
    EXPECT_FALSE(known->IsChecked());
    EXPECT_TRUE(stranger.IsChecked());
    EXPECT_FALSE(window->isHidden());
    // The known button is still off here, so after a null selection its click must turn it on
    // again.
    frame.SelectTab(nullptr);
    known->click();
    EXPECT_TRUE(known->IsChecked());
    EXPECT_FALSE(window->isHidden());
}

} // namespace
