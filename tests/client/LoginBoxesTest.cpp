// Message box, tip and notice.
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UINotifyMessageBox.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Finds a button by object name at any depth below the window. A wrong name gives null, which the
// callers do not check.
QToolButton* Button(QWidget* window, const char* name)
{
    return window->findChild<QToolButton*>(QLatin1String(name));
}

TEST(LoginMessageBox, AnswersOnlyThroughItsButtons)
{
    // An empty answers list means that the signal must not come at all; otherwise it holds the
    // single value expected.
    struct Case
    {
        const char* button; // null: closed by the title bar
        QList<QVariant> answers;
    };
    const Case cases[] = {
        {"m_btnOk", {true}},
        {"m_btnCancel", {false}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        // The box is made on the heap because it deletes itself once closed. The QPointer turns
        // null when that happens, which lets the test see it without touching a dead object.
        QPointer<UIMessageBox> box = new UIMessageBox();
        // Cancel is hidden by default, so it has to be switched on before a case can click it.
        box->SetCancelBtnVisible(true);
        QSignalSpy answers(box.data(), &UIMessageBox::S_ResultOK);
        box->show();
        if (c.button)
            QTest::mouseClick(Button(box, c.button), Qt::LeftButton);
        else
            box->close();
        ASSERT_EQ(answers.size(), c.answers.isEmpty() ? 0 : 1) << (c.button ? c.button : "title bar");
        if (!c.answers.isEmpty()) {
            EXPECT_EQ(answers.at(0).at(0), c.answers.at(0));
        }
        // Polling also lets the event loop run, which a deferred deletion needs.
        TV_TRY_ASSERT_TRUE(box.isNull(), TvTestTime::Scaled(2000)); // deletes itself once closed
    }
}

// The box has the keyboard when shown: Return answers with the focused button
// (OK, or Cancel once Tab moved there); Escape closes it without an answer.
TEST(LoginMessageBox, AnswersFromTheKeyboard)
{
    // The keys are names separated by spaces and pressed in turn: "tab return" moves the focus
    // from OK to Cancel and then answers false. A name not known below is sent as Escape.
    struct Case
    {
        const char* keys;
        QList<QVariant> answers;
    };
    const Case cases[] = {{"return", {true}}, {"enter", {true}}, {"tab return", {false}}, {"escape", {}}};
    for (const Case& c : cases) {
        QPointer<UIMessageBox> box = new UIMessageBox();
        box->SetCancelBtnVisible(true);
        QSignalSpy answers(box.data(), &UIMessageBox::S_ResultOK);
        box->show();
        // As a window manager (or the box itself) makes the shown box active.
        QApplication::setActiveWindow(box);
        // The return and enter cases rely on OK having the focus from the start.
        EXPECT_EQ(box->focusWidget(), Button(box, "m_btnOk")) << c.keys;
        for (const QString& key : QString::fromLatin1(c.keys).split(' ')) {
            const Qt::Key code = key == "return" ? Qt::Key_Return
                : key == "enter"                 ? Qt::Key_Enter
                : key == "tab"                   ? Qt::Key_Tab
                                                 : Qt::Key_Escape;
            // The target is looked up anew for each key, because Tab moves the focus. The box
            // itself gets the key when no widget has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box.data(), code);
        }
        ASSERT_EQ(answers.size(), c.answers.size()) << c.keys;
        if (!c.answers.isEmpty()) {
            EXPECT_EQ(answers.at(0).at(0), c.answers.at(0)) << c.keys;
        }
        // The box may already have deleted itself, which counts as closed; only one still there is
        // asked whether it is hidden.
        if (box) {
            EXPECT_FALSE(box->isVisible()) << c.keys;
        }
        // Deletes what is left before the next round. If the box is already gone the pointer is
        // null and this does nothing.
        delete box;
    }
}

TEST(LoginMessageBox, OffersOnlyOkUnlessAsked)
{
    UIMessageBox box;
    // The box lives on the stack, so closing it must not delete it.
    box.setAttribute(Qt::WA_DeleteOnClose, false);
    box.SetContent(QStringLiteral("确认退出？"));
    box.show();
    // A child counts as visible only when its window is shown, so these checks have to follow
    // show().
    EXPECT_TRUE(Button(&box, "m_btnOk")->isVisible());
    EXPECT_FALSE(Button(&box, "m_btnCancel")->isVisible());
    EXPECT_EQ(Button(&box, "m_btnOk")->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("提示"));
    EXPECT_EQ(box.Content(), QStringLiteral("确认退出？"));
}

TEST(LoginMessageTip, AsksToCloseOnOkAndOnEveryTimeoutWithoutClosingItself)
{
    UIMessageTip tip;
    tip.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(tip.Interval(), 30000);
    tip.SetInterval(20);
    EXPECT_EQ(tip.Interval(), 20);
    tip.show();
    QSignalSpy closed(&tip, &UIMessageTip::S_Closed);
    ASSERT_TRUE(closed.wait(TvTestTime::Scaled(2000)));
    // The second wait needs a new signal, so a timer that fired only once would fail here.
    ASSERT_TRUE(closed.wait(TvTestTime::Scaled(2000))); // the timer keeps running
    EXPECT_TRUE(tip.isVisible());

    // The long interval comes first and the spy is cleared after it, so the one signal counted
    // below can only be the click's.
    tip.SetInterval(60000);
    closed.clear();
    QTest::mouseClick(Button(&tip, "m_btnOk"), Qt::LeftButton);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(tip.isVisible());
}

// A tip has the keyboard when shown: Return and Enter answer as OK does.
TEST(LoginMessageTip, AnswersReturnWithOk)
{
    // Each key gets its own tip and spy, so the count of one belongs to that key alone.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        UIMessageTip tip;
        tip.setAttribute(Qt::WA_DeleteOnClose, false);
        // Long enough that no timeout adds a signal to the one from the key.
        tip.SetInterval(600000);
        QSignalSpy closed(&tip, &UIMessageTip::S_Closed);
        tip.show();
        // As a window manager (or the tip itself) makes the shown window active.
        QApplication::setActiveWindow(&tip);
        EXPECT_EQ(tip.focusWidget(), Button(&tip, "m_btnOk")) << key;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &tip, key);
        EXPECT_EQ(closed.size(), 1) << key;
    }
}

TEST(LoginNotifyMessageBox, ViewWithoutAddressOpensNothingAndReportsItsCategory)
{
    UINotifyMessageBox notice;
    notice.SetCategory(QStringLiteral("notice"));
    notice.SetUrl(QString());
    EXPECT_TRUE(notice.Url().isEmpty());
    notice.show();
    // Counted with the notice already there, so a higher number after the click would mean another
    // window was opened.
    const int windowsBefore = QApplication::topLevelWidgets().size();
    QSignalSpy went(&notice, &UINotifyMessageBox::S_GotoUrlBegin);
    QSignalSpy closed(&notice, &UINotifyMessageBox::S_Closed);
    QTest::mouseClick(Button(&notice, "m_btnOk"), Qt::LeftButton);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    ASSERT_EQ(went.size(), 1);
    EXPECT_EQ(went.at(0).at(0).toString(), QStringLiteral("notice"));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(Button(&notice, "m_btnOk")->text(), QStringLiteral("查看"));
}

TEST(LoginNotifyMessageBox, ReportsItsCategoryOnEveryTimeoutAndWhenItsWindowCloses)
{
    // The second argument is a short timeout, so the notice reports by itself while the test
    // waits.
    UINotifyMessageBox notice(nullptr, 20);
    notice.SetCategory(QStringLiteral("leave"));
    notice.show();
    QSignalSpy went(&notice, &UINotifyMessageBox::S_GotoUrlBegin);
    QSignalSpy closed(&notice, &UINotifyMessageBox::S_Closed);
    ASSERT_TRUE(closed.wait(TvTestTime::Scaled(2000)));
    ASSERT_TRUE(closed.wait(TvTestTime::Scaled(2000)));
    // At least two, not exactly two, since further timeouts may fall into the waits.
    EXPECT_GE(went.size(), 2);
    EXPECT_TRUE(notice.isVisible()); // whoever shows it decides

    went.clear();
    // This stops the timer, so the single report that follows comes from close() itself.
    notice.SetAutoClose(false);
    notice.close();
    ASSERT_EQ(went.size(), 1);
    EXPECT_EQ(went.at(0).at(0).toString(), QStringLiteral("leave"));
}

TEST(LoginNotifyMessageBox, KeepsItsAddressAndStaysWithoutAutoClose)
{
    UINotifyMessageBox notice;
    notice.SetUrl(QStringLiteral("http://127.0.0.1:9/notice"));
    // An empty address does not replace one already set.
    notice.SetUrl(QString());
    EXPECT_EQ(notice.Url(), QStringLiteral("http://127.0.0.1:9/notice"));
    // The timer runs from construction, even though this notice is never shown.
    EXPECT_TRUE(notice.IsTimerActive());
    notice.SetAutoClose(false);
    EXPECT_FALSE(notice.IsTimerActive());
    notice.SetAutoClose(true); // stores the flag only
    EXPECT_TRUE(notice.IsAutoClose());
    EXPECT_FALSE(notice.IsTimerActive());
}

} // namespace
