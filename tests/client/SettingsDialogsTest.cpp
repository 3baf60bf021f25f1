/*
 * Works the settings dialogs the way an agent does, by filling fields and clicking buttons, and
 * compares signals, tips, stored values and the autostart entry with tables of cases. A dialog
 * reads the stored settings while it is built, so a test writes its starting values first, then
 * builds the dialog, then acts. Some tests build the dialog directly; others go through
 * UISettingsOpener, which puts it into a frame that is deleted when the dialog closes and is
 * therefore watched through a QPointer. The values live in service objects shared by the tests.
 * RobotSettings adds helpers for the agent's other settings, and AutoReplies builds on those.
 */
#include "SettingsTestSupport.h"

#include "BaseWnd.h"
#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "UILocalSettingWnd.h"
#include "UICommNoticePresenter.h"
#include "UILoginData.h"
#include "UIMessageTip.h"
#include "DbUiPersonalConfigService.h"
#include "UIModifyPasswordWnd.h"
#include "UISettingsOpener.h"
#include "UIOtherSettingWnd.h"
#include "UIWendelSetting.h"
#include "AutoReplaySetting.h"
#include "UITextLimiter.h"
#include "UiAutoReplySetting.h"
#include "UiCommonApplyWidget.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using SettingsTest::kPassword;
using SettingsTest::kUser;
using SettingsTest::Child;

// Adds nothing to the shared fixture. It gives the tests their suite name and is the base of
// RobotSettings.
class SettingsDialogs : public SettingsTest::Fixture
{
};

// ---- password dialog ----

struct PasswordCase
{
    // Goes into each failure message, since all cases run inside one test. "closes" is false
    // throughout the table, because a click on OK alone does not close the dialog.
    const char* name;
    QString oldPassword, newPassword, confirmation;
    QString tip; // empty: no tip
    bool closes;
    bool emits;
};

TEST_F(SettingsDialogs, PasswordChecksRunInOrderAndReportTheFirstFailure)
{
    // The order is length, then confirmation, then old password. "length before old password"
    // breaks all three at once and must give just the length tip. Length counts without the outer
    // spaces: "  12345  " has nine characters but only five that count, one too few.
    const PasswordCase cases[] = {
        {"five characters in spaces", kPassword, QStringLiteral("  12345  "), QStringLiteral("  12345  "),
         QStringLiteral("密码不能低于6位!"), false, false},
        {"empty before confirmation", kPassword, QString(), QString(), QStringLiteral("密码不能低于6位!"), false, false},
        {"six spaces", kPassword, QStringLiteral("      "), QStringLiteral("      "),
         QStringLiteral("密码不能低于6位!"), false, false},
        {"length before old password", QStringLiteral("wrong"), QStringLiteral("abc"), QStringLiteral("xyz"),
         QStringLiteral("密码不能低于6位!"), false, false},
        {"confirmation differs", kPassword, QStringLiteral("abcdef"), QStringLiteral("abcdeF"),
         QStringLiteral("两次输入的密码不不一致!"), false, false},
        // Refused like the others: the agent corrects the old password and tries again.
        {"wrong old password stays open", QStringLiteral("wrong"), QStringLiteral("abcdef"),
         QStringLiteral(" abcdef "), QStringLiteral("原密码不正确，修改失败！"), false, false},
        // Handed on; the dialog waits for the server's answer.
        {"all correct, trimmed", QStringLiteral(" demo8001 "), QStringLiteral(" abcdef"), QStringLiteral("abcdef "),
         QString(), false, true},
        {"same as old passes", kPassword, kPassword, kPassword, QString(), false, true},
    };
    // A new dialog and new spies for each case, so no text or signal count is carried over from
    // the one before.
    for (const PasswordCase& c : cases) {
        UIModifyPasswordWnd dialog;
        QSignalSpy closed(&dialog, &UIModifyPasswordWnd::S_Closed);
        QSignalSpy modify(&dialog, &UIModifyPasswordWnd::S_ModifyPassword);
        Child<QLineEdit>(&dialog, "m_oldPassword")->setText(c.oldPassword);
        Child<QLineEdit>(&dialog, "m_newPassword")->setText(c.newPassword);
        Child<QLineEdit>(&dialog, "m_secPassword")->setText(c.confirmation);
        Child<QToolButton>(&dialog, "m_okBtn")->click();

        // The whole list is compared, so a second tip after the first failure would be caught too.
        EXPECT_EQ(TakeTips(), c.tip.isEmpty() ? QStringList() : QStringList{c.tip}) << c.name;
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << c.name;
        // Fatal, because the lines below read the first record and there must be one.
        ASSERT_EQ(modify.count(), c.emits ? 1 : 0) << c.name;
        if (c.emits) {
            // The trimmed texts go out, while the fields themselves keep their spaces, as the
            // checks further down show.
            EXPECT_EQ(modify.at(0).at(0).toString(), c.oldPassword.trimmed()) << c.name;
            EXPECT_EQ(modify.at(0).at(1).toString(), c.newPassword.trimmed()) << c.name;
        }
        // Whatever the outcome, what was typed is still there.
        EXPECT_EQ(Child<QLineEdit>(&dialog, "m_oldPassword")->text(), c.oldPassword) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&dialog, "m_newPassword")->text(), c.newPassword) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&dialog, "m_secPassword")->text(), c.confirmation) << c.name;
    }
    // The test connects only a spy to the dialog's signal. Even the two cases that emit must leave
    // the kept password alone, so the dialog does not change it by itself.
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->Password(), kPassword);
}

// Plays the server's answer by calling the slot directly, first with a refusal and then with a
// yes, on the same dialog.
TEST_F(SettingsDialogs, PasswordDialogClosesOnlyOnTheServersYes)
{
    UIModifyPasswordWnd dialog;
    QSignalSpy closed(&dialog, &UIModifyPasswordWnd::S_Closed);
    Child<QLineEdit>(&dialog, "m_oldPassword")->setText(kPassword);
    Child<QLineEdit>(&dialog, "m_newPassword")->setText(QStringLiteral("abcdef"));
    Child<QLineEdit>(&dialog, "m_secPassword")->setText(QStringLiteral("abcdef"));
    auto* ok = Child<QToolButton>(&dialog, "m_okBtn");
    ok->click();
    // The button is off while the answer is awaited, so the same change cannot be asked for twice.
    // A refusal has to switch it on again or the agent could not retry.
    EXPECT_FALSE(ok->isEnabled());
    dialog.R_ModifyPasswordFinished(false);
    EXPECT_TRUE(closed.isEmpty());
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(&dialog, "m_newPassword")->text(), QStringLiteral("abcdef"));
    dialog.R_ModifyPasswordFinished(true);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(SettingsDialogs, PasswordCancelEmitsOnlyClosed)
{
    UIModifyPasswordWnd dialog;
    QSignalSpy closed(&dialog, &UIModifyPasswordWnd::S_Closed);
    QSignalSpy modify(&dialog, &UIModifyPasswordWnd::S_ModifyPassword);
    Child<QLineEdit>(&dialog, "m_newPassword")->setText(QStringLiteral("abcdef"));
    Child<QToolButton>(&dialog, "m_cancelBtn")->click();
    EXPECT_EQ(closed.count(), 1);
    // A new password has been typed, yet cancelling must not hand it on.
    EXPECT_TRUE(modify.isEmpty());
    // Not tied to cancelling: the old password is shown masked.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "m_oldPassword")->echoMode(), QLineEdit::Password);
}

// The success text and the kept password wait for the server's answer.
TEST_F(SettingsDialogs, NewPasswordIsKeptOnlyOnceTheServerTookIt)
{
    // With "rememberpassword" at "1" the local file holds the password too, so the file has to
    // follow the change.
    WriteCurrent(QStringLiteral("\"autologin\": \"1\", \"rememberpassword\": \"1\""));
    // Set up before the change, because the login information is read from what the client prints
    // on standard output during it.
    LoginTest::StdoutCapture out;
    // Opened through the menu key, so that the dialog comes joined to the rest of the client. A
    // dialog built by hand would only emit its signal.
    QPointer<BaseWnd> frame = UISettingsOpener::OpenByKey(QStringLiteral("modifypassword"));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("修改密码"));
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    auto* dialog = frame->findChild<UIModifyPasswordWnd*>();
    ASSERT_NE(dialog, nullptr);
    Child<QLineEdit>(dialog, "m_oldPassword")->setText(kPassword);
    Child<QLineEdit>(dialog, "m_newPassword")->setText(QStringLiteral("newpass1"));
    Child<QLineEdit>(dialog, "m_secPassword")->setText(QStringLiteral("newpass1"));

    // Created before the click, so that the answer is recorded whenever it comes.
    QSignalSpy answer(IProtocolAgent::GetInstance(), &IProtocolAgent::S_ModifyPasswordFinished);
    Child<QToolButton>(dialog, "m_okBtn")->click();
    // Asked, not yet answered: nothing is kept or announced, the dialog waits.
    EXPECT_TRUE(TakeTips().isEmpty());
    // The old password must still be in the file at this point, since a refusal could yet follow.
    EXPECT_EQ(Local("password"), kPassword);
    EXPECT_FALSE(frame.isNull());

    // Runs the event loop until the answer arrives. The frame goes only after that, and not
    // necessarily at once, so the next line keeps trying.
    ASSERT_TRUE(answer.wait(TvTestTime::Scaled(5000)));
    TV_TRY_ASSERT_TRUE(frame.isNull(), TvTestTime::Scaled(5000));
    EXPECT_EQ(answer.at(0).at(0).toString(), QStringLiteral("200"));
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("密码修改成功!")});
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->Password(), QStringLiteral("newpass1"));
    EXPECT_EQ(Local("password"), QStringLiteral("newpass1"));
    // The message must go out exactly once. The count is fatal because the next line reads the
    // first entry.
    const QStringList loginInfo = out.BodiesTo(QStringLiteral("Corvane")).filter(QStringLiteral("bizlogininfo"));
    ASSERT_EQ(loginInfo.size(), 1) << out.Text().constData();
    EXPECT_TRUE(loginInfo.first().contains(QStringLiteral("newpass1")));
}

// Asks through the controller with no dialog open, so the tip and the kept password can be seen to
// be the controller's work.
TEST_F(SettingsDialogs, RefusedPasswordChangeKeepsTheOldPassword)
{
    WriteCurrent(QStringLiteral("\"rememberpassword\": \"1\""));
    IUIController* controller = UISingleton<IUIController>::GetInstance();
    controller->ModifyPassword(kPassword, QStringLiteral("newpass1"));
    // The answer is emitted by hand, with a code other than "200". No event loop runs before the
    // checks, so the handling must be finished when the emit returns.
    emit IProtocolAgent::GetInstance()->S_ModifyPasswordFinished(QStringLiteral("403"), QStringLiteral("refused"));
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("密码修改失败!")});
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->Password(), kPassword);
    EXPECT_EQ(Local("password"), kPassword);
}

TEST_F(SettingsDialogs, UnrememberedPasswordStaysOutOfTheLocalFile)
{
    // With "rememberpassword" at "0" the two places part: the password in use changes, and the
    // local file still gets none.
    WriteCurrent(QStringLiteral("\"autologin\": \"0\", \"rememberpassword\": \"0\""));
    UISingleton<IUIController>::GetInstance()->ModifyPassword(kPassword, QStringLiteral("newpass1"));
    emit IProtocolAgent::GetInstance()->S_ModifyPasswordFinished(QStringLiteral("200"), QStringLiteral("ok"));
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("密码修改成功!")});
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->Password(), QStringLiteral("newpass1"));
    EXPECT_TRUE(Local("password").isEmpty());
}

// ---- local settings dialog ----

struct LocalLoadCase
{
    // Shown with each failed check. The flags below it are the expected state of the boxes, and
    // "minutes" is the text expected in the time field.
    const char* name;
    QString storedJson;
    bool autoStart, autoLogin, remember, autoLeave;
    QString minutes;
};

TEST_F(SettingsDialogs, LocalSettingsShowTheStoredValues)
{
    // Only "1" switches a box on; "yes" and "true" read as off. A stored "autologin" of "1" also
    // ticks the remember box, both where "rememberpassword" is "0" and, in "all on", where it is
    // missing. An "autoleavestate" with a number ticks its box and fills the field.
    const LocalLoadCase cases[] = {
        {"first login: no autostrat", QStringLiteral("\"autologin\": \"0\", \"rememberpassword\": \"1\""), false, false,
         true, false, QString()},
        {"autologin forces remember", QStringLiteral("\"autologin\": \"1\", \"rememberpassword\": \"0\""), false, true,
         true, false, QString()},
        {"all on", QStringLiteral("\"autostrat\": \"1\", \"autologin\": \"1\", \"autoleavestate\": \"15\""), true,
         true, true, true, QStringLiteral("15")},
        {"other values are off", QStringLiteral("\"autostrat\": \"yes\", \"autologin\": \"true\""), false, false,
         false, false, QString()},
    };
    for (const LocalLoadCase& c : cases) {
        // Has to come before the dialog is built, because that is when the boxes are set.
        WriteCurrent(c.storedJson);
        UILocalSettingWnd dialog;
        EXPECT_EQ(Child<QCheckBox>(&dialog, "m_autoStartCBox")->isChecked(), c.autoStart) << c.name;
        EXPECT_EQ(Child<QCheckBox>(&dialog, "m_autoLoginCBox")->isChecked(), c.autoLogin) << c.name;
        EXPECT_EQ(Child<QCheckBox>(&dialog, "m_saveUserNameCBox")->isChecked(), c.remember) << c.name;
        EXPECT_EQ(Child<QCheckBox>(&dialog, "m_autoLeaveCBox")->isChecked(), c.autoLeave) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&dialog, "m_timelineEdit")->text(), c.minutes) << c.name;
        // The dialog is not shown, so isVisible would be false for all its children. isHidden
        // tells whether the field itself was hidden.
        EXPECT_EQ(!Child<QLineEdit>(&dialog, "m_timelineEdit")->isHidden(), c.autoLeave) << c.name;
        EXPECT_EQ(!Child<QLabel>(&dialog, "m_timeTip")->isHidden(), c.autoLeave) << c.name;
    }
}

// Logging in automatically needs a remembered password, and the boxes keep to that in both
// directions. Ticking remember alone leaves automatic login off.
TEST_F(SettingsDialogs, LocalSettingsLinkTheLoginBoxes)
{
    WriteCurrent(QString());
    UILocalSettingWnd dialog;
    auto* autoLogin = Child<QCheckBox>(&dialog, "m_autoLoginCBox");
    auto* remember = Child<QCheckBox>(&dialog, "m_saveUserNameCBox");
    remember->setChecked(true);
    EXPECT_FALSE(autoLogin->isChecked());
    autoLogin->setChecked(true);
    EXPECT_TRUE(remember->isChecked());
    // Without a remembered password there is nothing to log in with, so unticking this box takes
    // the other tick away too.
    remember->setChecked(false);
    EXPECT_FALSE(autoLogin->isChecked());
    auto* leave = Child<QCheckBox>(&dialog, "m_autoLeaveCBox");
    auto* minutes = Child<QLineEdit>(&dialog, "m_timelineEdit");
    leave->setChecked(true);
    EXPECT_FALSE(minutes->isHidden());
    // Typed key by key, because setText goes past a validator and would put the letters into the
    // field.
    QTest::keyClicks(minutes, QStringLiteral("1a-2.5"));
    EXPECT_EQ(minutes->text(), QStringLiteral("125")); // digits only
    leave->setChecked(false);
    EXPECT_TRUE(minutes->isHidden());
    // Unticking only hides the field. Its number is still there if the box is ticked again.
    EXPECT_EQ(minutes->text(), QStringLiteral("125"));
}

struct LocalSaveCase
{
    // Shown with each failed check. Unlike in LocalLoadCase, the flags and minutes here are what
    // the test sets, and "stored" is what it expects.
    const char* name;
    bool autoStart, autoLogin, remember, autoLeave;
    QString minutes;
    // Expected "autostrat", "autologin", "rememberpassword", "password", "autoleavestate".
    QStringList stored;
};

TEST_F(SettingsDialogs, LocalSettingsOkWritesTheMapAndTheAutostartEntry)
{
    // The password is written only when it is to be remembered. The minutes need both the tick and
    // a number: "remember only" has 10 in the field but no tick, "nothing kept" has the tick but
    // no number, and both store an empty text.
    const LocalSaveCase cases[] = {
        {"everything on", true, true, true, true, QStringLiteral("10"),
         {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), kPassword, QStringLiteral("10")}},
        {"remember only", false, false, true, false, QStringLiteral("10"),
         {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), kPassword, QString()}},
        {"nothing kept", false, false, false, true, QString(),
         {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QString(), QString()}},
    };
    for (const LocalSaveCase& c : cases) {
        // Each case starts from a map without the keys under test. The unrelated "nickname" is
        // there to show that OK changes the map and does not replace it.
        WriteCurrent(QStringLiteral("\"nickname\": \"Ann\""));
        UILocalSettingWnd dialog;
        QSignalSpy closed(&dialog, &UILocalSettingWnd::S_Closed);
        Child<QCheckBox>(&dialog, "m_autoStartCBox")->setChecked(c.autoStart);
        Child<QCheckBox>(&dialog, "m_saveUserNameCBox")->setChecked(c.remember);
        Child<QCheckBox>(&dialog, "m_autoLoginCBox")->setChecked(c.autoLogin);
        Child<QCheckBox>(&dialog, "m_autoLeaveCBox")->setChecked(c.autoLeave);
        Child<QLineEdit>(&dialog, "m_timelineEdit")->setText(c.minutes);
        Child<QToolButton>(&dialog, "m_okBtn")->click();

        EXPECT_EQ(closed.count(), 1) << c.name;
        // The order must match LocalSaveCase::stored, which is compared as a whole.
        const QStringList stored = {Local("autostrat"), Local("autologin"), Local("rememberpassword"),
                                    Local("password"), Local("autoleavestate")};
        EXPECT_EQ(stored, c.stored) << c.name;
        EXPECT_EQ(Local("nickname"), QStringLiteral("Ann")) << c.name;
        EXPECT_EQ(Local("username"), kUser) << c.name;
        // The cases share one autostart location: the entry made by "everything on" has to be gone
        // after "remember only", so this covers removal as well.
        EXPECT_EQ(QFile::exists(AutostartEntry()), c.autoStart) << c.name;
        // What was written is what the next start reads.
        DbUiService::GetInstance()->SystemConfigService()->LoadLocalConfig();
        // Read again from the file after the reload; index 3 is the password in the order given at
        // the struct.
        EXPECT_EQ(Local("password"), c.stored.at(3)) << c.name;
    }
}

TEST_F(SettingsDialogs, LocalSettingsCancelWritesNothing)
{
    WriteCurrent(QStringLiteral("\"autostrat\": \"1\", \"autologin\": \"1\""));
    // Without this the last check of the test could not tell an entry left from before from one
    // made here. The stored "autostrat" is "1", yet cancelling must not create the entry either.
    ASSERT_FALSE(QFile::exists(AutostartEntry()));
    QPointer<BaseWnd> frame = UISettingsOpener::OpenByKey(QStringLiteral("localsetting"));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("本地设置"));
    auto* dialog = frame->findChild<UILocalSettingWnd*>();
    ASSERT_NE(dialog, nullptr);
    // Both boxes are moved away from the stored "1", so a dialog that saved on cancel would leave
    // "0" behind.
    Child<QCheckBox>(dialog, "m_autoLoginCBox")->setChecked(false);
    Child<QCheckBox>(dialog, "m_autoStartCBox")->setChecked(false);
    Child<QToolButton>(dialog, "m_cancelBtn")->click();
    // The frame is deleted some time after the click, so its end is waited for before the stored
    // values are read.
    TV_TRY_ASSERT_TRUE(frame.isNull(), TvTestTime::Scaled(5000));
    EXPECT_EQ(Local("autologin"), QStringLiteral("1"));
    EXPECT_EQ(Local("autostrat"), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(AutostartEntry()));
}

// Nothing recorded for this machine yet: the dialog shows everything off and
// OK only sets the start-at-log-in entry.
TEST_F(SettingsDialogs, LocalSettingsWithoutALocalMap)
{
    // A precondition: the fixture sets up no local map of its own, and this test leaves out the
    // WriteCurrent call that the others make.
    ASSERT_EQ(DbUiService::GetInstance()->SystemConfigService()->LocalConfig(), nullptr);
    UILocalSettingWnd dialog;
    for (const char* box : {"m_autoStartCBox", "m_autoLoginCBox", "m_saveUserNameCBox", "m_autoLeaveCBox"})
        EXPECT_FALSE(Child<QCheckBox>(&dialog, box)->isChecked()) << box;
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "m_timelineEdit")->isHidden());
    Child<QCheckBox>(&dialog, "m_autoStartCBox")->setChecked(true);
    Child<QToolButton>(&dialog, "m_okBtn")->click();
    // OK must not create the map on its own, so the box ticked here reaches the autostart entry
    // and nothing else.
    EXPECT_EQ(DbUiService::GetInstance()->SystemConfigService()->LocalConfig(), nullptr);
    EXPECT_TRUE(QFile::exists(AutostartEntry()));
}

// ---- robot settings dialog ----

// Radio pairs in the order "isautoreply", "isautoreplayremind", "pushrobotmsg", "autojoinchat".
const char* const kRobotOn[] = {"m_autoRobotRBtn", "m_autoRobotRemindRBtn", "m_pushRobotMsgBtn", "m_joinInBtn"};
// The index ties this table to kRobotOn. Stored and Shown give their values in this order, which
// lets a test compare them position by position.
const char* const kRobotKeys[] = {"isautoreply", "isautoreplayremind", "pushrobotmsg", "autojoinchat"};

// Helpers for settings kept in the agent's other settings. The tests of the other-settings dialog
// use this fixture too, for Personal.
class RobotSettings : public SettingsDialogs
{
protected:
    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }

    // Sets the "iswendel" value that decides what the Default button of the robot dialog stores.
    static void SetRobotProduct(const char* value)
    {
        CommInfo system;
        system.SetValueByKey(QStringLiteral("iswendel"), QLatin1String(value));
        DbUiService::GetInstance()->SystemConfigService()->SystemConfig(system);
    }

    // The four keys with an unrelated one kept beside them.
    static void SetStored(const QStringList& values)
    {
        CommInfo map;
        map.SetValueByKey(QStringLiteral("sendtype"), QStringLiteral("ctrl_enter"));
        for (int i = 0; i < values.size(); ++i) {
            // A null string leaves the key out, while an empty one would be stored as empty. With
            // {null, "true", "1", null} the map holds two of the four keys, next to "sendtype".
            if (!values.at(i).isNull())
                map.SetValueByKey(QLatin1String(kRobotKeys[i]), values.at(i));
        }
        Personal()->SetUserOtherSetting(map);
    }

    static QStringList Stored()
    {
        QStringList values;
        for (const char* key : kRobotKeys)
            values << Personal()->GetUserOtherSetting()->GetValueByKey(QLatin1String(key));
        return values;
    }

    // Reads just the "on" button of each pair.
    static QList<bool> Shown(QWidget* dialog)
    {
        QList<bool> shown;
        for (const char* on : kRobotOn)
            shown << Child<QRadioButton>(dialog, on)->isChecked();
        return shown;
    }
};

TEST_F(RobotSettings, OkWritesAllFourKeysAndKeepsTheOthers)
{
    // Covers absent, odd and valid values at once: the missing keys and "true" show as off, and
    // only "1" shows as on.
    SetStored({QString(), QStringLiteral("true"), QStringLiteral("1"), QString()});
    UIWendelSetting dialog;
    EXPECT_EQ(Shown(&dialog), (QList<bool>{false, false, true, false}));
    Child<QRadioButton>(&dialog, "m_autoRobotRBtn")->setChecked(true);
    // Both spies start after the setup, so the save by OK is the only change they can count. Four
    // keys are written with one signal.
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    QSignalSpy closed(&dialog, &UIWendelSetting::S_Closed);
    Child<QToolButton>(&dialog, "m_okBtn")->click();
    // The first value is the button switched on above. The second was "true" and is now a plain
    // "0", because OK writes what the dialog shows.
    EXPECT_EQ(Stored(), (QStringList{"1", "0", "1", "0"}));
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("sendtype"), QString()), QStringLiteral("ctrl_enter"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(RobotSettings, ButtonsSaveTheirValues)
{
    // The two buttons for all on and all off save at once and leave the dialog open. Default
    // closes it and depends on "iswendel": "1" gives three values on and the last off, an empty
    // value gives all off. Cancel leaves the stored four as they were.
    const struct
    {
        const char* button;
        const char* robotProduct;
        QStringList stored;
        bool closes;
    } cases[] = {
        {"m_autoOpenBtn", "0", {"1", "1", "1", "1"}, false},
        {"m_autoCloseBtn", "1", {"0", "0", "0", "0"}, false},
        {"m_defaultBtn", "1", {"1", "1", "1", "0"}, true},
        {"m_defaultBtn", "", {"0", "0", "0", "0"}, true},
        {"m_cancelBtn", "1", {"1", "0", "1", "0"}, true},
    };
    for (const auto& c : cases) {
        SetRobotProduct(c.robotProduct);
        // Restored for every case, because the previous one has changed what is stored.
        SetStored({"1", "0", "1", "0"});
        UIWendelSetting dialog;
        QSignalSpy closed(&dialog, &UIWendelSetting::S_Closed);
        // A change on screen that only OK would save.
        Child<QRadioButton>(&dialog, "m_noAutoRobotRBtn")->setChecked(true);
        Child<QToolButton>(&dialog, c.button)->click();
        EXPECT_EQ(Stored(), c.stored) << c.button << " iswendel=" << c.robotProduct;
        EXPECT_EQ(closed.count(), c.closes ? 1 : 0) << c.button;
        // A dialog that stays open must show what it has just saved. For the button that sets all
        // on, this means that the first pair, switched off a moment ago, is on again.
        if (!c.closes) {
            QList<bool> expected;
            for (const QString& v : c.stored)
                expected << (v == QLatin1String("1"));
            EXPECT_EQ(Shown(&dialog), expected) << c.button;
        }
    }
}

TEST_F(RobotSettings, MenuKeysOpenTheDialogInItsFrame)
{
    // Two menu keys lead to the same dialog, so both must give the same title, type and size.
    for (const char* key : {"wendelSetting", "robot_setting"}) {
        QPointer<BaseWnd> frame = UISettingsOpener::OpenByKey(QLatin1String(key));
        ASSERT_FALSE(frame.isNull()) << key;
        EXPECT_EQ(frame->windowTitle(), QStringLiteral("Wendel设置"));
        auto* dialog = frame->findChild<UIWendelSetting*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(350, 370));
        Child<QToolButton>(dialog, "m_cancelBtn")->click();
        // The first frame has to be gone before the second key opens another one.
        TV_TRY_ASSERT_TRUE(frame.isNull(), TvTestTime::Scaled(5000));
    }
}

// ---- automatic replies and their apply frame ----

const char* const kReplyControls[] = {"m_customerStepTime", "m_visitorStepTime", "m_startChatMessage",
                                      "m_customerTimeOutMessage", "m_visitorTimeOutMessage"};

// Shown and Stored here hide the functions of the same names in RobotSettings. They have another
// meaning: the controls of the reply page, and one key by name.
class AutoReplies : public RobotSettings
{
protected:
    // Check box state, then the two timers and the three texts as shown.
    static QStringList Shown(QWidget* page)
    {
        // kReplyControls is read by index: 0 and 1 are line edits, 2 to 4 are text boxes. Its
        // order must stay as it is, or Child would look for the wrong type of widget.
        QStringList shown{Child<QCheckBox>(page, "m_autoReplyCBox")->isChecked() ? "on" : "off"};
        for (int i = 0; i < 2; ++i)
            shown << Child<QLineEdit>(page, kReplyControls[i])->text();
        for (int i = 2; i < 5; ++i)
            shown << Child<QTextEdit>(page, kReplyControls[i])->toPlainText();
        return shown;
    }

    // The company's values, which the page falls back on where the agent has none. The timers are
    // given in minutes, 5 and 10, and appear on the page as 300 and 600.
    static void SetServer()
    {
        AutoReplaySetting server;
        server.ReplyTimerOfCustomer(QStringLiteral("5"));
        server.ReplyTimerOfVisitor(QStringLiteral("10"));
        server.AutoReplyAtConnected(QStringLiteral("1"));
        server.ReplyMsgAtConnected(QStringLiteral("您好"));
        server.ReplyMsgOfCustomer(QStringLiteral("稍等"));
        server.ReplyMsgOfVisitor(QStringLiteral("还在吗"));
        Personal()->SetAutoReplaySetting(server);
    }

    // The given values with an unrelated "sendtype" beside them, which a save must leave in place.
    // Called with {}, it leaves the agent without any reply settings.
    static void Store(const QMap<QString, QString>& values)
    {
        CommInfo map;
        map.SetValueByKey(QStringLiteral("sendtype"), QStringLiteral("enter"));
        map.AddCommInfo(values);
        Personal()->SetUserOtherSetting(map);
    }

    static QString Stored(const char* key)
    {
        // The fallback text tells a missing key from one stored as empty.
        return Personal()->GetOtherConfigByKey(QLatin1String(key), QStringLiteral("<absent>"));
    }
};

TEST_F(AutoReplies, PageShowsTheAgentsValuesElseTheServersElseItsDefaults)
{
    // This first page has to come before SetServer: with neither agent nor server values it shows
    // the built-in ones.
    Store({});
    {
        UiAutoReplySetting page;
        EXPECT_EQ(Shown(&page), (QStringList{"off", "300", "300", "", "", ""}));
    }
    SetServer();
    // The agent's own timer is taken as seconds: a stored "45" shows as 45 and is not multiplied
    // like the server's minutes. The other fields of the same case still come from the server, so
    // the choice is made field by field.
    const struct
    {
        const char* name;
        QMap<QString, QString> stored;
        QStringList shown;
    } cases[] = {
        {"server minutes as seconds", {}, {"on", "300", "600", "您好", "稍等", "还在吗"}},
        // An empty text is the agent's; a timer that is no number takes the server's.
        {"stored empty", {{"replyTimerOfCustomer", ""}, {"replyMsgOfVisitor", ""}},
         {"on", "300", "600", "您好", "稍等", ""}},
        {"stored marker counts as absent", {{"replyMsgAtConnected", "##"}}, {"on", "300", "600", "您好", "稍等", "还在吗"}},
        {"only 1 is on", {{"autoReplyAtConnected", "true"}, {"replyTimerOfVisitor", "45"}},
         {"off", "300", "45", "您好", "稍等", "还在吗"}},
    };
    for (const auto& c : cases) {
        // Stored before the page is built, because the page takes its values over when it is made.
        Store(c.stored);
        UiAutoReplySetting page;
        EXPECT_EQ(Shown(&page), c.shown) << c.name;
    }
}

TEST_F(AutoReplies, ApplyAndOkSaveThroughTheFrameCancelKeepsWhatWasApplied)
{
    Store({{"autoReplyAtConnected", "1"}});
    QPointer<UiCommonApplyWidget> frame = UISettingsOpener::OpenAutoReplySetting();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->size(), QSize(887, 591));
    // Equal limits mean that the frame cannot be resized.
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    // Held by QPointer as well, to see that the page goes with its frame.
    QPointer<UiAutoReplySetting> page = frame->findChild<UiAutoReplySetting*>();
    ASSERT_FALSE(page.isNull());
    // Lives through both frames opened here and is counted once, at the end.
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);

    Child<QTextEdit>(page, "m_startChatMessage")->setPlainText(QStringLiteral("  欢迎\n"));
    Child<QLineEdit>(page, "m_customerStepTime")->setText(QStringLiteral("120"));
    Child<QToolButton>(frame, "m_applybtn")->click();
    // The stored text has lost its outer spaces and the line break. The visitor's timer was not
    // touched, but Apply writes it too, with the 300 shown.
    EXPECT_EQ(Stored("replyMsgAtConnected"), QStringLiteral("欢迎"));
    EXPECT_EQ(Stored("replyTimerOfCustomer"), QStringLiteral("120"));
    EXPECT_EQ(Stored("replyTimerOfVisitor"), QStringLiteral("300"));
    EXPECT_EQ(Stored("autoReplyAtConnected"), QStringLiteral("1"));
    EXPECT_EQ(Stored("sendtype"), QStringLiteral("enter"));
    // The page keeps what was typed.
    EXPECT_EQ(Child<QTextEdit>(page, "m_startChatMessage")->toPlainText(), QStringLiteral("  欢迎\n"));

    // Typed after Apply, so cancelling must drop this 999 and keep the 120 already stored.
    Child<QLineEdit>(page, "m_customerStepTime")->setText(QStringLiteral("999"));
    Child<QToolButton>(frame, "m_cancelbtn")->click();
    // The frame is deleted through a posted event, and no event loop runs in this test. This call
    // carries the deletion out now; without it the pointers below would not be null yet.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(Stored("replyTimerOfCustomer"), QStringLiteral("120"));

    frame = UISettingsOpener::OpenAutoReplySetting();
    page = frame->findChild<UiAutoReplySetting*>();
    EXPECT_EQ(Child<QLineEdit>(page, "m_customerStepTime")->text(), QStringLiteral("120"));
    // Apply saves and keeps the frame open, which is why the page can still be used on the next
    // line.
    Child<QToolButton>(frame, "m_applybtn")->click();
    Child<QCheckBox>(page, "m_autoReplyCBox")->setChecked(false);
    Child<QToolButton>(frame, "m_okbtn")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(Stored("autoReplyAtConnected"), QStringLiteral("0"));
    // Two clicks on Apply and one on OK, each with one signal. Cancel adds none.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(AutoReplies, FrameClosedByItsTitleBarIsDeletedAndSavesNothing)
{
    Store({});
    QPointer<UiCommonApplyWidget> frame = UISettingsOpener::OpenAutoReplySetting();
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    // The spy was made after the starting values were stored, so a save during the close would be
    // the only thing it could record.
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(AutoReplies, EscapeIsTheFramesCancel)
{
    Store({});
    QPointer<UiCommonApplyWidget> frame = UISettingsOpener::OpenAutoReplySetting();
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    // Sent to the frame and not to a field, so it is the frame that has to treat the key as
    // cancel.
    QTest::keyClick(frame.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(AutoReplies, TimersTakeDigitsOnly)
{
    Store({});
    UiAutoReplySetting page;
    for (int i = 0; i < 2; ++i) {
        auto* field = Child<QLineEdit>(&page, kReplyControls[i]);
        // The page starts with a number in the field, which would mix with the typed text.
        field->clear();
        // The spaces, the letter and the minus are all refused, so " 1a2-0 " leaves 120.
        QTest::keyClicks(field, QStringLiteral(" 1a2-0 "));
        EXPECT_EQ(field->text(), QStringLiteral("120")) << kReplyControls[i];
    }
}

TEST_F(AutoReplies, ReplyBoxesKeepAHundredCharacters)
{
    const QString ninety(90, QLatin1Char('a'));
    // Ten k and twenty x: joined to the ninety there are 120 characters, 20 over the limit. The x
    // stand last before the cursor, so exactly they should go.
    const QString thirty = QString(10, QLatin1Char('k')) + QString(20, QLatin1Char('x'));
    Store({{"replyMsgOfVisitor", QString(150, QLatin1Char('v'))}});
    UiAutoReplySetting page;
    // A stored text too long is cut to its beginning on loading.
    EXPECT_EQ(Child<QTextEdit>(&page, "m_visitorTimeOutMessage")->toPlainText(), QString(100, QLatin1Char('v')));

    for (int i = 2; i < 5; ++i) {
        auto* box = Child<QTextEdit>(&page, kReplyControls[i]);
        box->setPlainText(ninety);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(10);
        box->setTextCursor(cursor);
        box->insertPlainText(thirty); // pasted in the middle
        // The text behind the cursor is untouched, and the beginning of the pasted part stays.
        // That makes 10 + 10 + 80 = 100 characters.
        EXPECT_EQ(box->toPlainText(), ninety.left(10) + thirty.left(10) + ninety.mid(10)) << kReplyControls[i];
        // After a cut the cursor stands at the end of the text, not where the paste ended.
        EXPECT_EQ(box->textCursor().position(), 100) << kReplyControls[i];

        // Back into the middle, so that the typed character is not simply the last one of the
        // text. It is the one just before the cursor, and that is the one to go.
        cursor.setPosition(50);
        box->setTextCursor(cursor);
        QTest::keyClicks(box, QStringLiteral("z")); // a 101st character goes at once
        EXPECT_EQ(box->toPlainText().size(), 100) << kReplyControls[i];
        EXPECT_FALSE(box->toPlainText().contains(QLatin1Char('z'))) << kReplyControls[i];
    }
}

// With "abcdef" and a limit of 4 there are two characters too many. At cursor 4 those are c and d,
// which leaves "abef". At cursor 1 there is only one character in front, too few to remove, so the
// first four are kept instead.
TEST(SettingsTextLimiter, CutsTheCharactersBeforeTheCursor)
{
    const struct
    {
        QString text;
        int cursor;
        int max;
        QString kept;
    } cases[] = {
        {"abcdef", 4, 4, "abef"},  // the two before the cursor
        {"abcdef", 1, 4, "abcd"},  // too near the start: the beginning
        {"abcdef", 6, 4, "abcd"},  // typed at the end
        {"abcd", 2, 4, "abcd"},    // short enough
    };
    for (const auto& c : cases) {
        QTextEdit box;
        box.setPlainText(c.text);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.cursor);
        box.setTextCursor(cursor);
        // Cut returns true only when it shortened the text; "abcd" fits the limit of 4 exactly and
        // gives false.
        EXPECT_EQ(UITextLimiter::Cut(&box, c.max), c.text.size() > c.max) << c.text.toStdString();
        EXPECT_EQ(box.toPlainText(), c.kept) << c.text.toStdString() << " at " << c.cursor;
    }
}

// ---- other settings dialog ----

// The checked "on" buttons, the monitor choice and the three fields, as shown.
QStringList OtherShown(QWidget* dialog)
{
    // Gives twelve values: eight buttons, one monitor choice, three fields. If no monitor choice
    // were checked there would be eleven, and the comparison with a full list would fail.
    QStringList shown;
    for (const char* on : {"m_noShowVisitorRBtn", "m_autoMobileRBtn", "m_autoTelephoneRBtn", "m_clearRBtn",
                           "m_autoSaveCardTipRBtn", "m_displayNewCardBtn", "m_aliasDisplayBtn", "m_commonSendBtn"})
        shown << (Child<QRadioButton>(dialog, on)->isChecked() ? "1" : "0");
    // The dialog's other radio buttons are found as well, so the group is told apart by the name
    // of its parent widget.
    for (QRadioButton* choice : dialog->findChildren<QRadioButton*>()) {
        if (choice->parentWidget()->objectName() == QLatin1String("widget_6") && choice->isChecked())
            shown << choice->text();
    }
    for (const char* field : {"m_closeChatTimeEdit", "m_queueTimeTip", "m_seieldnums"})
        shown << Child<QLineEdit>(dialog, field)->text();
    return shown;
}

// Stored values in the same order.
QStringList OtherStored(DbUiPersonalConfigService* personal)
{
    // Index by index the counterpart of OtherShown, with the stored text in place of the visible
    // one. A key that was not written shows up as "<absent>".
    QStringList stored;
    for (const char* key : {"noShowVisitor", "automobile", "autotelephone", "isautoclosechat", "autosavecardtip",
                            "newcard", "alias", "commondoubleclick", "monitorvisitornumber", "autoclosechattime",
                            "queuetimetip", "seieldnums"})
        stored << personal->GetOtherConfigByKey(QLatin1String(key), QStringLiteral("<absent>"));
    return stored;
}

TEST_F(RobotSettings, OtherSettingsLoadAndOkStoreTheTwelveKeys)
{
    // "shown" and "afterOk" differ only where the label is not the value: 不限制 is stored as 1000
    // and 不显示 as 0. A monitor number that is not offered, such as 300, falls back to 50. Of the
    // missing values, the card tip counts as on, the queue time as 60 and the block days as 3,
    // while the closing time stays empty.
    const struct
    {
        const char* name;
        QMap<QString, QString> stored;
        QStringList shown;
        QStringList afterOk;
    } cases[] = {
        {"new user's map",
         {{"noShowVisitor", "1"}, {"automobile", "1"}, {"autotelephone", "1"}, {"isautoclosechat", "0"},
          {"autoclosechattime", "2"}, {"autosavecardtip", "1"}, {"queuetimetip", "60"}, {"seieldnums", "3"},
          {"monitorvisitornumber", "50"}},
         {"1", "1", "1", "0", "1", "0", "0", "0", "50", "2", "60", "3"},
         {"1", "1", "1", "0", "1", "0", "0", "0", "50", "2", "60", "3"}},
        {"missing and odd values", {{"monitorvisitornumber", "300"}, {"automobile", "true"}},
         {"0", "0", "0", "0", "1", "0", "0", "0", "50", "", "60", "3"},
         {"0", "0", "0", "0", "1", "0", "0", "0", "50", "", "60", "3"}},
        {"every other choice",
         {{"noShowVisitor", "0"}, {"autosavecardtip", "0"}, {"monitorvisitornumber", "1000"}, {"alias", "1"},
          {"commondoubleclick", "1"}, {"newcard", "1"}, {"isautoclosechat", "1"}, {"autoclosechattime", "5"},
          {"queuetimetip", "90"}, {"seieldnums", "7"}},
         {"0", "0", "0", "1", "0", "1", "1", "1", "不限制", "5", "90", "7"},
         {"0", "0", "0", "1", "0", "1", "1", "1", "1000", "5", "90", "7"}},
        {"no monitor", {{"monitorvisitornumber", "0"}},
         {"0", "0", "0", "0", "1", "0", "0", "0", "不显示", "", "60", "3"},
         {"0", "0", "0", "0", "1", "0", "0", "0", "0", "", "60", "3"}},
    };
    for (const auto& c : cases) {
        CommInfo map;
        map.SetValueByKey(QStringLiteral("sendtype"), QStringLiteral("ctrl_enter"));
        map.AddCommInfo(c.stored);
        Personal()->SetUserOtherSetting(map);
        UIOtherSettingWnd dialog;
        EXPECT_EQ(OtherShown(&dialog), c.shown) << c.name;
        // Made after the settings were stored, so the twelve keys that OK writes must come with a
        // single signal.
        QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
        QSignalSpy closed(&dialog, &UIOtherSettingWnd::S_Closed);
        Child<QToolButton>(&dialog, "m_okBtn")->click();
        EXPECT_EQ(OtherStored(Personal()), c.afterOk) << c.name;
        EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("sendtype"), QString()), QStringLiteral("ctrl_enter"));
        EXPECT_EQ(changed.count(), 1) << c.name;
        EXPECT_EQ(closed.count(), 1) << c.name;
    }
}

TEST_F(RobotSettings, OtherSettingsFieldsDefaultAndCancel)
{
    Personal()->SetUserOtherSetting(CommInfo());
    QPointer<BaseWnd> frame = UISettingsOpener::OpenByKey(QStringLiteral("otherSetting"));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("其他设置"));
    auto* dialog = frame->findChild<UIOtherSettingWnd*>();
    ASSERT_NE(dialog, nullptr);
    // Number fields take digits only.
    for (const char* field : {"m_closeChatTimeEdit", "m_queueTimeTip", "m_seieldnums"}) {
        auto* edit = Child<QLineEdit>(dialog, field);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral(" 4x-5 "));
        EXPECT_EQ(edit->text(), QStringLiteral("45")) << field;
    }
    // A change left on screen, so that a cancel that saved would have something to write.
    Child<QLineEdit>(dialog, "m_seieldnums")->clear();
    QSignalSpy changed(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_OtherSettingChanged);
    Child<QToolButton>(dialog, "m_cancelBtn")->click();
    TV_TRY_ASSERT_TRUE(frame.isNull(), TvTestTime::Scaled(5000));
    EXPECT_TRUE(changed.isEmpty());

    // Default stores its values whatever is shown, and closes.
    UIOtherSettingWnd second;
    // A choice other than the default, to show that the button ignores what is on screen: the
    // stored monitor number is 50 and not 200.
    Child<QRadioButton>(&second, "m_200RBtn")->setChecked(true);
    Child<QToolButton>(&second, "m_defaultBtn")->click();
    // These are not the values that missing keys load as: here the visitor, mobile and alias
    // settings are "1" and the closing time is 2, where an empty map shows off and an empty field.
    EXPECT_EQ(OtherStored(Personal()),
              (QStringList{"1", "1", "0", "0", "1", "0", "1", "0", "50", "2", "60", "3"}));
    // An emptied block-days field is stored empty and shows "3" again.
    UIOtherSettingWnd third;
    Child<QLineEdit>(&third, "m_seieldnums")->clear();
    Child<QToolButton>(&third, "m_okBtn")->click();
    // The fallback is "<absent>", so an empty result proves that the key was written with an empty
    // value.
    EXPECT_EQ(Personal()->GetOtherConfigByKey(QStringLiteral("seieldnums"), QStringLiteral("<absent>")), QString());
    // Built after the save: the 3 is filled in on loading only and is not what is stored.
    UIOtherSettingWnd fourth;
    EXPECT_EQ(Child<QLineEdit>(&fourth, "m_seieldnums")->text(), QStringLiteral("3"));
}

TEST_F(SettingsDialogs, UnknownMenuKeyOpensNothing)
{
    // The result for a key that is not known is null, so a caller has to check it before using the
    // frame.
    EXPECT_EQ(UISettingsOpener::OpenByKey(QStringLiteral("nosuchsetting")), nullptr);
}

} // namespace
