// The edition-4 chat page makes its right column and its font strip after
// the page, on later turns or at once when something needs them; either way
// they end as if made with the page.
#include "CommonSignalController.h"
#include "MCommonWordData.h"
#include "ObserverCommands.h"
#include "SwitchButton.h"
#include "UICardDataModel.h"
#include "UICardDataWidgetPanel.h"
#include "UICommonWordListModel.h"
#include "UICommonWordListPanel.h"
#include "UICommonWordTreeModel.h"
#include "UIDeferredBuilder.h"
#include "UIFontModel.h"
#include "UIFontWidgetPanel.h"
#include "UILaterTurns.h"
#include "UIVisitorTrackHistoryModel.h"
#include "UIVisitorTrackHistoryWidgetPanel.h"
#include "UIWSCommonWordTreePanel.h"
#include "UIWSMyChatWidget.h"

#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const kChatSideWidgets[] = {"m_my_chat_cardPanel", "m_my_chat_tarckWidgetPanel",
                                    "m_my_chat_commonWordTreeWidget", "m_my_chat_commonWordListWidget",
                                    "m_my_chat_visitorCardBtn", "m_my_chat_searchLineEdit"};
const char* const kFontBars[] = {"m_my_chat_customerFontPanel", "m_my_chat_visitorFontPanel"};

class WsChatPageParts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fonts read once at the login, before the page's bars exist.
        QFont agent = QApplication::font();
        agent.setPointSize(18);
        Personal()->SetUserFontStyle(agent);
        QFont visitor = QApplication::font();
        visitor.setPointSize(12);
        Personal()->SetVisitorFontStyle(visitor);
        UIFontModel::GetInstance()->InitFont();
    }
    void TearDown() override { DbUiService::Release(); }

    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }
    static void Tab(E_TABTYPE tab) { emit CommonSignalController::GetInstance()->S_CurrentTabPageChanged(tab, tab); }
    template <class T = QWidget>
    T* Find(const char* name) const
    {
        return m_page->findChild<T*>(QLatin1String(name));
    }
    bool PartsDone() const { return m_page->PartBuilder()->IsDone(); }

    TestSupport::ScopedHome m_home;
    std::unique_ptr<UIWSMyChatWidget> m_page;
};

TEST_F(WsChatPageParts, ColumnAndFontBarsComeOnLaterTurnsAsTheyWereMadeWithThePage)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    for (const char* name : kChatSideWidgets)
        EXPECT_EQ(Find(name), nullptr) << name;
    for (const char* name : kFontBars)
        EXPECT_EQ(Find(name), nullptr) << name;
    // Announced before the column exists.
    Tab(E_TAB_CHATLIST);

    ASSERT_TRUE(TvTestTime::WaitFor([this] { return PartsDone(); }));
    for (const char* name : kChatSideWidgets)
        EXPECT_NE(Find(name), nullptr) << name;
    EXPECT_EQ(Find<QStackedWidget>("m_my_chat_baseInfoStackedWidget")->currentIndex(), 0);
    EXPECT_EQ(Find<QStackedWidget>("m_my_chat_commonWordStackedWidget")->currentIndex(), 1);
    EXPECT_TRUE(Find<SwitchButton>("m_my_chat_visitorCardBtn")->IsChecked());
    EXPECT_FALSE(Find<SwitchButton>("m_my_chat_visitorTrackBtn")->IsChecked());
    auto* card = Find<UICardDataWidgetPanel>("m_my_chat_cardPanel");
    EXPECT_EQ(card->GetTabType(), E_TAB_CHATLIST);
    EXPECT_EQ(card->GetCurrentTabType(), E_TAB_CHATLIST);

    // The bars show the fonts read before them, each its own, and stay hidden.
    auto* agentBar = Find<UIFontWidgetPanel>("m_my_chat_customerFontPanel");
    auto* visitorBar = Find<UIFontWidgetPanel>("m_my_chat_visitorFontPanel");
    ASSERT_NE(agentBar, nullptr);
    ASSERT_NE(visitorBar, nullptr);
    EXPECT_EQ(agentBar->LabelText(), QStringLiteral("客服字体："));
    EXPECT_EQ(agentBar->SizeText(), QStringLiteral("18"));
    EXPECT_EQ(visitorBar->LabelText(), QStringLiteral("访客字体："));
    EXPECT_EQ(visitorBar->SizeText(), QStringLiteral("12"));
    EXPECT_FALSE(Find("m_my_chat_fontPanel")->isVisibleTo(m_page.get()));
    EXPECT_TRUE(Find<SwitchButton>("m_my_chat_bubblebtn")->IsChecked());
    EXPECT_FALSE(Find<SwitchButton>("m_my_chat_txtBtn")->IsChecked());

    // A later reading of the fonts reaches the bars.
    QFont bigger = QApplication::font();
    bigger.setPointSize(20);
    Personal()->SetUserFontStyle(bigger);
    UIFontModel::GetInstance()->InitFont();
    EXPECT_EQ(agentBar->SizeText(), QStringLiteral("20"));
}

// A model telling the column's panels something before the column's turn has
// the column made at once, and the panel has it.
TEST_F(WsChatPageParts, APhraseTreeToldBeforeTheColumnExistsMakesItAndShowsTheRoot)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    ASSERT_EQ(Find("m_my_chat_commonWordTreeWidget"), nullptr);
    MCommonWordData root;
    root.SetWordInfo(QStringLiteral("personal"), QString(), QStringLiteral("个人常用语"), QString(), QString(), true);
    UICommonWordTreeModel::GetInstance()->NotifyObject(ObserverCmd::AddRoot, &root);

    auto* tree = Find<UIWSCommonWordTreePanel>("m_my_chat_commonWordTreeWidget");
    ASSERT_NE(tree, nullptr);
    EXPECT_NE(tree->FindItem(QStringLiteral("personal")), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
    // Made once: the turn that would have made it adds nothing.
    ASSERT_TRUE(TvTestTime::WaitFor([this] { return PartsDone(); }));
    EXPECT_EQ(m_page->findChildren<UIWSCommonWordTreePanel*>().size(), 1);
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}

TEST_F(WsChatPageParts, TheFontButtonBeforeTheStripsTurnShowsItWithItsBars)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    Tab(E_TAB_CHATLIST);
    emit CommonSignalController::GetInstance()->S_OnFontBtnClicked(true);
    auto* agentBar = Find<UIFontWidgetPanel>("m_my_chat_customerFontPanel");
    ASSERT_NE(agentBar, nullptr);
    EXPECT_EQ(agentBar->SizeText(), QStringLiteral("18"));
    EXPECT_TRUE(Find("m_my_chat_fontPanel")->isVisibleTo(m_page.get()));
    emit CommonSignalController::GetInstance()->S_OnFontBtnClicked(false);
    EXPECT_FALSE(Find("m_my_chat_fontPanel")->isVisibleTo(m_page.get()));
}

// Each model's panel, and the page of its stack it sits on.
struct SidePanelPlace
{
    const char* panel;
    const char* stack;
    int index;
    const char* page;
};
const SidePanelPlace kSidePlaces[] = {
    {"m_my_chat_cardPanel", "m_my_chat_baseInfoStackedWidget", 0, "m_my_chat_cardPage"},
    {"m_my_chat_tarckWidgetPanel", "m_my_chat_baseInfoStackedWidget", 1, "m_my_chat_trackPage"},
    {"m_my_chat_commonWordListWidget", "m_my_chat_commonWordStackedWidget", 0, "m_my_chat_commonWordListPage"},
    {"m_my_chat_commonWordTreeWidget", "m_my_chat_commonWordStackedWidget", 1, "m_my_chat_commonWordTreePage"},
};

// The column's pages come on turns of their own: whichever of them a model
// needs first, it is made at once, and the column ends with every panel once,
// on its own page, at its place in its stack.
TEST_F(WsChatPageParts, WhicheverPanelIsNeededFirstTheColumnEndsWithEveryPanelOnItsPage)
{
    struct Case
    {
        const char* panel;
        IUISubjectImp* model;
    };
    const Case cases[] = {
        {"m_my_chat_cardPanel", UICardDataModel::GetInstance()},
        {"m_my_chat_tarckWidgetPanel", UIVisitorTrackHistoryModel::GetInstance()},
        {"m_my_chat_commonWordListWidget", UICommonWordListModel::GetInstance()},
        {"m_my_chat_commonWordTreeWidget", UICommonWordTreeModel::GetInstance()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
        Tab(E_TAB_CHATLIST);
        ASSERT_EQ(Find(c.panel), nullptr);
        c.model->NotifyValue(QStringLiteral("nothing"), QString());
        QWidget* first = Find(c.panel);
        ASSERT_NE(first, nullptr);
        auto* observer = dynamic_cast<IUIObserverImp*>(first);
        ASSERT_NE(observer, nullptr);
        EXPECT_EQ(observer->GetTabType(), E_TAB_CHATLIST);
        EXPECT_EQ(observer->GetCurrentTabType(), E_TAB_CHATLIST);

        ASSERT_TRUE(TvTestTime::WaitFor([this] { return PartsDone(); }));
        for (const SidePanelPlace& place : kSidePlaces) {
            SCOPED_TRACE(place.panel);
            const QList<QWidget*> found = m_page->findChildren<QWidget*>(QLatin1String(place.panel));
            ASSERT_EQ(found.size(), 1);
            auto* stack = Find<QStackedWidget>(place.stack);
            ASSERT_EQ(stack->count(), 2);
            QWidget* page = stack->widget(place.index);
            EXPECT_EQ(page->objectName(), QLatin1String(place.page));
            EXPECT_TRUE(page->isAncestorOf(found.first()));
        }
        EXPECT_EQ(Find<QStackedWidget>("m_my_chat_baseInfoStackedWidget")->currentIndex(), 0);
        EXPECT_EQ(Find<QStackedWidget>("m_my_chat_commonWordStackedWidget")->currentIndex(), 1);
        // The column shows once all its pages are in.
        EXPECT_TRUE(TvTestTime::WaitFor([this] { return Find("splitter_2")->isVisibleTo(m_page.get()); }));
        m_page.reset();
    }
}

// The buttons and the search box come with the column's frame, before the
// pages they show: using them first makes the page at once.
TEST_F(WsChatPageParts, TheTrackButtonAndTheSearchBeforeTheirPagesTurnsShowTheirPagesFilled)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    Tab(E_TAB_CHATLIST);
    // The card's model has the frame and the card made, nothing else.
    UICardDataModel::GetInstance()->NotifyValue(QStringLiteral("nothing"), QString());
    ASSERT_EQ(Find("m_my_chat_tarckWidgetPanel"), nullptr);
    ASSERT_EQ(Find("m_my_chat_commonWordListWidget"), nullptr);
    ASSERT_EQ(Find("m_my_chat_commonWordTreeWidget"), nullptr);

    QTest::mouseClick(Find("m_my_chat_visitorTrackBtn"), Qt::LeftButton);
    auto* cardTrack = Find<QStackedWidget>("m_my_chat_baseInfoStackedWidget");
    EXPECT_EQ(cardTrack->currentIndex(), 1);
    EXPECT_TRUE(cardTrack->currentWidget()->isAncestorOf(Find("m_my_chat_tarckWidgetPanel")));
    EXPECT_TRUE(Find<SwitchButton>("m_my_chat_visitorTrackBtn")->IsChecked());
    EXPECT_FALSE(Find<SwitchButton>("m_my_chat_visitorCardBtn")->IsChecked());

    auto* phrases = Find<QStackedWidget>("m_my_chat_commonWordStackedWidget");
    Find<QLineEdit>("m_my_chat_searchLineEdit")->setText(QStringLiteral("退货"));
    EXPECT_EQ(phrases->currentIndex(), 0);
    EXPECT_TRUE(phrases->currentWidget()->isAncestorOf(Find("m_my_chat_commonWordListWidget")));
    Find<QLineEdit>("m_my_chat_searchLineEdit")->clear();
    EXPECT_EQ(phrases->currentIndex(), 1);
    EXPECT_TRUE(phrases->currentWidget()->isAncestorOf(Find("m_my_chat_commonWordTreeWidget")));

    ASSERT_TRUE(TvTestTime::WaitFor([this] { return PartsDone(); }));
    for (const SidePanelPlace& place : kSidePlaces)
        EXPECT_EQ(m_page->findChildren<QWidget*>(QLatin1String(place.panel)).size(), 1) << place.panel;
    EXPECT_EQ(cardTrack->currentIndex(), 1);
}

// The column is laid out before its pages are filled; once shown, its height
// is shared between the card and the phrases by what they ask for with their
// pages in, not by the empty pages they had when first laid out.
TEST_F(WsChatPageParts, TheColumnSharesItsHeightByWhatItsFilledHalvesAskFor)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    m_page->resize(737, 900);
    m_page->show();
    ASSERT_TRUE(TvTestTime::WaitFor([this] { return PartsDone(); }));
    auto* splitter = Find<QSplitter>("splitter_2");
    ASSERT_TRUE(TvTestTime::WaitFor([splitter] { return splitter->isVisible(); }));
    QApplication::processEvents();
    const QList<int> sizes = splitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    const int cardAsks = splitter->widget(0)->sizeHint().height();
    const int phrasesAsk = splitter->widget(1)->sizeHint().height();
    ASSERT_GT(sizes.at(0) + sizes.at(1), 0);
    const double share = double(sizes.at(0)) / (sizes.at(0) + sizes.at(1));
    const double asked = double(cardAsks) / (cardAsks + phrasesAsk);
    EXPECT_NEAR(share, asked, 0.05) << sizes.at(0) << " " << sizes.at(1) << " asked " << cardAsks << " " << phrasesAsk;
}

// A page that goes before its turns makes nothing afterwards, and the models
// no longer tell it anything.
TEST_F(WsChatPageParts, APageGoneBeforeItsTurnsLeavesNothingBehind)
{
    m_page = std::make_unique<UIWSMyChatWidget>(nullptr);
    m_page.reset();
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    MCommonWordData root;
    root.SetWordInfo(QStringLiteral("personal"), QString(), QStringLiteral("个人常用语"), QString(), QString(), true);
    UICommonWordTreeModel::GetInstance()->NotifyObject(ObserverCmd::AddRoot, &root);
    for (QWidget* widget : QApplication::allWidgets()) {
        for (const char* name : kChatSideWidgets)
            EXPECT_NE(widget->objectName(), QLatin1String(name));
        for (const char* name : kFontBars)
            EXPECT_NE(widget->objectName(), QLatin1String(name));
    }
}

} // namespace
