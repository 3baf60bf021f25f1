// The send-key menu shared by the send buttons: its two entries, the mark on
// the agent's choice and the choice stored in the agent's other settings.
#include "ClientSingletons.h"
#include "UIMenuButton.h"
#include "UISendTypeMenu.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The map handed over holds this one key, so a test starts from a known send type and nothing else
// in the agent's other settings.
void StoreSendType(const QString& sendType)
{
    CommInfo setting;
    setting.SetValueByKey(QStringLiteral("sendtype"), sendType);
    Personal()->SetUserOtherSetting(setting);
}

class SendTypeMenu : public ::testing::Test
{
protected:
    // The settings belong to a service that outlives the fixture. An empty map goes back after
    // each test, or the next one would start from the choice made here.
    void TearDown() override { Personal()->SetUserOtherSetting(CommInfo()); }

    // The entries that carry the mark, by their stored value.
    static QStringList Marked(const QMenu& menu)
    {
        QStringList marked;
        for (QAction* action : menu.actions()) {
            // The mark is the entry's icon, so a null icon means unmarked. The values come out in
            // menu order.
            if (!action->icon().isNull())
                marked << action->data().toString();
        }
        return marked;
    }

    // Declared before m_menu and so destroyed after it: the entries are children of this widget
    // and are still there while the menu goes.
    QWidget m_owner;
    QMenu m_menu;
};

TEST_F(SendTypeMenu, BuildsBothEntriesOwnedByTheWindowAndHandsTheMenuToTheButton)
{
    UIMenuButton button;
    auto* choice = new UISendTypeMenu(&m_owner);
    choice->Attach(&m_menu, &button);

    EXPECT_EQ(button.Menu(), &m_menu);
    const QList<QAction*> actions = m_menu.actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions, choice->Entries());
    EXPECT_EQ(actions.at(0)->text(), QStringLiteral("按Enter键发送消息"));
    EXPECT_EQ(actions.at(0)->data().toString(), QStringLiteral("enter"));
    EXPECT_EQ(actions.at(1)->text(), QStringLiteral("按Ctrl+Enter键发送消息"));
    EXPECT_EQ(actions.at(1)->data().toString(), QStringLiteral("ctrl_enter"));
    for (QAction* action : actions)
        EXPECT_EQ(action->parent(), &m_owner);
    // Without a button the menu is only filled.
    QMenu other;
    // The temporary is gone at the end of this statement. The entries still count as two
    // afterwards because they belong to m_owner.
    UISendTypeMenu(&m_owner).Attach(&other, nullptr);
    EXPECT_EQ(other.actions().size(), 2);
}

TEST_F(SendTypeMenu, MarksTheStoredChoice)
{
    const struct {
        const char* stored;
        QStringList marked;
    } cases[] = {
        {"enter", {QStringLiteral("enter")}},
        {"ctrl_enter", {QStringLiteral("ctrl_enter")}},
        // Nothing stored for the agent: the default.
        {"", {QStringLiteral("enter")}},
        // A value that is neither key marks neither entry.
        {"other", {}},
    };
    // Each case stores first and builds a new menu afterwards, because Attach is what puts the
    // mark on the entry stored at that moment.
    for (const auto& c : cases) {
        StoreSendType(QString::fromUtf8(c.stored));
        QMenu menu;
        UISendTypeMenu choice(&m_owner);
        choice.Attach(&menu, nullptr);
        EXPECT_EQ(Marked(menu), c.marked) << c.stored;
    }
}

TEST_F(SendTypeMenu, APickIsStoredMarkedAndReported)
{
    StoreSendType(QStringLiteral("enter"));
    UISendTypeMenu choice(&m_owner);
    choice.Attach(&m_menu, nullptr);
    QSignalSpy chosen(&choice, &UISendTypeMenu::S_SendTypeChosen);

    // The repeated "ctrl_enter" picks the entry that is marked already: it must stay marked and be
    // reported once more. "enter" then moves the mark back.
    for (const char* sendType : {"ctrl_enter", "ctrl_enter", "enter"}) {
        const QString value = QString::fromLatin1(sendType);
        for (QAction* action : m_menu.actions()) {
            if (action->data().toString() == value)
                action->trigger();
        }
        EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("sendtype"), QString()), value);
        EXPECT_EQ(UISendTypeMenu::Current(), value);
        EXPECT_EQ(Marked(m_menu), QStringList{value});
        ASSERT_FALSE(chosen.isEmpty());
        EXPECT_EQ(chosen.takeLast().at(0).toString(), value);
    }
    // takeLast removed one report per pick, so a record left here would mean that some pick was
    // reported twice.
    EXPECT_TRUE(chosen.isEmpty());
    // The mark also follows a value given from outside the menu.
    choice.Mark(QStringLiteral("ctrl_enter"));
    EXPECT_EQ(Marked(m_menu), QStringList{QStringLiteral("ctrl_enter")});
    choice.Mark(QStringLiteral("other"));
    EXPECT_TRUE(Marked(m_menu).isEmpty());
}

TEST_F(SendTypeMenu, AMenuShowsAChoiceMadeInAnotherWindowWhenItOpens)
{
    StoreSendType(QStringLiteral("enter"));
    UISendTypeMenu mine(&m_owner);
    mine.Attach(&m_menu, nullptr);
    QMenu otherMenu;
    UISendTypeMenu other(&m_owner);
    other.Attach(&otherMenu, nullptr);

    // The pick goes through the other object, so m_menu has to learn of it from the stored value.
    otherMenu.actions().at(1)->trigger();
    ASSERT_EQ(Marked(otherMenu), QStringList{QStringLiteral("ctrl_enter")});
    // Emitted by hand, which runs what is tied to the opening without a popup on screen.
    emit m_menu.aboutToShow();
    EXPECT_EQ(Marked(m_menu), QStringList{QStringLiteral("ctrl_enter")});
}

} // namespace
