// The visitor-monitor page: its own behaviour, and a supervisor watching the
// sites' visitors end to end in process, with the protocol stand-in playing
// the service.
#include "AgentSessionSupport.h"
#include "ScreenshotSupport.h"
#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "ConversionController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "DbUiWaitVisitorService.h"
#include "IUIController.h"
#include "InProcessWiring.h"
#include "SessionService.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "WindowAnswerer.h"
#include "UIMonitorVisitorTableModel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIShieldVisitorWnd.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "SwitchButton.h"
#include "UIDeferredBuilder.h"
#include "UIWSMonitorVisitorWidgetWnd.h"
#include "UI_TableViewItem_Widget_Btns.h"
#include "UIWaitVisitorInfo.h"
#include "UIWSMonitorVisitorInviteWnd.h"
#include "PermissionsSetting.h"

#include <QApplication>
#include <QSignalSpy>

#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Events are fired by name. "move-1" is a second arrival of v3001 with a new lastUrl, so it must
// change the row and not add one. The answer to DoExecConversationCmd fires "invited-1", the same
// visitor with status "3", so an invitation comes back to the table as a change of status.
const char kVisitorsScenario[] = R"({
  "answerDelayMs": 1, "loginDelayMs": 1,
  "accounts": [ { "id": "8001", "password": "pw", "token": "t",
                  "agent": { "nickName": "小林", "realName": "林晓", "companyId": "1001" },
                  "permissions": ["InviteChat", "AcceptChat"] } ],
  "sites": [ { "siteId": "s1", "siteName": "官网" } ],
  "events": [
    { "name": "arrive-1", "type": "visitorArrive",
      "data": { "vid": "v3001", "staticId": "st3001", "siteId": "s1", "status": "1", "visitorName": "杭州访客",
                "firstUrl": "https://shop.example/in", "lastUrl": "https://shop.example/a",
                "refer": "https://search.example/?q=shoes", "createTime": "1700000000000" } },
    { "name": "arrive-2", "type": "visitorArrive",
      "data": { "vid": "v3002", "staticId": "st3002", "siteId": "s1", "status": "1",
                "firstUrl": "https://blog.example/in", "lastUrl": "https://blog.example/b" } },
    { "name": "move-1", "type": "visitorArrive",
      "data": { "vid": "v3001", "staticId": "st3001", "siteId": "s1", "status": "1", "visitorName": "杭州访客",
                "firstUrl": "https://shop.example/in", "lastUrl": "https://shop.example/cart",
                "createTime": "1700000000000" } },
    { "name": "leave-2", "type": "visitorLeave", "data": { "vid": "v3002" } },
    { "name": "invited-1", "type": "visitorArrive",
      "data": { "vid": "v3001", "staticId": "st3001", "siteId": "s1", "status": "3", "visitorName": "杭州访客",
                "firstUrl": "https://shop.example/in", "lastUrl": "https://shop.example/cart",
                "createTime": "1700000000000" } }
  ],
  "answers": {
    "DoExecConversationCmd": { "code": "200", "reason": "ok", "body": "", "fire": ["invited-1"] },
    "default": { "code": "200", "reason": "ok", "body": "" } }
})";

// Finds the visitor by the id shown in column 0. Arrivals and departures can move rows, so the row
// is looked up anew each time and not remembered; -1 means the visitor is not in the table.
int RowOf(const UIMonitorVisitorTableView* table, const QString& vid)
{
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 0).data().toString() == vid)
            return row;
    }
    return -1;
}

// Gives an empty string for a visitor who is not there, so a waiting loop can poll it before he
// arrives. An empty cell looks the same, so absence itself has to be checked with RowOf.
QString CellOf(const UIMonitorVisitorTableView* table, const QString& vid, int column, int role = Qt::DisplayRole)
{
    const int row = RowOf(table, vid);
    return row < 0 ? QString() : table->model()->index(row, column).data(role).toString();
}

class MonitorVisitorPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        // The services and the protocol's test state are process-wide, so whatever an earlier test
        // left in them goes before anything is wired up.
        DbUiService::Release();
        TvprotoTesting::Reset();
        ClientMetaTypes::Register();
        InProcessWiring::Framework();
        InProcessWiring::Controllers();
        InProcessWiring::MonitorVisitors();
        InProcessWiring::VisitorStore();
        // The scenario must be loaded before the login, because account 8001 and its password are
        // defined in it. A fatal failure inside a helper ends only that helper; the macro makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(AgentSession::LoadScenario(kVisitorsScenario));
        ASSERT_NO_FATAL_FAILURE(AgentSession::LogIn(QStringLiteral("8001"), QStringLiteral("pw"), 10000));
        IUIController::GetInstance()->SetUserId(QStringLiteral("8001"));
        // This model is a single instance that outlives the tests, so it is reloaded once the
        // services are fresh; visitors of an earlier test could otherwise still be counted.
        UIWSMonitorVisitorTableModel::GetInstance()->ReloadAllVisitors();
        // Message boxes are answered by this handler and kept as "title|content", for example
        // "提示|邀请对话发送成功！", so a test can wait for one without anybody clicking.
        AnswerWindows<UIMessageBox>(
            [this](UIMessageBox* box) { m_messages << box->windowTitle() + QLatin1Char('|') + box->Content(); });
    }

    void TearDown() override
    {
        // The handler captures this, so it is taken away before the fixture goes. The page is
        // destroyed next, while the services it uses still exist, and they are released last.
        AnswerWindows<UIMessageBox>(nullptr);
        m_page.reset();
        UIWSMonitorVisitorTableModel::GetInstance()->ReloadAllVisitors();
        TvprotoTesting::Reset();
        DbUiService::Release();
    }

    // The page is built on first use, so a test can prepare the queue, the rights or the visitors
    // before it exists. After m_page.reset() the next call builds a new one.
    UIWSMonitorVisitorWidgetWnd* Page()
    {
        if (!m_page) {
            m_page = std::make_unique<UIWSMonitorVisitorWidgetWnd>();
            m_page->resize(1400, 700);
        }
        return m_page.get();
    }

    // Goes through Page(), so asking for the table also builds the page if there is none yet.
    UIMonitorVisitorTableView* Table() { return Page()->findChild<UIMonitorVisitorTableView*>("m_mv_tableView"); }

    TestSupport::ScopedHome m_home;
    std::unique_ptr<UIWSMonitorVisitorWidgetWnd> m_page;
    QStringList m_messages;
};

TEST_F(MonitorVisitorPage, AcceptButtonReflectsTheQueueFromTheStart)
{
    auto* queued = new UIWaitVisitorInfo;
    queued->UserId(QStringLiteral("q1"));
    // The visitor is queued before the page is built, so no change signal can reach the page: the
    // button has to read the queue when it is made.
    DbUiService::GetInstance()->WaitVisitorInfoService()->AddQueueVisitor(queued);
    auto* accept = Page()->findChild<QToolButton*>("m_mv_acceptBtn");
    EXPECT_TRUE(accept->isEnabled());
    EXPECT_TRUE(accept->styleSheet().contains("accept_more_normal"));
    EXPECT_EQ(Page()->findChild<QLabel*>("m_mv_numberLabel")->text(), QStringLiteral("0"));
    EXPECT_TRUE(Page()->findChild<QWidget*>("m_mv_tabPage")->isHidden());

    // Drops the commands recorded during login and setup, so what is counted below comes from the
    // click.
    TvprotoTesting::ClearCommands();
    accept->click();
    int accepted = 0;
    // Each comparison adds 0 or 1, so the sum is the number of accept commands; exactly one shows
    // that the click was not handled twice.
    for (const TvprotoTesting::Command& c : TvprotoTesting::Commands())
        accepted += c.name == QLatin1String("DoExecRandomSendAcceptActionCmd");
    EXPECT_EQ(accepted, 1);
}

TEST_F(MonitorVisitorPage, ClearedFilterKeepsOnlyTheRememberChoice)
{
    CommInfo filter;
    filter.SetValueByKey("area", "Hangzhou");
    filter.SetValueByKey("isSave", "1");
    // The slot is called by name through the meta-object. Page and test share a thread, so it runs
    // before the call returns and the stored filter can be read at once.
    QMetaObject::invokeMethod(Page(), "R_OnSettingMVFilter", Q_ARG(bool, true), Q_ARG(CommInfo, filter));
    EXPECT_EQ(DbUiService::GetInstance()->PersonalConfigService()->GetMonitorVisitorFilterSetting()->GetValueByKey(
                  "area"),
              QStringLiteral("Hangzhou"));
    Page()->findChild<QToolButton*>("m_mv_clearFilterBtn")->click();
    // The setting is fetched again after the click, so the check does not rest on a pointer taken
    // before the filter was cleared.
    const CommInfo* stored = DbUiService::GetInstance()->PersonalConfigService()->GetMonitorVisitorFilterSetting();
    EXPECT_TRUE(stored->GetValueByKey("area").isEmpty());
    EXPECT_EQ(stored->GetValueByKey("isSave"), QStringLiteral("1"));
}

TEST_F(MonitorVisitorPage, VisitorsArriveMovePagesLeaveAndAnInvitationIsAnswered)
{
    // The page has to be on screen for the rest of this test, since the row's button widget is put
    // in as the table paints.
    Page()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page()));
    UIMonitorVisitorTableView* table = Table();

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-1")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-2")));
    // Events reach the table through the event loop, so each one is followed by a wait for its
    // effect and not by an immediate check.
    TV_TRY_ASSERT_TRUE(table->model()->rowCount() == 2, 10000);
    EXPECT_EQ(Page()->findChild<QLabel*>("m_mv_numberLabel")->text(), QStringLiteral("2/2"));
    // Column 3 keeps the page the visitor is on now, lastUrl, behind Qt::UserRole, not the
    // firstUrl he came in by.
    EXPECT_EQ(CellOf(table, "v3001", 3, Qt::UserRole), QStringLiteral("https://shop.example/a"));
    EXPECT_EQ(CellOf(table, "v3001", 6), QStringLiteral("浏览中"));

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("move-1")));
    TV_TRY_ASSERT_TRUE(CellOf(table, "v3001", 3, Qt::UserRole) == QStringLiteral("https://shop.example/cart"), 10000);
    // The second arrival carried an id already in the table, so it changed that row and the count
    // stays 2.
    EXPECT_EQ(table->model()->rowCount(), 2);

    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leave-2")));
    TV_TRY_ASSERT_TRUE(table->model()->rowCount() == 1, 10000);
    EXPECT_EQ(RowOf(table, "v3002"), -1);

    // The row's own invitation: recorded by the stand-in, confirmed after its answer.
    const QModelIndex buttonsCell = table->model()->index(RowOf(table, "v3001"), 10);
    // The cell has no widget until the delegate has painted it, so the test waits for one before
    // it looks for the button inside.
    TV_TRY_ASSERT_TRUE(qobject_cast<UI_TableViewItem_Widget_Btns*>(table->indexWidget(buttonsCell)) != nullptr, 10000);
    auto* buttons = qobject_cast<UI_TableViewItem_Widget_Btns*>(table->indexWidget(buttonsCell));
    TvprotoTesting::ClearCommands();
    buttons->findChild<QToolButton*>("m_inviteBtn")->click();
    QList<TvprotoTesting::Command> invites;
    for (const TvprotoTesting::Command& c : TvprotoTesting::Commands()) {
        if (c.name == QLatin1String("DoExecConversationCmd"))
            invites << c;
    }
    // Has to stop the test when the list is empty, because the lines below read its first entry.
    ASSERT_FALSE(invites.isEmpty());
    // The command names the visitor by both of his ids, and they differ: staticId is "st3001"
    // while visitorId is "v3001".
    EXPECT_EQ(invites[0].Arg("staticId"), QStringLiteral("st3001"));
    EXPECT_EQ(invites[0].Arg("visitorId"), QStringLiteral("v3001"));
    EXPECT_EQ(invites[0].Arg("command"), QStringLiteral("invite"));
    TV_TRY_ASSERT_TRUE(m_messages.contains(QStringLiteral("提示|邀请对话发送成功！")), 10000);
    // The answer to the invitation fires "invited-1", whose status "3" turns the cell from 浏览中 to
    // 邀请中. The text therefore changes on the service's word, not on the click alone.
    TV_TRY_ASSERT_TRUE(CellOf(table, "v3001", 6) == QStringLiteral("邀请中"), 10000);
}

TEST_F(MonitorVisitorPage, APageBuiltAfterVisitorsCameStartsWithThemAndFollowsWhatComesAfter)
{
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-1")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-2")));
    // There is no page to look at yet, so the wait is on the shared model that the page will read
    // later.
    TV_TRY_ASSERT_TRUE(UIWSMonitorVisitorTableModel::GetInstance()->GetItemCount() == 2, 10000);
    // Makes sure nothing above built the page by calling Page() or Table(); the test would
    // otherwise check updates and not the starting contents.
    ASSERT_EQ(m_page, nullptr);

    // Builds the page now. No event loop runs between this and the checks below, so the two rows
    // and "2/2" must come from the constructor.
    UIMonitorVisitorTableView* table = Table();
    EXPECT_EQ(table->model()->rowCount(), 2);
    EXPECT_NE(RowOf(table, "v3001"), -1);
    EXPECT_NE(RowOf(table, "v3002"), -1);
    EXPECT_EQ(Page()->findChild<QLabel*>("m_mv_numberLabel")->text(), QStringLiteral("2/2"));

    // The page started with rows already there, and it must also be connected to what follows: one
    // departure has to take its row away.
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("leave-2")));
    TV_TRY_ASSERT_TRUE(table->model()->rowCount() == 1, 10000);
    EXPECT_EQ(RowOf(table, "v3002"), -1);
}

// ---- pictures on a real X display ---------------------------------------------

const char kMonitorVisitorShot[] = "TV_MONITOR_VISITOR_SHOT";

// The chosen visitor's side is hidden until a visitor is picked: it comes on
// later turns, or at once for a visitor picked before, with the card on show.
TEST_F(MonitorVisitorPage, SideComesOnLaterTurnsOrAtOnceForAPickedVisitor)
{
    for (const bool pickFirst : {false, true}) {
        SCOPED_TRACE(pickFirst ? "picked first" : "left to its turns");
        // The second round needs a page whose side has not been built, so the one from the first
        // round is thrown away.
        m_page.reset();
        auto* side = Page()->findChild<QWidget*>("m_mv_tabPage");
        ASSERT_NE(side, nullptr);
        // Right after construction the card and the track panel do not exist yet; they are added
        // in later turns of the event loop.
        EXPECT_EQ(Page()->findChild<QWidget*>("m_mv_cardPanel"), nullptr);
        EXPECT_EQ(Page()->findChild<QWidget*>("m_mv_tarckWidgetPanel"), nullptr);
        MMonitorVisitorData visitor;
        if (pickFirst) {
            // The signal is delivered before emit returns and no event loop runs until the checks,
            // so picking a visitor has to finish all remaining parts at once.
            emit CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(&visitor);
            EXPECT_TRUE(Page()->PartBuilder()->IsDone());
            // The page itself is never shown here, so isVisible() would be false in any case;
            // isVisibleTo asks whether the side would be seen if the page were.
            EXPECT_TRUE(side->isVisibleTo(Page()));
        } else {
            // Waiting turns the event loop, which lets the parts be built one after another. Being
            // built does not show the side: it stays hidden until a visitor is picked.
            ASSERT_TRUE(TvTestTime::WaitFor([this] { return Page()->PartBuilder()->IsDone(); }));
            EXPECT_FALSE(side->isVisibleTo(Page()));
        }
        auto* stack = Page()->findChild<QStackedWidget*>("m_visitorMonitorStackedWidget");
        ASSERT_NE(stack, nullptr);
        ASSERT_NE(Page()->findChild<QWidget*>("m_mv_cardPanel"), nullptr);
        ASSERT_NE(Page()->findChild<QWidget*>("m_mv_tarckWidgetPanel"), nullptr);
        // The panel may lie deeper inside the stack's current page, so the check asks for an
        // ancestor and not for the same widget.
        EXPECT_TRUE(stack->currentWidget()->isAncestorOf(Page()->findChild<QWidget*>("m_mv_cardPanel")));
        auto* cardBtn = Page()->findChild<SwitchButton*>("m_mv_cardBtn");
        auto* trackBtn = Page()->findChild<SwitchButton*>("m_mv_trackBtn");
        EXPECT_TRUE(cardBtn->IsChecked());
        EXPECT_FALSE(trackBtn->IsChecked());
        // Card and track are alternatives: this click has to switch the stack to the other panel
        // and swap which of the two buttons is checked.
        trackBtn->click();
        EXPECT_TRUE(stack->currentWidget()->isAncestorOf(Page()->findChild<QWidget*>("m_mv_tarckWidgetPanel")));
        EXPECT_TRUE(trackBtn->IsChecked());
        EXPECT_FALSE(cardBtn->IsChecked());
        Page()->findChild<QToolButton*>("m_mv_closeBtn")->click();
        EXPECT_FALSE(side->isVisibleTo(Page()));
    }
}

TEST_F(MonitorVisitorPage, DISABLED_ChildDrawsTheTableAndTheBlockDialog)
{
    // The variable carries the start of the picture files' names. Without it the test skips, so
    // even a run that includes disabled tests draws nothing.
    const QString shot = qEnvironmentVariable(kMonitorVisitorShot);
    if (shot.isEmpty())
        GTEST_SKIP() << "run by MonitorVisitorScreenshot.TableAndBlockDialogRender";
    Page()->resize(1800, 600); // every column, the buttons' too
    Page()->show();
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-1")));
    ASSERT_TRUE(TvprotoTesting::FireEvent(QStringLiteral("arrive-2")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Page(), 10000));
    TV_TRY_ASSERT_TRUE(Table()->model()->rowCount() == 2, 10000);
    // The delegate puts its links and buttons in as it paints.
    TV_TRY_ASSERT_TRUE(Table()->indexWidget(Table()->model()->index(1, 10)) != nullptr, 10000);
    // This suffix and "-block.png" below must match the ones TableAndBlockDialogRender reads back.
    ASSERT_TRUE(Page()->grab().toImage().save(shot + "-table.png"));

    UIShieldVisitorWnd dialog;
    dialog.SetVisitorInfo("st3001", "10.1.2.3", "c1");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 10000));
    ASSERT_TRUE(dialog.grab().toImage().save(shot + "-block.png"));
}

TEST(MonitorVisitorScreenshot, TableAndBlockDialogRender)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QTemporaryDir out;
    // Pictures go to a temporary folder that is deleted when this test ends, unless the variable
    // gives another place for them to stay.
    const QString shot = qEnvironmentVariable("TV_MONITOR_VISITOR_SHOT_KEEP", out.path() + "/monitor-visitors");
    QString output;
    // The child is chosen by its full test name as text, so renaming the fixture or that test
    // means changing this string too. Its output is printed on failure, as its own checks are not
    // reported here.
    ASSERT_TRUE(TestSupport::RunChildTestOnDisplay(display, "MonitorVisitorPage.DISABLED_ChildDrawsTheTableAndTheBlockDialog",
                                                   kMonitorVisitorShot, shot, &output))
        << output.toStdString();
    // 1800 by 600 is the size the child gives the page; 336 by 410 is the size the dialog takes by
    // itself, so a change to its layout shows here.
    const std::pair<const char*, QSize> pictures[] = {{"-table.png", QSize(1800, 600)}, {"-block.png", QSize(336, 410)}};
    for (const auto& [suffix, size] : pictures) {
        const QImage image(shot + suffix);
        ASSERT_FALSE(image.isNull()) << suffix;
        EXPECT_EQ(image.size(), size) << suffix;
        // A window that was never painted is one flat colour or nearly so, and more than ten
        // sampled colours show that something was really drawn.
        EXPECT_GT(ScreenshotSupport::SampledColours(image), 10) << suffix;
    }
}

} // namespace

namespace {

TEST(MonitorVisitorPageRights, BatchInvitationDialogNeedsTheRight)
{
    TestSupport::ScopedHome home;
    ASSERT_TRUE(home.IsValid());
    DbUiService::Release();
    // findChildren leaves out the window it is called on, so this finds a dialog that sits inside
    // a top-level frame. It returns a fresh list each time, so it can be asked before and after a
    // click.
    auto dialogs = [] {
        QList<UIWSMonitorVisitorInviteWnd*> found;
        for (QWidget* window : QApplication::topLevelWidgets())
            found += window->findChildren<UIWSMonitorVisitorInviteWnd*>();
        return found;
    };
    UIWSMonitorVisitorWidgetWnd page;
    auto* invite = page.findChild<QToolButton*>("m_mv_inviteBtn");
    // The rights are set after the page was built and changed again below, so the button has to
    // look them up at each click and not once in the constructor.
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(PermissionsSetting());
    invite->click();
    EXPECT_TRUE(dialogs().isEmpty());
    // The refusal's tip is this test's to close.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<UIMessageTip*>())
            window->close();
    }

    PermissionsSetting rights;
    rights.AddPermission(QStringLiteral("InviteChat"));
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(rights);
    invite->click();
    const QList<UIWSMonitorVisitorInviteWnd*> opened = dialogs();
    // Exactly one dialog may be open, and the test must stop if there is none, since the lines
    // below use the first entry.
    ASSERT_EQ(opened.size(), 1);
    // The spy is set up before the cancel click, so it catches the closing signal, which must come
    // once.
    QSignalSpy closed(opened[0], &UIWSMonitorVisitorInviteWnd::S_Closed);
    opened[0]->findChild<QToolButton*>("m_cancelBtn")->click();
    EXPECT_EQ(closed.count(), 1);
    DbUiService::Release();
}

} // namespace
