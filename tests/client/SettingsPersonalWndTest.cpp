/*
 * Drives the personal settings window and its notification panel through their child widgets, then
 * compares what they show with the stored settings and the files on disk. The fixture sets user
 * 8001 as current, installs enabled default notification records and answers each question box as
 * m_answer says, collecting its text in m_questions. Stored settings have to be in place before a
 * window is built, because the tests expect it to show them from the start. Several tests loop
 * over a case table, and most of those build a fresh window per row so that edits do not carry
 * over.
 */
#include "SettingsTestSupport.h"

#include "AutoReplaySetting.h"
#include "CommonSignalController.h"
#include "DbPersonalConfigSign.h"
#include "DbUiPersonalConfigService.h"
#include "IProtocolAgent.h"
#include "SwitchButton.h"
#include "TvTestTime.h"
#include "UICommonDataModel.h"
#include "UIMessageBox.h"
#include "UIMessageTipSettingPanel.h"
#include "UIPersonalSettingWnd.h"
#include "UISettingsOpener.h"
#include "UISingleton.h"
#include "UISystemTipData.h"
#include "UtilsHelper.h"
#include "WindowAnswerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SettingsTest::Child;
using SettingsTest::kPassword;

// The position in this array is the tip type number used by SetTipType and CurrentTipType:
// "creatchat" is 2 and "receiveTransferMessage" is 4. The last entry has no button in kTipButtons
// but still counts in the saved list, which is why that list holds six records.
const char* const kTipTypes[] = {"visitOnline",    "waitQueueVisitor",       "creatchat",
                                 "receiveMessage", "receiveTransferMessage", "innerContact"};

// How the unsaved-content question is answered.
enum class Answer { Ok, Cancel, TitleBar };

class PersonalSetting : public SettingsTest::Fixture
{
protected:
    // The forwarding connection is made before the signal is emitted and the defaults are
    // installed last, so a test starts without records cached by the one before it.
    void SetUp() override
    {
        Fixture::SetUp();
        // This id also picks the data folder that UserFile looks in, so the two must stay equal.
        Personal()->CurrentUserId(QStringLiteral("8001"));
        // As the running client does: a stored change drops the cached records.
        CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
        UISingleton<UICommonDataModel>::GetInstance(); // listening to the bus
        m_dropTips = QObject::connect(Personal()->PersonalConfigSign(), &DbPersonalConfigSign::S_MessageTipSettingChanged,
                                      bus, &CommonSignalController::S_MessageTipSettingChanged);
        emit bus->S_MessageTipSettingChanged();
        QList<UISystemTipData*> defaults;
        for (const char* type : kTipTypes) {
            auto* tip = new UISystemTipData();
            tip->SetType(QLatin1String(type));
            tip->IsEnable(true);
            tip->IsBubbleTip(true);
            tip->IsShowMainWndTip(true);
            tip->SetVoiceType(QStringLiteral("0"));
            // The "%1" is stored as it stands. The panel puts the program's folder in its place
            // when it shows the file.
            tip->SetVoiceFileName(QStringLiteral("%1/wav/msg.wav"));
            defaults << tip;
        }
        DbUiService::GetInstance()->SystemConfigService()->DefaultSystemTipList(defaults);
        // The handler reads m_answer at the moment a box appears, so a test can change the answer
        // between two clicks on the same window.
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            m_questions << box->Content();
            if (m_answer == Answer::Ok)
                box->R_OKClicked();
            else if (m_answer == Answer::Cancel)
                box->R_CancelClicked();
            else
                box->reject(); // the title bar's close answers nothing
        });
    }

    // The forwarding connection is already cut when the last signal is due, so it is emitted on
    // the bus directly. Without it the next test could still see records cached from this one.
    void TearDown() override
    {
        DbUiService::GetInstance()->SystemConfigService()->DefaultSystemTipList({});
        QObject::disconnect(m_dropTips);
        emit UISingleton<CommonSignalController>::GetInstance()->S_MessageTipSettingChanged();
        Fixture::TearDown();
    }

    static DbUiPersonalConfigService* Personal() { return DbUiService::GetInstance()->PersonalConfigService(); }

    // Reads the value through the service and not from the file, so a test that cares about the
    // file has to check it separately.
    static QString User(const char* key)
    {
        return Personal()->GetUserOtherSetting()->GetValueByKey(QLatin1String(key));
    }

    // Puts "sendtype" into the map along with the caller's values. The tests look for it after a
    // save to prove that keys without a widget on the page survive.
    static void SetUser(const QMap<QString, QString>& values)
    {
        CommInfo map;
        map.SetValueByKey(QStringLiteral("sendtype"), QStringLiteral("ctrl_enter"));
        map.AddCommInfo(values);
        Personal()->SetUserOtherSetting(map);
    }

    static QString UserFile(const char* name)
    {
        return UtilsHelper::GetUserDataDir(QStringLiteral("8001")) + QLatin1Char('/') + QLatin1String(name);
    }

    // QAbstractButton::click does nothing on a disabled button, so such a click shows up only in
    // the expectations that follow. Page and type buttons are fetched here as QToolButton and in
    // Checked as SwitchButton, so the widget must pass as both.
    static void Click(QWidget* window, const char* name) { Child<QToolButton>(window, name)->click(); }

    static int ShownPage(UIPersonalSettingWnd* window)
    {
        return Child<QStackedWidget>(window, "stackedWidget")->currentIndex();
    }

    // Returns the checked names in the order of the given list. Comparing the result with a single
    // name therefore also proves that the other buttons of the group are off.
    static QStringList Checked(QWidget* window, const QList<const char*>& names)
    {
        QStringList checked;
        for (const char* name : names) {
            if (Child<SwitchButton>(window, name)->IsChecked())
                checked << QLatin1String(name);
        }
        return checked;
    }

    // Grows over a whole test. Loops that expect a count per case have to clear it themselves.
    QStringList m_questions;
    Answer m_answer = Answer::Ok;
    // Kept so that TearDown can cut exactly this connection. Left in place it would outlast the
    // test, and a later SetUp would add a second one beside it.
    QMetaObject::Connection m_dropTips;
};

// The order follows the page index of the stacked widget: 0 notifications, 1 chat tips, 2
// password, 3 other settings.
const QList<const char*> kPageButtons = {"m_messageTipBtn", "m_chatTipBtn", "m_modifyPasswordBtn",
                                         "m_otherSettingBtn"};
const QList<const char*> kTipButtons = {"m_newVisitorBtn", "m_newQueueBtn", "m_newChatBtn", "m_newMessageBtn",
                                        "m_newTransferBtn"};
// The same text is expected when leaving a page and when switching the event type inside the
// notification page.
const QString kLeaveQuestion = QStringLiteral("您有未保存的内容，确认要离开此页面吗？");

// ---- opening ----

TEST_F(PersonalSetting, OpensOnePersonalWindowOnItsFirstPage)
{
    // The QPointer turns null once the window is destroyed, which is how the test later notices
    // that closing also deleted it.
    QPointer<BaseWnd> frame = UISettingsOpener::OpenByKey(QStringLiteral("personalsetting"));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("个人设置"));
    EXPECT_EQ(frame->windowModality(), Qt::ApplicationModal);
    auto* window = frame->findChild<UIPersonalSettingWnd*>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(750, 600));
    EXPECT_EQ(ShownPage(window), 0);
    EXPECT_EQ(Checked(window, kPageButtons), QStringList{"m_messageTipBtn"});
    EXPECT_EQ(Checked(window, kTipButtons), QStringList{"m_newVisitorBtn"});
    // isHidden is true only for a widget that was itself hidden, or for a window not yet shown. It
    // suits these checks because isVisible would also depend on the parent being on screen.
    EXPECT_FALSE(Child<QToolButton>(window, "m_saveBtn")->isHidden());
    EXPECT_TRUE(Child<QToolButton>(window, "m_modifyBtn")->isHidden());
    // The shipped defaults are no edit: the first page is left without a question.
    EXPECT_FALSE(Child<UIMessageTipSettingPanel>(window, "m_messageTipPanel")->IsChanged());

    // A second opening, by the portrait or the password prompt, raises the same window.
    EXPECT_EQ(UISettingsOpener::OpenPersonalSetting(), frame.data());
    // The key names the password page, yet only the identity of the window is checked here. The
    // page it selects is checked below on a newly opened window.
    EXPECT_EQ(UISettingsOpener::OpenByKey(QStringLiteral("personalsetting/modifypassword")), frame.data());
    frame->close();
    // Deletion may come only after control returns to the event loop, so the test waits for it.
    // Opening again before that could hand back the old window, and the page check below would
    // prove nothing.
    TV_TRY_ASSERT_TRUE(frame.isNull(), TvTestTime::Scaled(5000));

    frame = UISettingsOpener::OpenByKey(QStringLiteral("personalsetting/modifypassword"));
    ASSERT_FALSE(frame.isNull());
    window = frame->findChild<UIPersonalSettingWnd*>();
    EXPECT_EQ(ShownPage(window), 2);
    EXPECT_EQ(Checked(window, kPageButtons), QStringList{"m_modifyPasswordBtn"});
    EXPECT_TRUE(Child<QToolButton>(window, "m_saveBtn")->isHidden());
    EXPECT_TRUE(Child<QToolButton>(window, "m_restoreBtn")->isHidden());
    EXPECT_FALSE(Child<QToolButton>(window, "m_modifyBtn")->isHidden());
    EXPECT_TRUE(m_questions.isEmpty());
}

// ---- leaving a page with edits ----

struct PersonalLeaveCase
{
    const char* name;
    Answer answer;
    // Index in the stacked widget: 3 is the page that was asked for, 1 the chat page the agent was
    // on.
    int shownAfter;
    bool editKept;
};

// Each row types a greeting on the chat page, asks for page 3 and answers the question
// differently. Nothing is saved, so the stored greeting stays empty and a discarded edit must
// bring back an empty text.
TEST_F(PersonalSetting, LeavingAPageWithEditsAsksAndTheTitleBarCountsAsCancel)
{
    const PersonalLeaveCase cases[] = {
        {"确定 discards and switches", Answer::Ok, 3, false},
        {"取消 stays with the edit", Answer::Cancel, 1, true},
        {"closed by the title bar stays too", Answer::TitleBar, 1, true},
    };
    for (const PersonalLeaveCase& c : cases) {
        m_answer = c.answer;
        m_questions.clear();
        UIPersonalSettingWnd window;
        Click(&window, "m_chatTipBtn");
        ASSERT_EQ(ShownPage(&window), 1) << c.name;
        EXPECT_TRUE(m_questions.isEmpty()) << c.name;
        Click(&window, "m_chatTipBtn"); // the page shown: nothing happens
        auto* greeting = Child<QTextEdit>(&window, "m_startChatMessage");
        greeting->setPlainText(QStringLiteral("您好"));

        Click(&window, "m_otherSettingBtn");
        // The list must hold exactly one question, so this also proves that the earlier click on
        // the page already shown asked nothing.
        EXPECT_EQ(m_questions, QStringList{kLeaveQuestion}) << c.name;
        EXPECT_EQ(ShownPage(&window), c.shownAfter) << c.name;
        EXPECT_EQ(window.CurrentPage(), c.shownAfter) << c.name;
        // A refused switch must not leave the clicked button checked beside the button of the page
        // that stayed open.
        EXPECT_EQ(Checked(&window, kPageButtons).size(), 1) << c.name;
        EXPECT_EQ(greeting->toPlainText(), c.editKept ? QStringLiteral("您好") : QString()) << c.name;
    }
}

// Goes through one window without clearing m_questions: blanks leave the page silently, "x" with
// the title bar close stays on page 2, and "x" with Ok moves to page 0 and empties the field. That
// makes two questions in all.
TEST_F(PersonalSetting, PasswordPageCountsTypedFieldsAsEditsAndEmptiesThemOnLeave)
{
    UIPersonalSettingWnd window;
    window.SwitchPage(UIPersonalSettingWnd::ModifyPasswordPage);
    auto* old = Child<QLineEdit>(&window, "m_oldPassword");
    old->setText(QStringLiteral("   ")); // blanks are no input
    Click(&window, "m_otherSettingBtn");
    EXPECT_TRUE(m_questions.isEmpty());
    EXPECT_EQ(ShownPage(&window), 3);

    Click(&window, "m_modifyPasswordBtn");
    old->setText(QStringLiteral("x"));
    m_answer = Answer::TitleBar;
    Click(&window, "m_messageTipBtn");
    EXPECT_EQ(ShownPage(&window), 2);
    EXPECT_EQ(old->text(), QStringLiteral("x"));
    m_answer = Answer::Ok;
    Click(&window, "m_messageTipBtn");
    EXPECT_EQ(ShownPage(&window), 0);
    EXPECT_TRUE(old->text().isEmpty());
    EXPECT_EQ(m_questions.size(), 2);
}

// The type buttons follow the same rule as the page buttons. The first switch, from type 0 to 2,
// has no edit and must be silent; the second, from 2 to 4, comes after an edit and must ask once.
TEST_F(PersonalSetting, EventTypeSwitchAsksOnlyWithEdits)
{
    for (Answer answer : {Answer::Ok, Answer::Cancel, Answer::TitleBar}) {
        m_answer = answer;
        m_questions.clear();
        UIPersonalSettingWnd window;
        auto* heading = Child<QLabel>(&window, "m_label");
        EXPECT_EQ(heading->text(), QStringLiteral("页面新到访客设置："));
        Click(&window, "m_newChatBtn");
        EXPECT_TRUE(m_questions.isEmpty());
        EXPECT_EQ(heading->text(), QStringLiteral("访客建立对话设置："));
        EXPECT_EQ(Checked(&window, kTipButtons), QStringList{"m_newChatBtn"});

        // The default records have the bubble tip on, so choosing no tip is a real difference from
        // what was loaded.
        Child<QRadioButton>(&window, "m_noTipRBtn")->setChecked(true);
        Click(&window, "m_newTransferBtn");
        EXPECT_EQ(m_questions, QStringList{kLeaveQuestion});
        const bool switched = answer == Answer::Ok;
        EXPECT_EQ(window.CurrentTipType(), switched ? 4 : 2);
        EXPECT_EQ(Checked(&window, kTipButtons), QStringList{switched ? "m_newTransferBtn" : "m_newChatBtn"});
        EXPECT_EQ(heading->text(), switched ? QStringLiteral("页面对话转移设置：") : QStringLiteral("访客建立对话设置："));
        // After a switch the panel shows the default record of type 4, whose bubble tip is on, so
        // the button is off again. After a refusal the edit must still be there.
        EXPECT_EQ(Child<QRadioButton>(&window, "m_noTipRBtn")->isChecked(), !switched);
    }
}

// ---- notification page ----

TEST_F(PersonalSetting, NotificationPanelShowsTheSoundTheChoiceMeans)
{
    struct Case
    {
        const char* name;
        QString voiceType, fileName;
        // Expected index in the sound box, which is also the voice type the panel would write: 0
        // no sound, 1 default sound, 2 custom file.
        int choice;
        QString shown;
        // Whether the panel counts as edited straight after loading, before anything is touched.
        bool changed;
    };
    const QString defaultSound = UtilsHelper::GetAppDirPath() + QStringLiteral("/wav/msg.wav");
    const Case cases[] = {
        {"no sound empties the box", "0", "/music/a.wav", 0, QString(), false},
        {"default sound shows the program's file", "1", "/music/a.wav", 1, defaultSound, false},
        {"custom sound keeps its file", "2", "%1/sounds/b.wav", 2,
         UtilsHelper::GetAppDirPath() + QStringLiteral("/sounds/b.wav"), false},
        // An unknown choice keeps the previous one: what would be written differs.
        {"unknown choice", "7", "/music/c.wav", 0, QStringLiteral("/music/c.wav"), true},
    };
    for (const Case& c : cases) {
        UISystemTipData tip;
        // Has to be the name at position 2 of kTipTypes, because SetTipType(2) below looks for the
        // record of that type.
        tip.SetType(QStringLiteral("creatchat"));
        tip.IsEnable(false);
        tip.IsBubbleTip(false);
        tip.IsShowMainWndTip(false);
        tip.SetVoiceType(c.voiceType);
        tip.SetVoiceFileName(c.fileName);
        UISingleton<IUIController>::GetInstance()->SetCustomSystemTipList({&tip});

        UIMessageTipSettingPanel panel;
        panel.SetTipType(2);
        EXPECT_EQ(Child<QComboBox>(&panel, "m_selectTypeCBox")->currentIndex(), c.choice) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&panel, "m_fileNameLineText")->text(), c.shown) << c.name;
        // The three flags set to false above show up as the disabled, no tip and twinkle buttons.
        // A disabled record also greys out the group with the details.
        EXPECT_TRUE(Child<QRadioButton>(&panel, "m_disableRadioBtn")->isChecked()) << c.name;
        EXPECT_FALSE(Child<QGroupBox>(&panel, "m_groupBox")->isEnabled()) << c.name;
        EXPECT_TRUE(Child<QRadioButton>(&panel, "m_noTipRBtn")->isChecked()) << c.name;
        EXPECT_TRUE(Child<QRadioButton>(&panel, "m_twinkleRBtn")->isChecked()) << c.name;
        // For "7" the box stays at 0, so "0" would be written over a stored "7" and the panel
        // counts as changed. In the first two rows the shown file differs from the stored one, but
        // the choice is the same and that is no edit.
        EXPECT_EQ(panel.IsChanged(), c.changed) << c.name;
        // The caller owns the returned record, hence the unique_ptr.
        const std::unique_ptr<UISystemTipData> built(panel.GetSystemTipData());
        EXPECT_EQ(built->GetType(), QStringLiteral("creatchat")) << c.name;
        EXPECT_FALSE(built->IsEnable()) << c.name;
        EXPECT_EQ(built->GetVoiceType(), QString::number(c.choice)) << c.name;
    }
}

TEST_F(PersonalSetting, NotificationChoicesFollowTheSoundAndOutOfRangeTypesShowNothing)
{
    UIMessageTipSettingPanel panel;
    panel.SetTipType(0);
    auto* sound = Child<QComboBox>(&panel, "m_selectTypeCBox");
    auto* file = Child<QLineEdit>(&panel, "m_fileNameLineText");
    // Choice 2 is the custom sound, the only one of the two tried here that enables the browse
    // button.
    sound->setCurrentIndex(2);
    EXPECT_TRUE(Child<QToolButton>(&panel, "m_browserBtn")->isEnabled());
    file->setText(QStringLiteral("/music/mine.wav"));
    // Picking the default sound overwrites the custom path typed above, and going back to 2 does
    // not bring it back.
    sound->setCurrentIndex(1);
    EXPECT_EQ(file->text(), UtilsHelper::GetAppDirPath() + QStringLiteral("/wav/msg.wav"));
    EXPECT_FALSE(Child<QToolButton>(&panel, "m_browserBtn")->isEnabled());
    sound->setCurrentIndex(2); // keeps the default path until the agent browses
    EXPECT_EQ(file->text(), UtilsHelper::GetAppDirPath() + QStringLiteral("/wav/msg.wav"));
    EXPECT_TRUE(panel.IsChanged());
    sound->setCurrentIndex(0);
    EXPECT_TRUE(file->text().isEmpty());
    EXPECT_FALSE(Child<QToolButton>(&panel, "m_auditionBtn")->isEnabled());

    // The valid types run from 0 to 5, so 6 is the first one past the end. The heading reads as
    // for type 0, and the built record carries an empty type name.
    panel.SetTipType(6);
    EXPECT_EQ(Child<QLabel>(&panel, "m_label")->text(), QStringLiteral("页面新到访客设置："));
    EXPECT_TRUE(panel.IsChanged());
    const std::unique_ptr<UISystemTipData> built(panel.GetSystemTipData());
    EXPECT_TRUE(built->GetType().isEmpty());
}

TEST_F(PersonalSetting, SavingANotificationReplacesItsTypeInTheWholeList)
{
    UIPersonalSettingWnd window;
    // This button selects type 1, "waitQueueVisitor", which is the record expected at the end of
    // the saved list.
    Click(&window, "m_newQueueBtn");
    Child<QRadioButton>(&window, "m_noTipRBtn")->setChecked(true);
    Click(&window, "m_saveBtn");
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_TRUE(QFile::exists(UserFile("tipsetting.conf")));

    UICommonDataModel* model = UISingleton<UICommonDataModel>::GetInstance();
    // The caller has to give these records back through FreeSystemTipList. The checks on them must
    // therefore come before that call.
    QList<UISystemTipData*> stored = model->GetCustomSystemTipList();
    // Five untouched defaults plus the edited record make six. A save that wrote only the edited
    // type would give one, and one that appended without removing the old record would give seven.
    // The size is asserted because last() and first() must not be called on an empty list.
    ASSERT_EQ(stored.size(), 6);
    // The defaults became the agent's own, the edited type last.
    EXPECT_EQ(stored.last()->GetType(), QStringLiteral("waitQueueVisitor"));
    EXPECT_FALSE(stored.last()->IsBubbleTip());
    EXPECT_TRUE(stored.first()->IsBubbleTip());
    model->FreeSystemTipList(&stored);
    // Nothing left unsaved: other pages open without a question.
    Click(&window, "m_chatTipBtn");
    EXPECT_TRUE(m_questions.isEmpty());
}

// ---- chat tips page ----

TEST_F(PersonalSetting, ChatTipsLoadCompareAndSave)
{
    AutoReplaySetting server;
    server.ReplyTimerOfCustomer(QStringLiteral("5")); // minutes
    server.ReplyMsgOfCustomer(QStringLiteral("稍等"));
    Personal()->SetAutoReplaySetting(server);
    SetUser({{"autoReplyAtConnected", "1"}, {"replyMsgAtConnected", "欢迎"}});

    UIPersonalSettingWnd window;
    Click(&window, "m_chatTipBtn");
    auto* on = Child<QCheckBox>(&window, "m_autoReplyCBox");
    auto* customerTime = Child<QLineEdit>(&window, "m_customerStepTime");
    auto* visitorTime = Child<QLineEdit>(&window, "m_visitorStepTime");
    auto* greeting = Child<QTextEdit>(&window, "m_startChatMessage");
    EXPECT_TRUE(on->isChecked());
    EXPECT_EQ(customerTime->text(), QStringLiteral("300")); // the service's 5 minutes
    // No visitor time was stored, so this 300 is the value the page falls back to, while the 300
    // above is worked out as 5 * 60.
    EXPECT_EQ(visitorTime->text(), QStringLiteral("300"));
    EXPECT_EQ(greeting->toPlainText(), QStringLiteral("欢迎"));
    EXPECT_EQ(Child<QTextEdit>(&window, "m_customerTimeOutMessage")->toPlainText(), QStringLiteral("稍等"));

    // Typed key by key because QLineEdit does not check text given to setText against its
    // validator. The minus sign and the letter are refused, so "300" becomes "3006".
    QTest::keyClicks(visitorTime, QStringLiteral("-6x"));
    EXPECT_EQ(visitorTime->text(), QStringLiteral("3006")); // digits only
    greeting->setPlainText(QStringLiteral("  欢迎光临\n"));
    // The first text has 7 characters, two blanks, four letters and a line break. With 120 more it
    // would be 127, which the box has to cut to 100.
    greeting->setPlainText(greeting->toPlainText() + QString(120, QLatin1Char('a')));
    EXPECT_EQ(greeting->toPlainText().size(), 100); // the reply limit
    on->setChecked(false);
    Click(&window, "m_saveBtn");
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存成功！")});
    EXPECT_EQ(User("autoReplyAtConnected"), QStringLiteral("0"));
    EXPECT_EQ(User("replyTimerOfVisitor"), QStringLiteral("3006"));
    // Values the agent did not touch are written too, here in seconds although the service
    // supplied minutes.
    EXPECT_EQ(User("replyTimerOfCustomer"), QStringLiteral("300"));
    EXPECT_EQ(User("replyMsgOfCustomer"), QStringLiteral("稍等"));
    // The stored greeting is trimmed, so the two leading blanks typed above do not reach the map.
    EXPECT_EQ(User("replyMsgAtConnected"), greeting->toPlainText().trimmed());
    EXPECT_EQ(User("sendtype"), QStringLiteral("ctrl_enter"));
    // Matches the raw text of the file, including the blanks around the colon, so a change of the
    // JSON layout breaks this line as well.
    const QByteArray file = TestSupport::ReadAll(UserFile("userothersetting.conf"));
    EXPECT_TRUE(file.contains("\"replyTimerOfVisitor\" : \"3006\"")) << file.constData();

    // Saved as shown: the page counts as unchanged and Restore rereads it.
    Click(&window, "m_messageTipBtn");
    EXPECT_TRUE(m_questions.isEmpty());
}

// ---- password page ----

TEST_F(PersonalSetting, PasswordChecksRunInOrderAndSuccessWaitsForTheServer)
{
    struct Case
    {
        const char* name;
        QString oldPassword, newPassword, confirmation, tip;
    };
    // The first new password is 7 characters long with its blanks but 5 without them, so the tip
    // shows that trimming comes before the length check. Its old password and confirmation are
    // wrong too, which proves that length is checked first. The other two rows each have a single
    // fault.
    const Case cases[] = {
        {"five characters, all else wrong", "bad", " 12345 ", "x", QStringLiteral("密码不能低于6位!")},
        {"confirmation differs in case", kPassword, "abcdef", "abcdeF", QStringLiteral("新密码两次输入不一致，请重新填写!")},
        {"old password wrong", "demo8002", "abcdef", "abcdef", QStringLiteral("旧密码不正确，请重新输入！")},
    };
    UIPersonalSettingWnd window;
    window.SwitchPage(UIPersonalSettingWnd::ModifyPasswordPage);
    for (const Case& c : cases) {
        Child<QLineEdit>(&window, "m_oldPassword")->setText(c.oldPassword);
        Child<QLineEdit>(&window, "m_newPassword")->setText(c.newPassword);
        Child<QLineEdit>(&window, "m_secPassword")->setText(c.confirmation);
        Click(&window, "m_modifyBtn");
        EXPECT_EQ(TakeTips(), QStringList{c.tip}) << c.name;
    }

    // With the password remembered, a successful change also has to reach the local settings,
    // which is checked at the end.
    WriteCurrent(QStringLiteral("\"rememberpassword\": \"1\""));
    Child<QLineEdit>(&window, "m_oldPassword")->setText(QStringLiteral(" demo8001 "));
    Child<QLineEdit>(&window, "m_newPassword")->setText(QStringLiteral("newpass1"));
    Child<QLineEdit>(&window, "m_secPassword")->setText(QStringLiteral("newpass1 "));
    // The spy has to exist before the click, or an early answer would be missed and the wait would
    // run into its limit.
    QSignalSpy answer(IProtocolAgent::GetInstance(), &IProtocolAgent::S_ModifyPasswordFinished);
    Click(&window, "m_modifyBtn");
    EXPECT_TRUE(TakeTips().isEmpty()); // nothing told before the server answers
    ASSERT_TRUE(answer.wait(TvTestTime::Scaled(5000)));
    EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("密码修改成功!")});
    // After success the new password must be in the login data, in the local settings and still in
    // the field, without the blank typed after the confirmation.
    EXPECT_EQ(DbUiService::GetInstance()->UserInfoService()->LoginData()->Password(), QStringLiteral("newpass1"));
    EXPECT_EQ(Local("password"), QStringLiteral("newpass1"));
    EXPECT_EQ(Child<QLineEdit>(&window, "m_newPassword")->text(), QStringLiteral("newpass1"));
}

// ---- other settings page ----

struct OtherLoadCase
{
    const char* name;
    // Members of a JSON object without the braces, handed to WriteCurrent as they stand.
    QString localJson;
    QMap<QString, QString> user;
    // autoStart, autoLogin, remember, autoLeave, chatAutoClear, onlySpeak, mobile, tel, input, log
    QList<bool> boxes;
    // Expected texts of the two minute fields. With nothing stored the leave time is empty and the
    // clear time shows "2".
    QString leaveMinutes, clearMinutes;
};

// The order must match the boxes list in OtherLoadCase, because the states are compared position
// by position.
const char* const kOtherBoxes[] = {"m_autoStartCBox",     "m_autoLoginCBox",     "m_saveUserNameCBox",
                                   "m_autoLeaveCBox",     "m_chatAutoClearCBox", "m_onlyShowSpeakCBox",
                                   "m_autoMobileCBox",    "m_autoTelCBox",       "m_intelligentInputCBox",
                                   "m_systemLogCBox"};

QList<bool> BoxStates(QWidget* window)
{
    QList<bool> states;
    for (const char* name : kOtherBoxes)
        states << Child<QCheckBox>(window, name)->isChecked();
    return states;
}

TEST_F(PersonalSetting, OtherSettingsShowBothMaps)
{
    // One stored value can drive two widgets: "chatautoclear" 5 ticks its box and fills in the
    // minutes, and "autoleavestate" 20 does the same for leaving. In the second row the automatic
    // login shows the remember box ticked although "0" is stored for it.
    const OtherLoadCase cases[] = {
        {"nothing stored", QString(), {}, {false, false, false, false, false, false, false, false, false, false},
         QString(), QStringLiteral("2")},
        {"automatic login checks remember", QStringLiteral("\"autologin\": \"1\", \"rememberpassword\": \"0\""),
         {{"chatautoclear", "5"}, {"systemlog", "1"}},
         {false, true, true, false, true, false, false, false, false, true}, QString(), QStringLiteral("5")},
        {"everything on",
         QStringLiteral("\"autostrat\": \"1\", \"rememberpassword\": \"1\", \"autoleavestate\": \"20\""),
         {{"OnlyShowSpeakVisitor", "1"}, {"automobile", "1"}, {"autotelephone", "1"}, {"intelligentinput", "1"}},
         {true, false, true, true, false, true, true, true, true, false}, QStringLiteral("20"), QStringLiteral("2")},
    };
    for (const OtherLoadCase& c : cases) {
        WriteCurrent(c.localJson);
        SetUser(c.user);
        UIPersonalSettingWnd window;
        Click(&window, "m_otherSettingBtn");
        EXPECT_EQ(BoxStates(&window), c.boxes) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&window, "m_timelineEdit")->text(), c.leaveMinutes) << c.name;
        EXPECT_EQ(Child<QLineEdit>(&window, "m_time_chatAutoClearLine")->text(), c.clearMinutes) << c.name;
        // The field is shown even when no leave time is stored, as long as there is a local map.
        // SaveSaysSuccessOnlyWhenTheFilesWereWritten covers the case without one.
        EXPECT_FALSE(Child<QLineEdit>(&window, "m_timelineEdit")->isHidden()) << c.name;
        // The automatic login with remember "0" differs from its boxes at once.
        Click(&window, "m_messageTipBtn");
        EXPECT_EQ(m_questions.size(), c.localJson.contains("autologin") ? 1 : 0) << c.name;
        m_questions.clear();
    }
    // Minutes are whole numbers.
    UIPersonalSettingWnd window;
    Click(&window, "m_otherSettingBtn");
    for (const char* field : {"m_timelineEdit", "m_time_chatAutoClearLine"}) {
        auto* minutes = Child<QLineEdit>(&window, field);
        // The clear time starts as "2", so without emptying it the typed digits would give "2125".
        minutes->clear();
        QTest::keyClicks(minutes, QStringLiteral("1a-2.5"));
        EXPECT_EQ(minutes->text(), QStringLiteral("125")) << field;
    }
}

struct OtherSaveCase
{
    const char* name;
    // Boxes are flipped from their loaded state. Every row starts with the password remembered, so
    // naming m_saveUserNameCBox switches it off.
    QList<const char*> toggle;
    QString leaveMinutes;
    bool localWritten, userWritten;
    // Expected "autostrat", "autologin", "rememberpassword", "password", "autoleavestate".
    QStringList local;
    QString systemLog;
};

TEST_F(PersonalSetting, OtherSettingsWriteOnlyTheMapsThatDiffer)
{
    // A written local map stores unticked boxes as "0", not as missing keys. In the third row
    // automatic login wins over the cleared remember box, so "1" and the password stay. In the
    // last row neither is on, so the password is emptied and the 7 minutes are stored.
    const OtherSaveCase cases[] = {
        {"the log alone writes the user map", {"m_systemLogCBox"}, QString(), false, true,
         {"", "", "1", kPassword, ""}, "1"},
        {"start at log-in alone writes the local map", {"m_autoStartCBox"}, QString(), true, false,
         {"1", "0", "1", kPassword, ""}, ""},
        {"automatic login without remember keeps the password and both maps", {"m_autoLoginCBox", "m_saveUserNameCBox"},
         QString(), true, true, {"0", "1", "1", kPassword, ""}, "0"},
        {"nothing kept empties the password", {"m_saveUserNameCBox", "m_autoLeaveCBox"}, QStringLiteral("7"), true,
         false, {"0", "0", "0", "", "7"}, ""},
    };
    for (const OtherSaveCase& c : cases) {
        WriteCurrent(QStringLiteral("\"rememberpassword\": \"1\""));
        SetUser({});
        // Removed after SetUser, so that the file can exist later only if the save wrote it.
        QFile::remove(UserFile("userothersetting.conf"));
        // Taken before the window is built, so that a write while loading would also show up as a
        // difference.
        const QByteArray localBefore = TestSupport::ReadAll(LocalSettingsPath());
        UIPersonalSettingWnd window;
        Click(&window, "m_otherSettingBtn");
        for (const char* box : c.toggle)
            Child<QCheckBox>(&window, box)->toggle();
        Child<QLineEdit>(&window, "m_timelineEdit")->setText(c.leaveMinutes);
        Click(&window, "m_saveBtn");
        EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存成功！")}) << c.name;
        EXPECT_EQ(TestSupport::ReadAll(LocalSettingsPath()) != localBefore, c.localWritten) << c.name;
        EXPECT_EQ(QFile::exists(UserFile("userothersetting.conf")), c.userWritten) << c.name;
        if (c.localWritten) {
            const QStringList local = {Local("autostrat"), Local("autologin"), Local("rememberpassword"),
                                       Local("password"), Local("autoleavestate")};
            EXPECT_EQ(local, c.local) << c.name;
            EXPECT_EQ(Local("username"), SettingsTest::kUser) << c.name;
        }
        // An empty value means the key was never stored, while "0" means the user map was written
        // with the box unticked.
        EXPECT_EQ(User("systemlog"), c.systemLog) << c.name;
        EXPECT_EQ(User("sendtype"), QStringLiteral("ctrl_enter")) << c.name;
    }
}

// Success is told only when the files were written.
TEST_F(PersonalSetting, SaveSaysSuccessOnlyWhenTheFilesWereWritten)
{
    // No local map yet: a change of the login part cannot be stored.
    SetUser({});
    {
        UIPersonalSettingWnd window;
        Click(&window, "m_otherSettingBtn");
        // Without a local map the leave time and its label are hidden, unlike in
        // OtherSettingsShowBothMaps.
        EXPECT_TRUE(Child<QLineEdit>(&window, "m_timelineEdit")->isHidden());
        EXPECT_TRUE(Child<QLabel>(&window, "m_timeTip")->isHidden());
        Child<QCheckBox>(&window, "m_autoLoginCBox")->setChecked(true);
        Click(&window, "m_saveBtn");
        EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存失败！")});
    }
    // No agent to keep the per-user files for.
    Personal()->CurrentUserId(QString());
    {
        UIPersonalSettingWnd window;
        Click(&window, "m_chatTipBtn");
        Child<QCheckBox>(&window, "m_autoReplyCBox")->toggle();
        Click(&window, "m_saveBtn");
        EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存失败！")});
        // The failed save may leave the edit pending. The default answer Ok then discards it, so
        // the notification page can still be reached.
        Click(&window, "m_messageTipBtn");
        Child<QRadioButton>(&window, "m_noTipRBtn")->setChecked(true);
        Click(&window, "m_saveBtn");
        EXPECT_EQ(TakeTips(), QStringList{QStringLiteral("保存失败！")});
    }
}

} // namespace
