// The intelligent input of the two edition-4 pages with a send box: typing
// offers the matching phrases in the pop-up above the tool bar, and a phrase
// picked there replaces what was typed.
#include "PhrasesFixture.h"

#include "CommonSignalController.h"
#include "UIChatCommonWordListModel.h"
#include "UICommonWordListPanel.h"
#include "UICommonWordSearchWnd.h"
#include "UIWSMonitorChatWidget.h"
#include "UIWSMyChatWidget.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Phrases;

struct PageKind
{
    const char* name;
    std::function<QWidget*()> make;
    const char* box;
    const char* toolBar;
    E_TABTYPE tab;
};

QList<UICommonWordSearchWnd*> PopUps()
{
    QList<UICommonWordSearchWnd*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<UICommonWordSearchWnd*>(window))
            found << popup;
    }
    return found;
}

QStringList Rows(const UICommonWordSearchWnd* popup)
{
    QStringList rows;
    for (int i = 0; i < popup->ListPanel()->count(); ++i)
        rows << popup->ListPanel()->item(i)->text();
    return rows;
}

class PhrasesSearchPages : public PhrasesTest
{
protected:
    void SetUp() override
    {
        PhrasesTest::SetUp();
        // Own group: phrases a and c; company: k1. "fruit" is in the content of all three.
        Append(Word("a", "Apple", "red fruit"), kOwn);
        Append(Word("b", "Banana", "yellow"), kOwn);
        Append(Word("c", "Cherry", "small fruit"), kOwn);
        UICommonWordInfo company;
        company.Id("company");
        company.Title("company");
        company.AddChild(new UICommonWordInfo(Word("k1", "Kiwi", "green fruit")));
        Store()->CompanyCommonWordInfo(&company);
        UIChatCommonWordListModel::GetInstance()->SetGroupId(kOwn);
    }
};

TEST_F(PhrasesSearchPages, TypingOffersMatchingPhrasesAboveTheToolBarAndAPickedOneReplacesTheText)
{
    const PageKind kinds[] = {
        {"chat page", [] { return new UIWSMyChatWidget(nullptr); }, "m_my_chat_conversationEdit",
         "m_my_chat_toolBarPanel", E_TAB_CHATLIST},
        {"chat-monitor page", [] { return new UIWSMonitorChatWidget(nullptr); }, "m_mc_conversationEdit",
         "m_mc_toolBarPanel", E_TAB_MONITORCHAT},
    };
    for (const PageKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<QWidget> page(kind.make());
        emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(E_TAB_NONE, kind.tab);
        // A send box hidden at first may come on a later turn.
        TV_TRY_ASSERT_TRUE(page->findChild<QPlainTextEdit*>(QLatin1String(kind.box)) != nullptr, TvTestTime::Scaled(5000));
        auto* box = page->findChild<QPlainTextEdit*>(QLatin1String(kind.box));
        auto* toolBar = page->findChild<QWidget*>(QLatin1String(kind.toolBar));
        ASSERT_TRUE(box && toolBar);
        auto* elsewhere = new QLineEdit(page.get());
        page->resize(1000, 700);
        page->show();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
        box->setFocus();

        ChatModels::SetOtherSettings({{"intelligentinput", "0"}});
        QTest::keyClicks(box, QStringLiteral("fruit"));
        EXPECT_TRUE(PopUps().isEmpty());

        ChatModels::SetOtherSettings({{"intelligentinput", "1"}});
        box->clear();
        QTest::keyClicks(box, QStringLiteral("fruit"));
        ASSERT_EQ(PopUps().size(), 1);
        UICommonWordSearchWnd* popup = PopUps().first();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(Rows(popup), QStringList({"Apple", "Cherry", "Kiwi"}));
        EXPECT_EQ(popup->pos(), toolBar->mapToGlobal(toolBar->pos()) - QPoint(2, 148));
        EXPECT_TRUE(box->hasFocus());

        // No phrase holds "fruitX"; blanks hide it without a search.
        QTest::keyClicks(box, QStringLiteral("X"));
        EXPECT_FALSE(popup->isVisible());
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_TRUE(popup->isVisible());
        box->setPlainText(QStringLiteral("   "));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(Rows(popup), QStringList({"Apple", "Cherry", "Kiwi"}));

        // The agent picks Cherry: its text replaces what was typed, the pop-up goes.
        box->setPlainText(QStringLiteral("fruit"));
        ASSERT_TRUE(popup->isVisible());
        UICommonWordListPanel* list = popup->ListPanel();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(box->toPlainText(), QStringLiteral("small fruit"));
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(PopUps().size(), 1);

        // Leaving the box hides the pop-up a moment later.
        box->setFocus();
        box->setPlainText(QStringLiteral("fruit"));
        ASSERT_TRUE(popup->isVisible());
        elsewhere->setFocus();
        TV_TRY_ASSERT_TRUE(!popup->isVisible(), TvTestTime::Scaled(5000));
        ChatModels::SetOtherSettings({});
    }
    // Each page's pop-up went with its page.
    EXPECT_TRUE(PopUps().isEmpty());
}

} // namespace
