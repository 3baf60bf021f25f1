/*
 * Drives the radio rows, the chat summary dialog and the chat transfer dialog through their real
 * widgets. Each dialog fixture first fills the DbUiService singleton with categories or
 * colleagues, and the dialogs build their trees from that data. The tests then find child widgets
 * by object name, click or type into them, and check what comes out: commands recorded by
 * TvprotoTesting, or signals caught by a QSignalSpy. The service, the command record and the
 * message box handler are shared between tests, so the fixtures reset them around each run.
 */
#include "TestSupport.h"
#include "UIChatSummaryWnd.h"
#include "UIMessageBox.h"
#include "UIRadioItem.h"
#include "UITextEdit.h"
#include "UITransitDialogueWnd.h"

#include "DbUiColleagueService.h"
#include "DbUiService.h"
#include "DbUiSummarizeInfoService.h"
#include "IProtocolAgent.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UISummarizeInfo.h"
#include "TvTestTime.h"
#include "TvprotoTesting.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// A row compares the broadcast id with its own id, so the same slot both checks and unchecks.
// After "7" is sent to four rows, the two holding "7" are checked, while "8" and the row without
// an id are not.
TEST(FurnitureRadioItem, BroadcastChecksMatchingIdsOnly)
{
    UIRadioItem a(nullptr);
    UIRadioItem b(nullptr);
    UIRadioItem twin(nullptr);
    UIRadioItem unset(nullptr);
    a.SetId(QStringLiteral("7"));
    b.SetId(QStringLiteral("8"));
    twin.SetId(QStringLiteral("7"));
    for (UIRadioItem* row : {&a, &b, &twin, &unset})
        row->R_ItemClicked(QStringLiteral("7"));
    EXPECT_TRUE(a.IsChecked());
    EXPECT_TRUE(twin.IsChecked());
    EXPECT_FALSE(b.IsChecked());
    EXPECT_FALSE(unset.IsChecked());
    // Hearing a foreign id clears the mark: row a holds "7", so "8" unchecks it. This is how a
    // group stays exclusive without the rows knowing each other.
    a.R_ItemClicked(QStringLiteral("8"));
    EXPECT_FALSE(a.IsChecked());
    // An unset id equals an empty broadcast, so an empty id takes part in the comparison like any
    // other value.
    unset.R_ItemClicked(QString());
    EXPECT_TRUE(unset.IsChecked());
}

TEST(FurnitureRadioItem, ClickingAlwaysReportsAndStaysChecked)
{
    UIRadioItem row(nullptr);
    row.SetId(QStringLiteral("u1"));
    QSignalSpy spy(&row, &UIRadioItem::S_RadioItemClicked);
    row.ClickRadio();
    // The second click hits a row that is already checked. It must not toggle the row off, and it
    // must still be reported, hence two signals and a checked row.
    row.ClickRadio();
    EXPECT_TRUE(row.IsChecked());
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(1).at(0).toString(), QStringLiteral("u1"));

    // The icon's visibility follows the style text: an empty style hides it and a given one shows
    // it again.
    row.SetIconStyle(QString());
    EXPECT_FALSE(row.IsIconShown());
    row.SetIconStyle(QStringLiteral("image: url(:/Resources/Image/folder_open.png);"));
    EXPECT_TRUE(row.IsIconShown());
}

// Nested calls build a tree from the inside out, since the children must exist before their
// parent's ChildList is set. Without children the node is a leaf.
UISummarizeInfo* Category(const QString& id, const QString& title, QList<UISummarizeInfo*> children = {})
{
    auto* node = new UISummarizeInfo;
    node->Id(id);
    node->Title(title);
    node->ChildList(children);
    return node;
}

// Runs the summary dialog against a small category tree, with the protocol answers held back and
// message boxes pressed away automatically.
class FurnitureSummaryDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tree is 7 > 12 > 30 beside a childless 8. It therefore has a leaf three levels down
        // and a leaf at the top level, which gives the save paths "7,12,30" and "8".
        UISummarizeInfo root;
        root.ChildList({Category("7", "售前", {Category("12", "价格", {Category("30", "优惠")})}), Category("8", "售后")});
        DbUiService::GetInstance()->SummarizeInfoService()->SetSummarizeInfo(root);
        // Saves stay unanswered unless a test answers them.
        ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answerDelayMs": 600000})"));
        // Saves() reads the whole command record, so anything recorded earlier would shift its
        // counts and indexes.
        TvprotoTesting::ClearCommands();
        // Notes the text of each message box before pressing its OK, so a test can check what the
        // user was told without anyone at the screen.
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            m_told << box->Content();
            box->R_OKClicked();
        });
    }
    void TearDown() override
    {
        TvprotoTesting::Reset();
        // The handler captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        AnswerWindows<UIMessageBox>(nullptr);
        // A closed dialog is deleted only when its deferred delete runs. Doing that here keeps
        // dialogs of one test out of the next.
        TestSupport::RunDeferredDeletes();
    }
    static QTreeWidget* Tree(UIChatSummaryWnd* wnd) { return wnd->findChild<QTreeWidget*>(QStringLiteral("m_treeView")); }
    // click() runs the connected slots before it returns, so a save can be looked up in Saves() on
    // the next line.
    static void Ok(UIChatSummaryWnd* wnd) { wnd->findChild<QToolButton*>(QStringLiteral("m_okBtn"))->click(); }

    // The saves sent to the service: category path, note, chat id.
    static QList<QStringList> Saves()
    {
        // The list is rebuilt from the record on each call and skips other commands, so index n is
        // the nth save since the record was cleared.
        QList<QStringList> saves;
        for (const TvprotoTesting::Command& sent : TvprotoTesting::Commands()) {
            if (sent.name == QLatin1String("DoSaveSummary"))
                saves << QStringList{sent.Arg(QStringLiteral("summary")), sent.Arg(QStringLiteral("note")),
                                     sent.Arg(QStringLiteral("chatId"))};
        }
        return saves;
    }
    // Message box texts in the order in which the boxes appeared.
    QStringList m_told;
};

TEST_F(FurnitureSummaryDialog, OpensOnTheFirstLeafAndSavesItsPath)
{
    auto* wnd = new UIChatSummaryWnd(nullptr);
    wnd->SetChatId(QStringLiteral("c1"));
    QTreeWidgetItem* leaf = wnd->ItemById(QStringLiteral("30"));
    ASSERT_TRUE(leaf);
    // Nothing has been clicked yet. The starting choice is the first leaf going down the tree, 7
    // to 12 to 30, not the top-level leaf 8 that comes after it.
    EXPECT_EQ(Tree(wnd)->currentItem(), leaf);
    EXPECT_TRUE(wnd->RowOf(leaf)->IsChecked());
    EXPECT_FALSE(wnd->RowOf(wnd->ItemById(QStringLiteral("8")))->IsChecked());
    // Top-level rows show folders; lower rows no icon.
    EXPECT_TRUE(wnd->RowOf(wnd->ItemById(QStringLiteral("7")))->GetIconStyle().contains(QStringLiteral("folder_open")));
    EXPECT_TRUE(wnd->RowOf(wnd->ItemById(QStringLiteral("8")))->GetIconStyle().contains(QStringLiteral("folder_close")));
    EXPECT_FALSE(wnd->RowOf(wnd->ItemById(QStringLiteral("12")))->IsIconShown());

    // A note of nothing but white space is sent as an empty string, as the save below shows.
    wnd->findChild<UITextEdit*>(QStringLiteral("m_textEdit"))->setPlainText(QStringLiteral("   \n "));
    Ok(wnd);
    // The save has no answer yet, so the dialog stays open and can be used for a second save
    // further down.
    ASSERT_EQ(Saves().size(), 1);
    // The category is sent as the ids from the top level down to the chosen leaf, joined by
    // commas.
    EXPECT_EQ(Saves().at(0), (QStringList{"7,12,30", "", "c1"}));

    // Choosing by radio button moves the current item and unchecks the others.
    wnd->RowOf(wnd->ItemById(QStringLiteral("8")))->ClickRadio();
    EXPECT_EQ(Tree(wnd)->currentItem(), wnd->ItemById(QStringLiteral("8")));
    EXPECT_FALSE(wnd->RowOf(leaf)->IsChecked());
    Ok(wnd);
    // Category 8 lies at the top level, so its path is its own id alone.
    EXPECT_EQ(Saves().at(1).at(0), QStringLiteral("8"));
    wnd->close();
}

TEST_F(FurnitureSummaryDialog, ClosesOnlyOnTheAnswerForItsOwnChat)
{
    // QPointer becomes null when its dialog is deleted, which is how this test sees that a dialog
    // has gone. Plain pointers would dangle here.
    QPointer<UIChatSummaryWnd> first = new UIChatSummaryWnd(nullptr);
    QPointer<UIChatSummaryWnd> second = new UIChatSummaryWnd(nullptr);
    first->SetChatId(QStringLiteral("c1"));
    second->SetChatId(QStringLiteral("c2"));
    QSignalSpy firstResult(first.data(), &UIChatSummaryWnd::S_Result);
    QSignalSpy secondResult(second.data(), &UIChatSummaryWnd::S_Result);
    QSignalSpy secondClosed(second.data(), &UIChatSummaryWnd::S_Closed);

    IProtocolAgent* agent = IProtocolAgent::GetInstance();
    second->findChild<UITextEdit*>(QStringLiteral("m_textEdit"))->setPlainText(QStringLiteral("备注"));
    // Both dialogs are open when this answer arrives, and only the chat id tells them apart. The
    // signal is emitted by hand, so the long answer delay set in SetUp plays no part.
    emit agent->S_DoSaveSummaryFinished(QStringLiteral("c2"), QStringLiteral("500"), QString(), QString());
    // Let a pending deletion happen before the null checks; otherwise a dialog wrongly closed by
    // the failure would still look alive.
    TestSupport::RunDeferredDeletes();
    // A failure is reported, told to the agent, and keeps the dialog and what was typed.
    ASSERT_FALSE(second.isNull());
    EXPECT_EQ(m_told, QStringList{QStringLiteral("对话总结保存失败，请重试！")});
    ASSERT_EQ(secondResult.count(), 1);
    EXPECT_FALSE(secondResult.at(0).at(0).toBool());
    EXPECT_EQ(secondClosed.count(), 0);
    EXPECT_EQ(second->findChild<UITextEdit*>(QStringLiteral("m_textEdit"))->toPlainText(), QStringLiteral("备注"));
    EXPECT_FALSE(first.isNull());
    // After the failed save the dialog can still be cancelled, and only now does S_Closed fire,
    // once.
    second->findChild<QToolButton*>(QStringLiteral("m_cancelBtn"))->click();
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(secondClosed.count(), 1);

    // Code "200" counts as success: the dialog of chat c1 reports true and closes without any
    // click.
    emit agent->S_DoSaveSummaryFinished(QStringLiteral("c1"), QStringLiteral("200"), QString(), QString());
    TestSupport::RunDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    ASSERT_EQ(firstResult.count(), 1);
    EXPECT_TRUE(firstResult.at(0).at(0).toBool());
}

TEST_F(FurnitureSummaryDialog, SpaceSavesUnlessTheNoteHasTheFocusWhichTakesIt)
{
    auto* wnd = new UIChatSummaryWnd(nullptr);
    wnd->SetChatId(QStringLiteral("c1"));
    wnd->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wnd, TvTestTime::Scaled(5000)));
    auto* note = wnd->findChild<UITextEdit*>(QStringLiteral("m_textEdit"));
    // The key goes to the dialog while the note does not have the focus, so Space acts as OK. The
    // unanswered save leaves the dialog open for the second half.
    QTest::keyClick(wnd, Qt::Key_Space);
    EXPECT_EQ(Saves().size(), 1);

    note->setFocus();
    // Focus may arrive only after further events have been handled, so wait for it before typing.
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return note->hasFocus(); }));
    // The keys are still sent to the dialog, yet have to end up in the note: "a", a space, a line
    // break and "b" give "a \nb". Neither Space nor Return may trigger another save, so the count
    // stays at one.
    QTest::keyClick(wnd, Qt::Key_A);
    QTest::keyClick(wnd, Qt::Key_Space);
    QTest::keyClick(wnd, Qt::Key_Return);
    QTest::keyClick(wnd, Qt::Key_B);
    EXPECT_EQ(Saves().size(), 1);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a \nb"));
    wnd->findChild<QToolButton*>(QStringLiteral("m_cancelBtn"))->click();
}

// Escape is the same as 取消, whether the categories or the note have the focus:
// nothing is saved and the dialog closes.
TEST_F(FurnitureSummaryDialog, EscapeCancels)
{
    for (const bool inNote : {false, true}) {
        QPointer<UIChatSummaryWnd> wnd = new UIChatSummaryWnd(nullptr);
        wnd->SetChatId(QStringLiteral("c1"));
        QSignalSpy result(wnd.data(), &UIChatSummaryWnd::S_Result);
        wnd->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(wnd, TvTestTime::Scaled(5000)));
        if (inNote) {
            auto* note = wnd->findChild<UITextEdit*>(QStringLiteral("m_textEdit"));
            note->setFocus();
            ASSERT_TRUE(TvTestTime::WaitFor([&] { return note->hasFocus(); }));
        }
        // With no focus widget, the dialog itself gets the key. Otherwise the key goes where a
        // real key press would, which is the note in the second round.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : wnd.data(), Qt::Key_Escape);
        TestSupport::RunDeferredDeletes();
        EXPECT_TRUE(wnd.isNull()) << inNote;
        EXPECT_TRUE(Saves().isEmpty()) << inNote;
        // Cancelling still reports a result, exactly one, and its first argument is false.
        ASSERT_EQ(result.count(), 1) << inNote;
        EXPECT_FALSE(result.at(0).at(0).toBool());
        // Deleting a null QPointer does nothing. The line matters only if the dialog is still
        // alive, so that it does not stay around for the next round.
        delete wnd;
    }
}

// Fills the colleague store with one member for each presence state in group 9 and a single
// offline member in group 10, so that both the presence filter and an emptied group can be seen.
class FurnitureTransferDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DbUiColleagueService* colleagues = DbUiService::GetInstance()->ColleagueService();
        // The store is a singleton, so leftovers from another test would appear as extra rows.
        colleagues->Clear();
        // Group 9 is added before group 10 on purpose of the order check: a tree in insertion
        // order would show them the other way round from what the test expects.
        AddGroup("9", "九部");
        AddGroup("10", "十部");
        AddMember("u1", "在线", "9", E_PRESENCE_ONLINE);
        AddMember("u2", "忙碌", "9", E_PRESENCE_BUSY);
        AddMember("u3", "离开", "9", E_PRESENCE_LEAVE);
        AddMember("u4", "离线", "9", E_PRESENCE_OFFLINE);
        AddMember("u5", "未知", "9", E_PRESENCE_NONE);
        AddMember("u6", "也离线", "10", E_PRESENCE_OFFLINE);
    }
    void TearDown() override { DbUiService::GetInstance()->ColleagueService()->Clear(); }

    static void AddGroup(const QString& id, const QString& name)
    {
        UIContactGroupInfo group;
        group.DepartmentId(id);
        group.DepartmentName(name);
        DbUiService::GetInstance()->ColleagueService()->AddColleagueGroup(&group);
    }
    static void AddMember(const QString& id, const QString& name, const QString& dept, EPRESENCESTATUS status)
    {
        UIContactInfo member;
        member.UserId(id);
        member.Name(name);
        member.DepartmentId(dept);
        member.Status(status);
        DbUiService::GetInstance()->ColleagueService()->AddColleagueMember(&member);
        DbUiService::GetInstance()->ColleagueService()->SetPresenceStatus(id, status);
    }
};

TEST_F(FurnitureTransferDialog, ListsGroupsByIdTextAndOnlyReachableColleagues)
{
    UITransitDialogueWnd wnd(nullptr);
    auto* tree = wnd.findChild<QTreeWidget*>(QStringLiteral("m_treeView"));
    // Group 10 is listed although its only member is offline; the filter removes members and keeps
    // their group.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(wnd.RowOf(tree->topLevelItem(0))->GetId(), QStringLiteral("10")); // "10" before "9"
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    QTreeWidgetItem* nine = tree->topLevelItem(1);
    QStringList ids;
    for (int i = 0; i < nine->childCount(); ++i)
        ids << wnd.RowOf(nine->child(i))->GetId();
    // Online, busy and leave count as reachable. The offline u4 and u5, whose presence is
    // E_PRESENCE_NONE, are dropped.
    EXPECT_EQ(ids, (QStringList{"u1", "u2", "u3"}));
    EXPECT_TRUE(wnd.RowOf(nine->child(1))->GetIconStyle().contains(QStringLiteral("a_busy_state")));
    // A filtered colleague has no item at all, so a lookup by id yields null instead of a hidden
    // row.
    EXPECT_FALSE(wnd.ItemById(QStringLiteral("u4")));
}

TEST_F(FurnitureTransferDialog, OkSendsTheCurrentRowOrNothing)
{
    // The dialog lives on the stack and is used again after each OK, so closing must not delete
    // it.
    UITransitDialogueWnd wnd(nullptr);
    wnd.SetVisitorId(QStringLiteral("v1"));
    QSignalSpy transfers(&wnd, &UITransitDialogueWnd::S_TransferChat);
    QSignalSpy closes(&wnd, &UITransitDialogueWnd::S_Closed);
    auto* ok = wnd.findChild<QToolButton*>(QStringLiteral("m_okBtn"));

    ok->click(); // no current item: closes without a transfer
    EXPECT_EQ(transfers.count(), 0);
    EXPECT_EQ(closes.count(), 1);

    wnd.RowOf(wnd.ItemById(QStringLiteral("9")))->ClickRadio();
    ok->click();
    ASSERT_EQ(transfers.count(), 1);
    // A group can be chosen as well as a person. The signal carries the visitor id first and the
    // id of the chosen row second.
    EXPECT_EQ(transfers.at(0), (QList<QVariant>{"v1", "9", false, QString()}));

    wnd.RowOf(wnd.ItemById(QStringLiteral("u2")))->ClickRadio();
    EXPECT_FALSE(wnd.RowOf(wnd.ItemById(QStringLiteral("9")))->IsChecked());
    ok->click();
    EXPECT_EQ(transfers.at(1).at(1).toString(), QStringLiteral("u2"));
    // Three OK clicks give three closes but only two transfers, because the first click had no row
    // to send.
    EXPECT_EQ(closes.count(), 3);
}

} // namespace
