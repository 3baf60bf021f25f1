// The standard window of editions 1 to 3 on its own: drafts per chat, the
// send keys, phrases, notifications, queue reminders, automatic leave, the
// disconnect voices, the weak-password prompt and the chat-action checks.
#include "ClientSingletons.h"
#include "ChatModelsFixture.h"

#include "ClientMetaTypes.h"
#include "CommonSignalController.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "InProcessWiring.h"
#include "MChatItemData.h"
#include "MCommonWordData.h"
#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "UIEditionNotifier.h"
#include "UIChatRecordModel.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIChatTreeModel.h"
#include "ObserverCommands.h"
#include "UICommonWordTreePanel.h"
#include "UICommonWordTreeModel.h"
#include "UICommonDataModel.h"
#include "UIEmotionWnd.h"
#include "UIFontWidgetPanel.h"
#include "SwitchButton.h"
#include "UIMenuButton.h"
#include "UILaterTurns.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "FileAnswers.h"
#include "UITextOnlyPaste.h"
#include "UITransitDialogueWnd.h"

#include "DbUiCommonWordService.h"
#include "DbUiPersonalConfigService.h"
#include "PermissionsSetting.h"
#include "UICommonWordInfo.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "FakeIdleTime.h"
#include "IIdleTime.h"
#include "LogHelper.h"
#include "TestSupport.h"
#include "UILoginData.h"
#include "UISystemTipData.h"
#include "UIWaitVisitorInfo.h"
#include "UtilsHelper.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QToolTip>
#include <QDir>
#include <type_traits>
#include <QFile>
#include <QComboBox>
#include <QStandardItemModel>
#include <QPointer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using ChatModels::kAgent;

namespace {

// Drives the client's main chat windows inside a gtest process, mostly the standard window, with
// the edition-4 window in the last test. A fixture logs in an agent, wires the chat models once
// per suite and builds the window on first use; tests then act through the signal bus, synthetic
// key events, clicks or direct slot calls. What the window does is read back from its widgets by
// object name, from signal spies, and from lists that record tips, prompts, sounds and sent texts.
// Models, services and the controller are process-wide singletons, so each test puts its settings
// in place before the window reads them and TearDown puts the shared state back. Several tests
// depend on when the event loop runs, because parts of the window are built on a later turn.
struct Shown
{
    QString title;
    QString text;
};

// What one tip setting of a kind gives; both edition windows follow it.
struct TipCase
{
    // Inputs first, expected results after them. In {true, true, false, "1", 1, 0, true, 1} an
    // enabled tip with a balloon and voice "1" gives one balloon, no call to the front, a flashing
    // window and one sound.
    bool enable, bubble, mainWnd;
    const char* voice;
    int balloons, fronts;
    bool flashes;
    int sounds;
};
// The rows fix how the switches combine. A disabled tip gives nothing even with the others on, and
// an enabled one flashes exactly where it does not bring the window to the front. Voice "0" is
// silent, while "1" and "2" each play one sound.
const TipCase kTipCases[] = {
    {false, true, true, "1", 0, 0, false, 0}, {true, false, false, "0", 0, 0, true, 0},
    {true, false, true, "0", 0, 1, false, 0}, {true, true, false, "1", 1, 0, true, 1},
    {true, true, true, "2", 1, 1, false, 1},
};

// One idle check: the stored minutes as text, the seconds the agent has been idle, and whether the
// window must then ask for the leave state.
struct LeaveCase
{
    const char* minutes; // null: no value
    quint32 idle;
    bool leaves;
};
// The limit itself does not count: 5 minutes are 300 seconds, so 300 stays and 301 leaves. An
// empty, missing, non-numeric or zero setting switches the leave off, which 100000 idle seconds
// make plain.
const LeaveCase kLeaveCases[] = {{"5", 300, false}, {"5", 301, true}, {"", 100000, false},
                                 {nullptr, 100000, false}, {"abc", 100000, false}, {"0", 100000, false}};

// Shared ground for the tests. The window is made lazily by Wnd(), and the recorders and chat
// items it refers to are members here, so TearDown has to cut those ties before the members are
// destroyed.
class StandardWnd : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite, not before each test. What differs per test,
    // such as the user id, belongs in SetUp.
    static void SetUpTestSuite()
    {
        // The client wires its models once; the window finds them as singletons.
        ClientMetaTypes::Register();
        qRegisterMetaType<MChatItemData*>();
        UIChatTreeModel::GetInstance()->Init();
        UIChatRecordModel::GetInstance()->Init();
        UIChatRecordModel::GetInstance()->SetChatListModel(UIChatTreeModel::GetInstance());
    }
    static void TearDownTestSuite()
    {
        // The models are singletons and live on after the suite, so the wiring done for them is
        // undone here.
        InProcessWiring::Unplug(UIChatTreeModel::GetInstance());
        InProcessWiring::Unplug(UIChatRecordModel::GetInstance());
    }

    void SetUp() override
    {
        // A fatal failure ends SetUp and gtest then skips the test body, though TearDown still
        // runs.
        ASSERT_TRUE(m_home.IsValid());
        ChatModels::LogInAgent();
        UIChatTreeModel::GetInstance()->SetUserId(kAgent);
        UIChatRecordModel::GetInstance()->SetUserId(kAgent);
        IUIController::GetInstance()->SetUserId(kAgent);
        // Every sound the controller is asked for is noted by file name, and the null player means
        // nothing is heard. The lambda holds this fixture, so TearDown must take the factory away
        // again.
        IUIController::GetInstance()->SetSoundPlayerFactory([this](const QString& file) -> IUISoundPlayer* {
            m_sounds.append(file);
            return nullptr;
        });
        // A sound left playing by an earlier test would hold back the tips' sounds.
        ASSERT_TRUE(QMetaObject::invokeMethod(IUIController::GetInstance(), "R_OnPlayFinished"));
        // The idle clock is global too. The previous one is kept because m_idle dies with the
        // fixture and must not stay installed.
        m_previousIdle = IIdleTime::SetInstance(&m_idle);
        // From here on the recorder hears what the record model tells its observers; Sent() reads
        // the sent texts from it.
        UIChatRecordModel::GetInstance()->Attach(&m_transcript);
    }

    void TearDown() override
    {
        // The window goes first. Members are destroyed in reverse order of declaration, so left to
        // the destructor it would outlive the chat items and the tip lists that its functions
        // append to.
        m_wnd.reset();
        // Tells the listeners on the bus that no chat is selected while the items still exist;
        // they are freed only when the fixture is destroyed.
        emit Bus()->S_OnChatItemSelectChanged(nullptr, nullptr);
        UIChatRecordModel::GetInstance()->Detach(&m_transcript);
        IIdleTime::SetInstance(m_previousIdle);
        IUIController::GetInstance()->SetSoundPlayerFactory(nullptr);
        // Ends the automatic answers set by AnswerPromptsWithOk, whose lambda writes into this
        // fixture's m_prompts.
        AnswerWindows<UIMessageBox>(nullptr);
        ChatModels::SetOtherSettings({});
        DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList({});
        DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(PermissionsSetting());
        // Calling the slot by name makes the data model take up the emptied tip list, the same
        // step SetTip ends with. invokeMethod returns false if the slot no longer exists, and the
        // assertion then reports it.
        ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));
    }

    // Builds the window at the first call and returns that one afterwards, so the edition counts
    // only in the first call: a test for edition 3 must begin with Wnd(3). Settings which the
    // window reads while it is made have to be stored before that call. After m_wnd.reset() the
    // next call builds a new window.
    MedicalMainWnd& Wnd(int edition = 1)
    {
        if (!m_wnd) {
            m_wnd.reset(new MedicalMainWnd(nullptr));
            m_wnd->SetEdition(edition);
            // Tips passed to these two functions are recorded instead of shown: the first list
            // takes the ordinary tips, the second the corner tips such as the queue reminder.
            m_wnd->SetTipFunctions([this](const QString& t, const QString& x) { m_tips.append({t, x}); },
                                   [this](const QString& t, const QString& x) { m_cornerTips.append({t, x}); });
        }
        return *m_wnd;
    }
    // Looks a child up by object name and type; a right name with the wrong type is also not
    // found. Null is returned after the failure is recorded, so a test that expects a widget to be
    // absent calls findChild itself. Like Wnd(), this builds the window if there is none.
    template <class T = QWidget>
    T* W(const char* name)
    {
        T* widget = Wnd().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QPlainTextEdit* Box() { return W<QPlainTextEdit>("m_conversationEdit"); }
    // The font panel's bars are made when the agent first opens it.
    void OpenFontPanel()
    {
        // The button toggles the panel, so this helper is for a closed one; a second click would
        // hide it again.
        W<QToolButton>("m_fontBtn")->click();
        ASSERT_FALSE(W("m_fontPanel")->isHidden());
    }
    QLineEdit* Preview() { return W<QLineEdit>("m_composingLabel"); }

    // Makes a chat item that the fixture owns, so the pointer stays good until the test is over.
    // The state decides whether the chat takes messages: the default one does, while the tests use
    // E_CHATITEM_INVITE and E_CHATITEM_CLOSED to be refused.
    MChatItemData* Chat(const QString& vid, const QString& chatId, ECHATITEMSTATE state = E_CHATITEM_CHAT,
                        int itemType = 2)
    {
        auto* item = new MChatItemData;
        item->SetUserId(vid);
        item->SetChatId(chatId);
        item->SetChatState(state);
        item->SetItemType(itemType);
        m_items.emplace_back(item);
        return item;
    }
    // Selects by way of the bus, as the chat list would. A signal is not kept for later listeners,
    // so the window has to exist first; that is why tests call Wnd() before Select.
    void Select(MChatItemData* item) { emit Bus()->S_OnChatItemSelectChanged(nullptr, item); }
    // Delivers one key event to the box and returns when it has been handled. sendEvent does not
    // take ownership, so the event may live on the stack. It carries no text: letters are not
    // typed this way, and tests fill the box with setPlainText.
    void Key(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false)
    {
        QKeyEvent event(type, key, modifiers, QString(), repeat);
        QApplication::sendEvent(Box(), &event);
    }
    // A full stroke, press and release, so a test need not know on which of the two the box acts.
    void PressReturn(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Key(QEvent::KeyPress, Qt::Key_Return, modifiers);
        Key(QEvent::KeyRelease, Qt::Key_Return, modifiers);
    }
    // Texts sent so far, oldest first, taken from the "SendMsg" notices the recorder heard. They
    // add up over the whole test, which is why the tests compare sizes or look at the last one.
    QStringList Sent() const
    {
        QStringList texts;
        for (const ChatModels::Heard& h : m_transcript.OfType(QStringLiteral("SendMsg")))
            texts.append(h.content);
        return texts;
    }
    // Stores a list with this single kind, so a kind set by an earlier call is gone. The data
    // model is then told to take the change up; without that the window would go on by the old
    // setting.
    static void SetTip(const QString& key, bool enable, bool bubble, bool mainWnd, const QString& voice)
    {
        auto* tip = new UISystemTipData;
        tip->SetType(key);
        tip->IsEnable(enable);
        tip->IsBubbleTip(bubble);
        tip->IsShowMainWndTip(mainWnd);
        tip->SetVoiceType(voice);
        tip->SetVoiceFileName(QStringLiteral("/sounds/") + key + QStringLiteral(".wav"));
        DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList({tip});
        ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));
    }
    // The window's leave check, run over the table of idle minutes.
    void ExpectLeaveOnlyWhenIdle(const std::function<void()>& timeOut)
    {
        // The check is called directly through timeOut instead of waiting for a timer, so both
        // kinds of window can share the table. One spy serves all rows.
        QSignalSpy leave(Bus(), &CommonSignalController::S_DoSetState);
        for (const LeaveCase& c : kLeaveCases) {
            SCOPED_TRACE(c.minutes ? c.minutes : "(none)");
            // Without this a leave counted in the row for 301 seconds would still be there for the
            // rows after it.
            leave.clear();
            // A null QString leaves the key out of the file, whereas "" writes it with an empty
            // value; the table has a row for each.
            SetLocal(QStringLiteral("autoleavestate"), c.minutes ? QString::fromUtf8(c.minutes) : QString());
            m_idle.SetIdleSeconds(c.idle);
            timeOut();
            // Fatal, so that first() below is reached only when a signal has been caught.
            ASSERT_EQ(leave.count(), c.leaves ? 1 : 0);
            if (c.leaves) {
                EXPECT_EQ(leave.first().at(0).value<EPRESENCESTATUS>(), E_PRESENCE_LEAVE);
            }
        }
    }
    // Message boxes answer OK at once; their title and text are kept.
    const QStringList& AnswerPromptsWithOk()
    {
        // Each entry joins title and text with a bar, as in "title|text", so one comparison covers
        // both. The returned reference is to the live list: a test keeps it and sees later prompts
        // arrive.
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            m_prompts.append(box->windowTitle() + QLatin1Char('|') + box->Content());
            box->R_OKClicked();
        });
        return m_prompts;
    }
    // The weak-password check goes by the login record, so a test replaces the record before
    // calling the check.
    static void SetLoginPassword(const QString& password)
    {
        auto* login = new UILoginData;
        login->Password(password);
        DbUiService::GetInstance()->UserInfoService()->LoginData(login);
    }
    // The machine-local account settings, as the login writes them.
    static void SetLocal(const QString& key, const QString& value)
    {
        // The JSON is put together as plain text. With "autoleavestate" and "5" the account
        // becomes {"username": "8001", "autoleavestate": "5"}. Nothing is escaped, so keys and
        // values must not contain quotes or backslashes.
        QString entry = QStringLiteral("\"username\": \"8001\"");
        if (!value.isNull())
            entry += QStringLiteral(", \"%1\": \"%2\"").arg(key, value);
        // The file is truncated and written whole, so a setting from an earlier call does not
        // survive the next one.
        QFile file(UtilsHelper::GetAppDataDir() + QStringLiteral("/locSetting.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("{\"currentaccount\": {%1}, \"accountlist\": []}").arg(entry).toUtf8());
        // Closing flushes the text to disk; it must happen before LoadLocalConfig reads the
        // settings again.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        DbUiService::GetInstance()->SystemConfigService()->LoadLocalConfig();
    }

    // Declared first and therefore destroyed last, after everything else in the fixture.
    TestSupport::ScopedHome m_home;
    FakeIdleTime m_idle;
    // The clock that SetInstance handed back in SetUp, to be reinstalled in TearDown.
    IIdleTime* m_previousIdle = nullptr;
    ChatModels::RecordingObserver m_transcript;
    std::unique_ptr<MedicalMainWnd> m_wnd;
    // Owns the items made by Chat(). When the vector grows only the unique_ptrs move, so the raw
    // pointers given to tests and to the window stay valid.
    std::vector<std::unique_ptr<MChatItemData>> m_items;
    QList<Shown> m_tips;
    QList<Shown> m_cornerTips;
    QStringList m_prompts;
    QStringList m_sounds;
};

// Checks the state before anything has happened: which parts are hidden, which tab is in front,
// and that nothing flashes. The size combo can be looked at only after OpenFontPanel has made it.
TEST_F(StandardWnd, StartsWithTheChatTabTheCardPanelAndTheTimers)
{
    Wnd();
    EXPECT_TRUE(W("widget_11")->isHidden());
    EXPECT_TRUE(W("m_titleWidget")->isHidden());
    EXPECT_TRUE(W("widget_34")->isHidden());
    EXPECT_EQ(W<QTabWidget>("tabWidget")->currentIndex(), 0);
    EXPECT_FALSE(W("m_composingPanel")->isHidden());
    EXPECT_TRUE(Preview()->text().isEmpty());
    EXPECT_TRUE(W("m_checkBox")->isHidden());
    EXPECT_TRUE(W("m_robotWidget")->isHidden());
    EXPECT_FALSE(Wnd().IsFlashing());
    EXPECT_TRUE(W("m_fontPanel")->isHidden());
    OpenFontPanel();
    // Sizes "9" to "22", the visitor's stepped from "12".
    ASSERT_EQ(W<QComboBox>("sizeCombo")->count(), 14);
    EXPECT_EQ(W<QComboBox>("sizeCombo")->itemText(0), QStringLiteral("9"));
    EXPECT_EQ(W<QComboBox>("sizeCombo")->itemText(13), QStringLiteral("22"));
    // Texts from outside show as they are.
    Wnd().R_ChatNumberChanged(QStringLiteral("<b>（2）</b>"));
    // A QLabel left at its default guesses the format and would render the <b> tag as bold; plain
    // text shows the characters themselves.
    EXPECT_EQ(W<QLabel>("m_msgCountLabel")->textFormat(), Qt::PlainText);
    EXPECT_EQ(W<QLabel>("m_lTodayVisitorNumber")->textFormat(), Qt::PlainText);
}

// Drafts and typing previews belong to the chat, not to the box. The test switches by both
// selection signals, because each must store the text of the chat being left before it loads the
// next one.
TEST_F(StandardWnd, EachChatKeepsItsDraftAndTypingPreviewWhicheverWayItIsSelected)
{
    MChatItemData* a = Chat(QStringLiteral("vA"), QStringLiteral("cA"));
    MChatItemData* b = Chat(QStringLiteral("vB"), QStringLiteral("cB"));
    MChatItemData* c = Chat(QStringLiteral("vC"), QStringLiteral("cC"));
    Wnd();
    Select(a);
    Box()->setPlainText(QStringLiteral("A 的草稿"));
    Im_Message composing = ChatModels::VisitorMessage(QStringLiteral("cA"), QStringLiteral("vA"), E_MSG_COMPOSING,
                                                      QStringLiteral("请问"));
    // The message names chat cA, which is selected, so its text appears in the preview at once. It
    // must still be there after two other chats have been in front.
    Wnd().ReceiveMessage(&composing);
    EXPECT_EQ(Preview()->text(), QStringLiteral("正在输入：请问"));

    Select(b);
    EXPECT_TRUE(Box()->toPlainText().isEmpty());
    EXPECT_TRUE(Preview()->text().isEmpty());
    Box()->setPlainText(QStringLiteral("B 的草稿"));
    // The program's selection keeps drafts too.
    emit Bus()->S_OnSelectedChatItemData(c);
    EXPECT_TRUE(Box()->toPlainText().isEmpty());
    // Back from c, which was selected by the other signal. B's draft had to be stored at that
    // switch for the check further down to hold.
    Select(a);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("A 的草稿"));
    EXPECT_EQ(Preview()->text(), QStringLiteral("正在输入：请问"));
    Select(b);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("B 的草稿"));
    // Selecting the current chat again changes nothing.
    Box()->setPlainText(QStringLiteral("B 改"));
    // A reload at this point would put the stored "B 的草稿" over the newer, unsaved edit.
    Select(b);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("B 改"));
    EXPECT_EQ(Wnd().CurrentChatUserId(), QStringLiteral("vB"));
}

// Follows one text through both send modes, then through a chat that refuses it and a box with
// only white space. The running count of Sent() shows at each step whether something went out.
TEST_F(StandardWnd, SendKeysSendOnceAndKeepWhatCannotBeSent)
{
    MChatItemData* chat = Chat(QStringLiteral("v1"), QStringLiteral("c1"));
    MChatItemData* invite = Chat(QStringLiteral("v2"), QStringLiteral("c2"), E_CHATITEM_INVITE);
    Wnd();
    Select(chat);
    // Filling the box alone must report that the agent is typing. The check asks for at least one
    // signal, since the number per change is not fixed here.
    QSignalSpy composing(Bus(), &CommonSignalController::S_OnSendComposingToVisitor);
    Box()->setPlainText(QStringLiteral("  您好  "));
    EXPECT_GE(composing.count(), 1);

    // Holding Return: X11 delivers auto-repeated press and release pairs.
    Key(QEvent::KeyPress, Qt::Key_Return);
    // With auto-repeat set the key is still down, so these pairs belong to the first press. Only
    // the last release is real, and the whole run must send one text.
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, true);
    Key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, true);
    Key(QEvent::KeyRelease, Qt::Key_Return);
    // The spaces around the text are cut off before it is sent.
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("您好")});
    EXPECT_TRUE(Box()->toPlainText().isEmpty());

    // Ctrl+Return does not send in mode "enter"; Ctrl+Return does in "ctrl_enter".
    Box()->setPlainText(QStringLiteral("第二"));
    PressReturn(Qt::ControlModifier);
    EXPECT_EQ(Sent().size(), 1);
    // The second entry of the send button's menu switches to "ctrl_enter"; the static GetSendType
    // then reports the new mode.
    W<UIMenuButton>("m_sendBtn")->Menu()->actions().at(1)->trigger();
    EXPECT_EQ(MedicalMainWnd::GetSendType(), QStringLiteral("ctrl_enter"));
    PressReturn();
    EXPECT_EQ(Sent().size(), 1);
    // The text is set afresh because the strokes before this may have altered the box.
    Box()->setPlainText(QStringLiteral("第二"));
    // Shift held along with Ctrl must not stop the send.
    PressReturn(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Sent().last(), QStringLiteral("第二"));

    // An invitation cannot receive: the text stays, with a tip.
    Select(invite);
    Box()->setPlainText(QStringLiteral("留着"));
    PressReturn(Qt::ControlModifier);
    EXPECT_EQ(Sent().size(), 2);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("留着"));
    ASSERT_EQ(m_tips.size(), 1);
    // A blank box sends nothing.
    Select(chat);
    // Cut at both ends, a blank and a line break leave nothing, so the count stays at 2 although
    // this chat can receive.
    Box()->setPlainText(QStringLiteral(" \n "));
    PressReturn(Qt::ControlModifier);
    EXPECT_EQ(Sent().size(), 2);
}

// Nothing the agent sends vanishes without a word: a file for a chat that
// has ended gets the text's tip, and a picture pasted into the box, which
// takes text only, is answered at the box.
TEST_F(StandardWnd, AFileForAnEndedChatAndAPastedPictureAreAnswered)
{
    // An agent who may send files: the ended chat is what refuses the file.
    PermissionsSetting rights;
    rights.AddPermission(QStringLiteral("SendFile"));
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(rights);
    MChatItemData* ended = Chat(QStringLiteral("v9"), QStringLiteral("c9"), E_CHATITEM_CLOSED);
    Wnd();
    Select(ended);
    // Watches for the request to send a file, which must not be made even though a file has been
    // chosen.
    QSignalSpy files(Bus(), &CommonSignalController::S_OnSendFile);
    FileAnswers::Open([](QWidget*, const QString&, const QString&, const QString&) {
        return QStringLiteral("/tmp/offer.pdf");
    });
    W<QToolButton>("m_fileBtn")->click();
    // Takes the prepared answer away again, since it is not tied to this fixture.
    FileAnswers::Open(nullptr);
    EXPECT_EQ(files.count(), 0);
    ASSERT_EQ(m_tips.size(), 1);
    EXPECT_EQ(m_tips[0].text, QStringLiteral("当前对话不能发送消息!"));

    // The window is put on screen because the answer to the paste is a tooltip at the box.
    Wnd().show();
    auto* picture = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    picture->setImageData(image);
    // The clipboard takes ownership of the mime data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(picture);
    Box()->setPlainText(QStringLiteral("草稿"));
    Key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("草稿"));
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8(UITextOnlyPaste::TipText()));
    // Tooltip and clipboard belong to the whole application; both are emptied so that the next
    // test starts without them.
    QToolTip::hideText();
    QApplication::clipboard()->clear();
}

// A double click on a phrase sends it at once, while a click in the list only puts it into the
// box.
TEST_F(StandardWnd, PhraseHotKeysFillTheBoxAndDoubleClicksKeepTheDraft)
{
    MChatItemData* chat = Chat(QStringLiteral("v1"), QStringLiteral("c1"));
    MCommonWordData phrase;
    phrase.SetWordInfo(QStringLiteral("w1"), QStringLiteral("-1"), QStringLiteral("问候"), QStringLiteral("欢迎光临"),
                       QString(), false);
    // Edition 3 has to be asked for here, in the first call, because later calls ignore the
    // argument.
    Wnd(3);
    Select(chat);
    Box()->setPlainText(QStringLiteral("草稿"));
    emit Bus()->S_OnCommonWordTreeItemDoubleClick(&phrase);
    EXPECT_EQ(Sent(), QStringList{QStringLiteral("欢迎光临")});
    // Typed text survives the double click. The same action further down empties the box, because
    // the text there came from a phrase click and not from the agent's typing.
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("草稿"));
    emit Bus()->S_OnCommonWordListItemClick(&phrase);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("欢迎光临"));
    EXPECT_EQ(Sent().size(), 1);
    // A phrase clicked earlier goes when another is sent at once by a double click.
    MCommonWordData other;
    other.SetWordInfo(QStringLiteral("w2"), QStringLiteral("-1"), QStringLiteral("再见"), QStringLiteral("再见！"),
                      QString(), false);
    emit Bus()->S_OnCommonWordTreeItemDoubleClick(&other);
    EXPECT_EQ(Sent().last(), QStringLiteral("再见！"));
    EXPECT_TRUE(Box()->toPlainText().isEmpty());
}

// A hot key replaces what is in the box, here "原来的", and leaves the sending to the agent.
TEST_F(StandardWnd, HotKeysPutTheirPhraseIntoTheBoxWithoutSending)
{
    UICommonWordInfo root;
    auto* phrase = new UICommonWordInfo;
    // The combination is stored as text with spaces around each plus sign; the key events below
    // must match it with all three modifiers.
    phrase->HotKey(QStringLiteral("Ctrl + Alt + Shift + A"));
    phrase->Content(QStringLiteral("感谢您的咨询"));
    // AddHotKey is given the root of a phrase tree, so the phrase hangs below an otherwise empty
    // root.
    root.AddChild(phrase);
    DbUiService::GetInstance()->CommonWordService()->AddHotKey(&root);
    MChatItemData* chat = Chat(QStringLiteral("v1"), QStringLiteral("c1"));
    Wnd();
    Select(chat);
    Box()->setPlainText(QStringLiteral("原来的"));
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
    Key(QEvent::KeyPress, Qt::Key_A, all);
    Key(QEvent::KeyRelease, Qt::Key_A, all);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("感谢您的咨询"));
    // A combination without a phrase leaves the box.
    Key(QEvent::KeyRelease, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("感谢您的咨询"));
    EXPECT_TRUE(Sent().isEmpty());
}

// However often the button is clicked, one picker is on screen, and the chosen face goes in where
// the cursor stands without being sent.
TEST_F(StandardWnd, OneEmoticonPickerPutsItsFaceAtTheCursor)
{
    // Counts visible top-level pickers only; a hidden one does not matter.
    auto pickers = [] {
        int count = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            count += qobject_cast<UIEmotionWnd*>(top) && top->isVisible() ? 1 : 0;
        return count;
    };
    Wnd();
    W<QToolButton>("m_emotionBtn")->click();
    W<QToolButton>("m_emotionBtn")->click();
    ASSERT_EQ(pickers(), 1);
    UIEmotionWnd* picker = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<UIEmotionWnd*>(top))
            picker = found->isVisible() ? found : picker;
    }
    ASSERT_NE(picker, nullptr);
    Box()->setPlainText(QStringLiteral("ab"));
    QTextCursor cursor = Box()->textCursor();
    // Position 1 lies between the two letters, so "ab" becomes "a/:)b". A face simply appended
    // would give "ab/:)" and fail.
    cursor.setPosition(1);
    Box()->setTextCursor(cursor);
    emit picker->SelectFace(QStringLiteral("/:)"));
    EXPECT_EQ(Box()->toPlainText(), QStringLiteral("a/:)b"));
    EXPECT_TRUE(Sent().isEmpty());
}

// Every change on the bars is stored at once. The agent's font also applies to the box, while the
// visitor's must leave the box alone.
TEST_F(StandardWnd, FontBarsStoreTheAgentsAndTheVisitorsFonts)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    Wnd();
    OpenFontPanel();
    W<QComboBox>("sizeCombo")->setCurrentText(QStringLiteral("16"));
    EXPECT_EQ(config->GetUserFontStyle().pointSize(), 16);
    EXPECT_EQ(Box()->font().pointSize(), 16);
    // A copy taken after the agent's size was changed, to show that the visitor's size does not
    // reach the box.
    const QFont boxFont = Box()->font();
    W<QComboBox>("m_visitor_sizeCombo")->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(config->GetVisitorFontStyle().pointSize(), 20);
    EXPECT_EQ(Box()->font(), boxFont);
    W<QToolButton>("m_fontBoldBtn")->click();
    EXPECT_TRUE(config->GetUserFontStyle().bold());

    const QString before = config->GetUserColor();
    {
        // The answerer has to exist before the click, since it answers the dialog that the click
        // opens. The block ends its life before the accepting one is made, so the two do not
        // compete for the next dialog.
        WindowAnswerer<QColorDialog> agent([](QColorDialog* dialog) { dialog->reject(); });
        W<QToolButton>("m_fontColorBtn")->click();
        // Shows that the dialog really came up; without this an unchanged colour would prove
        // nothing.
        EXPECT_EQ(agent.Answered(), 1);
    }
    EXPECT_EQ(config->GetUserColor(), before);
    WindowAnswerer<QColorDialog> agent([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(QStringLiteral("#123456")));
        dialog->accept();
    });
    W<QToolButton>("m_visitor_fontColorBtn")->click();
    EXPECT_EQ(config->GetVisitorColor(), QStringLiteral("#123456"));
}

// The fonts are stored before the window exists, so the bars must show them when they are made.
// Agent and visitor differ in size, bold and italic, so mixed-up bars would be noticed.
TEST_F(StandardWnd, FontPanelMadeWhenFirstOpenedShowsTheStoredFontsAndStoresNothing)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    QFont agent = QApplication::font();
    agent.setPointSize(16);
    agent.setBold(true);
    agent.setUnderline(true);
    QFont visitor = agent;
    visitor.setPointSize(25);
    visitor.setBold(false);
    visitor.setItalic(true);
    config->SetUserFontStyle(agent);
    config->SetVisitorFontStyle(visitor);
    Wnd();
    // findChild is used directly because W() would count the missing combo as a failure.
    EXPECT_EQ(Wnd().findChild<QComboBox*>(QStringLiteral("sizeCombo")), nullptr);
    OpenFontPanel();
    EXPECT_EQ(W<QComboBox>("sizeCombo")->currentText(), QStringLiteral("16"));
    // No entry for 25: the visitor's combo stays on its last one.
    EXPECT_EQ(W<QComboBox>("m_visitor_sizeCombo")->currentText(), QStringLiteral("22"));
    EXPECT_TRUE(W<SwitchButton>("m_fontBoldBtn")->IsChecked());
    EXPECT_FALSE(W<SwitchButton>("m_fontItalicBtn")->IsChecked());
    EXPECT_TRUE(W<SwitchButton>("m_fontUnderLineBtn")->IsChecked());
    EXPECT_FALSE(W<SwitchButton>("m_visitor_fontBoldBtn")->IsChecked());
    EXPECT_TRUE(W<SwitchButton>("m_visitor_fontItalicBtn")->IsChecked());
    // The bars are set before they are connected: nothing is written back.
    EXPECT_EQ(config->GetVisitorFontStyle().pointSize(), 25);
    EXPECT_EQ(config->GetUserFontStyle().pointSize(), 16);
    // Made on the panel while it was hidden, so they show with it.
    for (const char* name : {"fontCombo", "sizeCombo", "m_visitor_fontCombo", "m_visitor_fontColorBtn"})
        EXPECT_TRUE(W(name)->isVisibleTo(W("m_fontPanel"))) << name;
    // Closed and opened again: the same bars.
    QComboBox* sizes = W<QComboBox>("sizeCombo");
    W<QToolButton>("m_fontBtn")->click();
    EXPECT_TRUE(W("m_fontPanel")->isHidden());
    OpenFontPanel();
    EXPECT_EQ(W<QComboBox>("sizeCombo"), sizes);
    EXPECT_EQ(Wnd().findChildren<QComboBox*>(QStringLiteral("sizeCombo")).size(), 1);
}

// Calling the slot directly toggles the style from the stored false to true. The bar has to be
// made for that, yet the panel must not open by itself.
TEST_F(StandardWnd, AFontStyleCallBeforeThePanelIsOpenedReachesItsBar)
{
    DbUiPersonalConfigService* config = DbUiService::GetInstance()->PersonalConfigService();
    QFont agent = QApplication::font();
    agent.setItalic(false);
    config->SetUserFontStyle(agent);
    Wnd().R_OnFontItalicBtnClick();
    EXPECT_TRUE(config->GetUserFontStyle().italic());
    EXPECT_TRUE(W<SwitchButton>("m_fontItalicBtn")->IsChecked());
    EXPECT_TRUE(W("m_fontPanel")->isHidden());
}

// Waits for the phrase tab to be built on its later turn and then compares it with the expected
// starting state, including the switch between tree and search list.
TEST_F(StandardWnd, PhraseTabMadeOnALaterTurnEndsAsBefore)
{
    Wnd();
    QWidget* page = W("tab1");
    // Polls while events run, because the tab is not there when the constructor returns. The
    // scaled limit allows for slow machines.
    TV_TRY_ASSERT_TRUE(page->findChild<QWidget*>(QStringLiteral("m_commonWordTreeView")), TvTestTime::Scaled(5000));
    EXPECT_TRUE(W("m_customCBox")->isHidden());
    EXPECT_TRUE(W("m_robotWidgetPanel")->isHidden());
    EXPECT_TRUE(W("m_commonWordListWidget")->isHidden());
    EXPECT_TRUE(W("m_rebotPanel")->isHidden());
    EXPECT_FALSE(W<QCheckBox>("m_rebotChecked")->isChecked());
    EXPECT_TRUE(W("m_commonWordTreeView")->isVisibleTo(page));
    EXPECT_TRUE(W("m_searchLineEdit")->isVisibleTo(page));
    // The card tab stays in front; typing a search shows the list in the tree's place.
    EXPECT_EQ(W<QTabWidget>("tabWidget_2")->currentWidget(), W("tab_5"));
    W<QLineEdit>("m_searchLineEdit")->setText(QStringLiteral("x"));
    EXPECT_TRUE(W("m_commonWordTreeView")->isHidden());
    EXPECT_FALSE(W("m_commonWordListWidget")->isHidden());
    EXPECT_EQ(page->findChildren<QWidget*>(QStringLiteral("m_commonWordTreeView")).size(), 1);
}

TEST_F(StandardWnd, APhraseToldBeforeThePhraseTabIsMadeReachesItsTree)
{
    Wnd();
    // Must come before anything that runs the event loop, or the tab might already have been
    // built.
    ASSERT_EQ(Wnd().findChild<QWidget*>(QStringLiteral("m_commonWordTreeView")), nullptr);
    MCommonWordData root;
    root.SetWordInfo(QStringLiteral("personal"), QString(), QStringLiteral("个人常用语"), QString(), QString(), true);
    // The notice arrives while the tree does not exist. It must make the tab build at once, so
    // that the tree gets the root instead of missing it.
    UICommonWordTreeModel::GetInstance()->NotifyObject(ObserverCmd::AddRoot, &root);
    auto* tree = W<UICommonWordTreePanel>("m_commonWordTreeView");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->ItemModel()->rowCount(), 1);
    EXPECT_EQ(tree->ItemModel()->item(0)->text(), QStringLiteral("个人常用语"));
    // Told once: the tree is not told again when its turn comes.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(tree->ItemModel()->rowCount(), 1);
}

// Destroying the window must also cancel the work it had put off, and end its listening to the
// phrase model.
TEST_F(StandardWnd, AWindowGoneBeforeThePhraseTabsTurnMakesNothing)
{
    Wnd();
    // A QPointer turns null when its widget is deleted, so it can be checked after the window is
    // gone.
    QPointer<QWidget> page = W("tab1");
    m_wnd.reset();
    EXPECT_TRUE(page.isNull());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // Nor does its phrase model still talk to it.
    MCommonWordData root;
    root.SetWordInfo(QStringLiteral("company"), QString(), QStringLiteral("公司常用语"), QString(), QString(), true);
    UICommonWordTreeModel::GetInstance()->NotifyObject(ObserverCmd::AddRoot, &root);
    // Reads m_wnd itself, since Wnd() or W() would build a new window here.
    EXPECT_EQ(m_wnd, nullptr);
}

// Before the turn both side pages are empty; one pass over the posted events fills them. The card
// page must stay in front while the other is being filled.
TEST_F(StandardWnd, SideTabsMadeOnTheNextTurnKeepTheCardInFrontAndShown)
{
    Wnd();
    QWidget* page = W("tab_5");
    EXPECT_EQ(W<QTabWidget>("tabWidget_2")->currentWidget(), page);
    EXPECT_EQ(page->findChild<QWidget*>(QStringLiteral("m_cardPanel")), nullptr);
    QCoreApplication::sendPostedEvents();
    ASSERT_NE(page->findChild<QWidget*>(QStringLiteral("m_cardPanel")), nullptr);
    EXPECT_NE(W("tab1")->findChild<QWidget*>(QStringLiteral("m_commonWordTreeView")), nullptr);
    EXPECT_FALSE(W("m_cardPanel")->isHidden());
    // isVisibleTo asks whether the panel would show if its page did, so the window need not be on
    // screen.
    EXPECT_TRUE(W("m_cardPanel")->isVisibleTo(page));
    EXPECT_TRUE(W("m_checkBox")->isHidden());
    EXPECT_EQ(W<QTabWidget>("tabWidget_2")->currentWidget(), page);
}

// Showing the window cannot wait for the turn: the side tabs are built at once, so the first
// layout already includes them.
TEST_F(StandardWnd, ShownBeforeTheirTurnTheSideTabsAreThereWhenTheWindowIsFirstLaidOut)
{
    Wnd().show();
    EXPECT_TRUE(W("m_cardPanel")->isVisible());
    EXPECT_TRUE(W("m_saveBtn")->isVisible());
    W<QTabWidget>("tabWidget_2")->setCurrentWidget(W("tab1"));
    EXPECT_TRUE(W("m_commonWordTreeView")->isVisible());
    // The turn that comes after makes nothing again.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Wnd().findChildren<QWidget*>(QStringLiteral("m_cardPanel")).size(), 1);
    EXPECT_EQ(Wnd().findChildren<QWidget*>(QStringLiteral("m_commonWordTreeView")).size(), 1);
    Wnd().hide();
}

// The click has to build the card panel in order to hide it. The turn that follows must neither
// build a second panel nor bring the hidden one back.
TEST_F(StandardWnd, ACardCheckBeforeTheCardTabsTurnActsOnTheCardAtOnce)
{
    Wnd().R_CardCheckClicked();
    EXPECT_TRUE(W("m_cardPanel")->isHidden());
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(W("m_cardPanel")->isHidden());
    EXPECT_EQ(Wnd().findChildren<QWidget*>(QStringLiteral("m_cardPanel")).size(), 1);
}

// Made inside the frame after the login, the window leaves its chat tab to a
// later turn: whatever comes before that turn finds the tab made at once, as
// a window made whole has it, and the turn makes nothing again.
TEST_F(StandardWnd, WhatComesBeforeTheChatTabsTurnFindsTheTabMade)
{
    MChatItemData* chat = Chat(QStringLiteral("vT"), QStringLiteral("cT"));
    // One thing that can happen before the chat tab's turn: act brings it about, found checks what
    // it must have led to.
    struct Case
    {
        const char* what;
        std::function<void()> act;
        std::function<void()> found;
    };
    const Case cases[] = {
        {"a chat selected", [&] { Select(chat); },
         [&] {
             EXPECT_EQ(Wnd().CurrentChatUserId(), QStringLiteral("vT"));
             EXPECT_TRUE(Box()->toPlainText().isEmpty());
         }},
        {"the transcript told of a chat",
         [&] { UIChatRecordModel::GetInstance()->NotifyObject(ObserverCmd::AddChatRecordView, chat); },
         [&] {
             auto* transcript = W<UIChatRecordWidgetPanel>("m_chatRecordWidgetPanel");
             ASSERT_NE(transcript, nullptr);
             EXPECT_EQ(transcript->PageCount(), 1);
         }},
        {"a text sent with no chat", [&] { EXPECT_FALSE(Wnd().SendText(QStringLiteral("你好"), true)); },
         [&] {
             ASSERT_FALSE(m_tips.isEmpty());
             EXPECT_EQ(m_tips.last().text, QStringLiteral("当前对话不能发送消息!"));
             EXPECT_EQ(Box()->toPlainText(), QString());
         }},
        {"the window shown", [&] { Wnd().show(); }, [&] { EXPECT_TRUE(Box()->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have selected the chat. It is dropped first so that each window
        // starts without one, as the text sent with no chat needs.
        emit Bus()->S_OnChatItemSelectChanged(nullptr, nullptr);
        // Built here and not by Wnd(), to choose the later turn for the chat tab; Wnd() and W()
        // then find this window in m_wnd. The new window is complete before reset destroys the old
        // one, so two exist for a moment.
        m_wnd.reset(new MedicalMainWnd(nullptr, MedicalMainWnd::ChatTabBuild::OnNextTurn));
        m_wnd->SetTipFunctions([this](const QString& t, const QString& x) { m_tips.append({t, x}); },
                               [this](const QString& t, const QString& x) { m_cornerTips.append({t, x}); });
        ASSERT_EQ(Wnd().findChild<QWidget*>(QStringLiteral("m_conversationEdit")), nullptr);
        c.act();
        // Exactly one box right after the act, before the event loop has been given a turn.
        ASSERT_EQ(Wnd().findChildren<QPlainTextEdit*>(QStringLiteral("m_conversationEdit")).size(), 1);
        c.found();
        // As the window made whole starts.
        EXPECT_TRUE(W("widget_34")->isHidden());
        EXPECT_TRUE(W("m_checkBox")->isHidden());
        EXPECT_TRUE(W("m_fontPanel")->isHidden());
        EXPECT_FALSE(W("m_composingPanel")->isHidden());
        EXPECT_EQ(W<QTabWidget>("tabWidget")->currentWidget(), W("tab"));
        // Waits until no put-off work is left, so the counts below would reveal a tab built twice.
        ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
        EXPECT_EQ(Wnd().findChildren<QPlainTextEdit*>(QStringLiteral("m_conversationEdit")).size(), 1);
        EXPECT_EQ(Wnd().findChildren<QWidget*>(QStringLiteral("m_chatRecordWidgetPanel")).size(), 1);
        Wnd().hide();
    }
}

// Runs the tip table against the standard window with the kind "receiveMessage".
TEST_F(StandardWnd, ShowTipMatrix)
{
    for (const TipCase& c : kTipCases) {
        SCOPED_TRACE(testing::Message() << c.enable << c.bubble << c.mainWnd << c.voice);
        // A new window for each row, because flashing left over from the row before would spoil
        // the check.
        m_wnd.reset();
        m_sounds.clear();
        SetTip(QStringLiteral("receiveMessage"), c.enable, c.bubble, c.mainWnd, QString::fromUtf8(c.voice));
        QSignalSpy balloons(&Wnd(), &MedicalMainWnd::S_BubbleTipShowMessage);
        QSignalSpy fronts(&Wnd(), &MedicalMainWnd::S_OpenMainwnd);
        Wnd().ShowTip(QStringLiteral("receiveMessage"));
        EXPECT_EQ(balloons.count(), c.balloons);
        // The arguments are read only if a balloon is expected; first() needs a caught signal.
        if (c.balloons) {
            EXPECT_EQ(balloons.first().at(0).toString(), QStringLiteral("提示"));
            EXPECT_EQ(balloons.first().at(1).toString(), QStringLiteral("收到一个消息！"));
        }
        EXPECT_EQ(fronts.count(), c.fronts);
        EXPECT_EQ(Wnd().IsFlashing(), c.flashes);
        EXPECT_EQ(m_sounds.size(), c.sounds);
    }
    // A kind without a balloon text raises none.
    SetTip(QStringLiteral("other"), true, true, true, QStringLiteral("0"));
    QSignalSpy balloons(&Wnd(), &MedicalMainWnd::S_BubbleTipShowMessage);
    Wnd().ShowTip(QStringLiteral("other"));
    EXPECT_EQ(balloons.count(), 0);
}

// Five calls leave one waiting reminder: q1 is added twice but counted once, q2 is added and
// removed, and null is ignored. With the setting at "0" the reminder is due at once.
TEST_F(StandardWnd, QueueReminderOncePerVisitorAndNeverForAVisitorWhoLeft)
{
    ChatModels::SetOtherSettings({{QStringLiteral("queuetimetip"), QStringLiteral("0")}});
    UIWaitVisitorInfo first;
    first.ViewVid(QStringLiteral("q1"));
    UIWaitVisitorInfo second;
    second.ViewVid(QStringLiteral("q2"));
    Wnd().AddWaitQueueInfo(&first);
    Wnd().AddWaitQueueInfo(&first);
    Wnd().AddWaitQueueInfo(&second);
    Wnd().RemoveWaitQueueInfoByVid(QStringLiteral("q2"));
    Wnd().AddWaitQueueInfo(nullptr);
    EXPECT_EQ(Wnd().QueueTimerCount(), 1);
    TV_TRY_ASSERT_EQ(m_cornerTips.size(), 1, TvTestTime::Scaled(5000));
    EXPECT_EQ(m_cornerTips[0].title, QStringLiteral("提示"));
    EXPECT_EQ(m_cornerTips[0].text, QStringLiteral("有排队访客, 排队等待时间过长, 请及时关注。"));
    // A reminder that has fired is no longer counted as waiting.
    EXPECT_EQ(Wnd().QueueTimerCount(), 0);

    // A value that is not a number waits the default minute instead of firing at once.
    ChatModels::SetOtherSettings({{QStringLiteral("queuetimetip"), QStringLiteral("soon")}});
    Wnd().AddWaitQueueInfo(&second);
    // Two rounds of the event loop would let a timer of zero length fire. The tips stay at 1 and
    // the timer is still counted, so the reminder is really waiting.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_cornerTips.size(), 1);
    EXPECT_EQ(Wnd().QueueTimerCount(), 1);
}

TEST_F(StandardWnd, AutomaticLeaveAfterTheIdleMinutesOnly)
{
    ExpectLeaveOnlyWhenIdle([this] { Wnd().R_AutoLeaveTimeOut(); });
}

// A voice is played only when the flag changes. False at the start is no change, the first true
// plays the offline voice, the second true nothing, and the last false the online voice: two
// sounds from four calls.
TEST_F(StandardWnd, DisconnectVoicesFollowAFlag)
{
    ChatModels::SetOtherSettings({{QStringLiteral("offlinevoiceFileName"), QStringLiteral("%1/off.wav")},
                                  {QStringLiteral("onlinevoiceFileName"), QStringLiteral("%1/on.wav")}});
    Wnd();
    m_sounds.clear();
    Wnd().SetDisconnectState(false);
    Wnd().SetDisconnectState(true);
    Wnd().SetDisconnectState(true);
    Wnd().SetDisconnectState(false);
    ASSERT_EQ(m_sounds.size(), 2);
    EXPECT_TRUE(m_sounds[0].endsWith(QStringLiteral("/off.wav")));
    // The file names hold a "%1" that the window has to fill in before it asks for the sound.
    EXPECT_FALSE(m_sounds[0].contains(QStringLiteral("%1")));
    EXPECT_TRUE(m_sounds[1].endsWith(QStringLiteral("/on.wav")));
}

// A password of digits alone brings the prompt and then the setting window; the same digits after
// a letter do not. The auto-reply setting is on to show that it does not hold the prompt back.
TEST_F(StandardWnd, WeakPasswordPromptWhateverTheRobotSetting)
{
    const QStringList& prompts = AnswerPromptsWithOk();
    QSignalSpy settings(Bus(), &CommonSignalController::S_OpenSettingWindow);
    SetLoginPassword(QStringLiteral("470391"));
    ChatModels::SetOtherSettings({{QStringLiteral("isautoreply"), QStringLiteral("1")}});
    Wnd().CheckWeakPassword();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], QStringLiteral("提示|您的密码太简单，为了您的数据安全请立即重置密码。"));
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.at(0).at(0).toString(), QStringLiteral("modifypassword")); // the password dialog

    SetLoginPassword(QStringLiteral("x470391"));
    Wnd().CheckWeakPassword();
    // The list still holds the one prompt from the first check, so the second check added none.
    EXPECT_EQ(prompts.size(), 1);
}

// Without the right to transfer, the transfer dialog is not offered: the
// refusal comes at once, not after the agent has chosen a colleague.
TEST_F(StandardWnd, TransferWithoutTheRightIsRefusedBeforeTheDialog)
{
    // Finds visible top-level windows of a type, and the widgets of that type below them. The
    // argument serves only to name the type, so the calls pass a typed null pointer.
    const auto shown = [](auto* kind) {
        using Window = std::remove_pointer_t<decltype(kind)>;
        QList<Window*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (auto* self = qobject_cast<Window*>(top))
                found << self;
            found += top->findChildren<Window*>();
        }
        return found;
    };
    MChatItemData* own = Chat(QStringLiteral("v8"), QStringLiteral("c8"));
    Wnd();
    Select(own);
    // First without the right, then with it, on the same window and chat, so the right is all that
    // differs.
    for (const bool granted : {false, true}) {
        SCOPED_TRACE(granted);
        PermissionsSetting rights;
        if (granted)
            rights.AddPermission(QStringLiteral("TransChat"));
        DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(rights);
        Wnd().R_OnTransferBtnClick();
        EXPECT_EQ(shown(static_cast<UITransitDialogueWnd*>(nullptr)).size(), granted ? 1 : 0);
        QStringList tips;
        for (UIMessageTip* tip : shown(static_cast<UIMessageTip*>(nullptr)))
            tips << tip->Content();
        EXPECT_EQ(tips, granted ? QStringList() : QStringList{QStringLiteral("您没有该操作的权限！")});
        // The refusal is a UIMessageTip of its own and does not pass through the recorded tip
        // function.
        EXPECT_TRUE(m_tips.isEmpty());
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Clears away what this round opened, or the next would count it too. The main window
            // is not shown in this test and so is passed over; it must stay that way, because
            // m_wnd owns it and it may not be deleted here.
            if (top->isVisible() && (!top->findChildren<UITransitDialogueWnd*>().isEmpty()
                                     || !top->findChildren<UIMessageTip*>().isEmpty() || qobject_cast<UIMessageTip*>(top))) {
                top->close();
                top->deleteLater();
            }
        }
        // deleteLater only marks a window for deletion; this carries it out before the next round
        // looks at the top-level windows.
        TestSupport::RunDeferredDeletes();
    }
}

// Three separate checks on one window: refusing a transfer by the chat's record, filling the owner
// combo, and switching the capture option.
TEST_F(StandardWnd, MendedFaults)
{
    // The transfer check finds the chat record by its chat id.
    ChatModels::ChatSeed seed;
    seed.chatId = QStringLiteral("c7");
    seed.vid = QStringLiteral("v7");
    // The stored chat belongs to another customer id than the logged-in agent. The transfer must
    // be refused on that ground, for which the record has to be found.
    seed.customerId = QStringLiteral("other-agent");
    ChatModels::StoreChat(seed);
    MChatItemData* foreign = Chat(QStringLiteral("v7"), QStringLiteral("c7"));
    Wnd();
    Select(foreign);
    Wnd().R_OnTransferBtnClick();
    ASSERT_EQ(m_tips.size(), 1);
    EXPECT_EQ(m_tips[0].text, QStringLiteral("对话已经结束或者尚未开始, 不能转移!"));
    // The chat store outlives the test, so the seeded record is removed again.
    ChatModels::ForgetChats({QStringLiteral("c7")});

    // The phrase-owner combo is filled once.
    Wnd().ShowColleagueList();
    const int entries = W<QComboBox>("m_customCBox")->count();
    EXPECT_GE(entries, 1);
    Wnd().ShowColleagueList();
    EXPECT_EQ(W<QComboBox>("m_customCBox")->count(), entries);

    // Hiding the window during captures can be switched on and off again.
    QAction* hide = W<UIMenuButton>("m_screenShotBtn")->Menu()->actions().first();
    hide->trigger();
    EXPECT_EQ(IUIController::GetInstance()->GetConfigValue(QStringLiteral("screentype"), QString()),
              QStringLiteral("hide"));
    EXPECT_FALSE(hide->icon().isNull());
    hide->trigger();
    EXPECT_TRUE(IUIController::GetInstance()->GetConfigValue(QStringLiteral("screentype"), QString()).isEmpty());
    EXPECT_TRUE(hide->icon().isNull());
}

// Filling the phrase owners is one of the window's slow steps: with the log
// on, its time is written there.
TEST_F(StandardWnd, FillingThePhraseOwnersLeavesATimingLine)
{
    // Logging is turned on for this one call only, since the log helper is shared by the whole
    // process.
    LogHelper::GetInstance()->SetIsLog(true);
    Wnd().ShowColleagueList();
    LogHelper::GetInstance()->SetIsLog(false);
    const QString log = m_home.Path() + QStringLiteral("/appdata/TOVIRAIM/Log/Log_.log");
    // Polls because the line may reach the file after the call has returned. On failure the last
    // 600 bytes of the log are printed.
    EXPECT_TRUE(TvTestTime::WaitFor(
        [&] { return TestSupport::ReadAll(log).contains("MedicalMainWnd::InitCustomComBoBox time: "); }, 5000))
        << TestSupport::ReadAll(log).right(600).constData();
}

// The counts of new cards, forms and messages switch their navigation
// buttons to the "more" picture; a count of 0, none or no number, back.
TEST_F(StandardWnd, NavigationIconsFollowTheMoreCounts)
{
    // Two icons cannot be compared directly, so both are rendered at 36 by 36 and compared as
    // images.
    const auto image = [](const QIcon& icon) { return icon.pixmap(36, 36).toImage(); };
    const auto picture = [&image](const char* name) {
        return image(QIcon(QStringLiteral(":/Resources/Image/%1.png").arg(QLatin1String(name))));
    };
    const struct
    {
        const char* button;
        const char* key;
        const char* more;
        const char* normal;
    } buttons[] = {
        {"m_btn_view_card", "visitorCard", "aa_viewcard_more", "nav_view_card"},
        {"m_btn_view_register", "form", "aa_viewregist_more", "nav_view_register"},
        {"m_btn_view_message", "leaveMessage", "aa_viewmessage_more", "nav_view_message"},
    };
    for (const auto& b : buttons) {
        // Guards the test itself: missing or identical pictures would make the comparisons below
        // succeed whatever the window does.
        ASSERT_FALSE(picture(b.more).isNull()) << b.more;
        ASSERT_NE(picture(b.more), picture(b.normal)) << b.more;
    }
    // A key absent from the map reads as false, so an empty map means that every button has its
    // normal picture.
    const auto check = [&](const QMap<QString, bool>& more) {
        for (const auto& b : buttons) {
            EXPECT_EQ(image(W<QToolButton>(b.button)->icon()), picture(more.value(b.key) ? b.more : b.normal))
                << b.button;
        }
    };
    check({});
    // The expected results alternate row by row on the same window, so each record must really
    // change the pictures. "-1" counts as more because it is a number other than 0, while "many"
    // is treated like 0.
    const struct
    {
        const char* value; // nullptr: the key is missing
        bool more;
    } values[] = {{"3", true}, {"0", false}, {"-1", true}, {"", false}, {"12", true}, {"many", false},
                  {"1", true}, {nullptr, false}};
    for (const auto& v : values) {
        SCOPED_TRACE(v.value ? v.value : "<missing>");
        CommInfo counts;
        if (v.value) {
            for (const auto& b : buttons)
                counts.SetValueByKey(QLatin1String(b.key), QLatin1String(v.value));
        }
        Wnd().GetMoreCountEnd(&counts);
        check({{"visitorCard", v.more}, {"form", v.more}, {"leaveMessage", v.more}});
    }
    // Each count has its own button; no record changes nothing.
    CommInfo messagesOnly;
    // After the last row all pictures are normal, so a change to the card or form button by this
    // record would show.
    messagesOnly.SetValueByKey(QStringLiteral("leaveMessage"), QStringLiteral("2"));
    Wnd().GetMoreCountEnd(&messagesOnly);
    check({{"leaveMessage", true}});
    Wnd().GetMoreCountEnd(nullptr);
    check({{"leaveMessage", true}});
}

// The request goes out at once but the tip waits for the answer, which is matched by its first
// argument: "other" is ignored though it reports "200".
TEST_F(StandardWnd, BlockTipsWaitForTheServicesAnswer)
{
    QSignalSpy blocks(Bus(), &CommonSignalController::S_DoShieldVisitor);
    Wnd().R_ShieldVisitorFinished(QStringLiteral("st1"), QStringLiteral("10.0.0.1"), QStringLiteral("1"), QString(),
                                  QString(), QStringLiteral("c1"), 0);
    EXPECT_EQ(blocks.count(), 1);
    EXPECT_TRUE(m_tips.isEmpty());
    emit IProtocolAgent::GetInstance()->S_DoShieldVisitorFinished(QStringLiteral("other"), QStringLiteral("200"),
                                                                  QString(), QString());
    EXPECT_TRUE(m_tips.isEmpty());
    // A code other than "200" gives the failure tip, with the service's own text "busy" at its
    // end.
    emit IProtocolAgent::GetInstance()->S_DoShieldVisitorFinished(QStringLiteral("st1"), QStringLiteral("500"),
                                                                  QStringLiteral("busy"), QString());
    ASSERT_EQ(m_tips.size(), 1);
    EXPECT_EQ(m_tips[0].text, QStringLiteral("屏蔽访客失败：busy"));
    Wnd().R_ShieldVisitorFinished(QStringLiteral("st2"), QString(), QString(), QString(), QString(), QString(), 1);
    emit IProtocolAgent::GetInstance()->S_DoShieldVisitorFinished(QStringLiteral("st2"), QStringLiteral("200"),
                                                                  QString(), QString());
    ASSERT_EQ(m_tips.size(), 2);
    EXPECT_EQ(m_tips[1].text, QStringLiteral("屏蔽访客成功！"));
}

} // namespace

// Each entry carries its page key as data, and that key must arrive unchanged in the signal.
// Triggering the entries in the order they are found lets the two lists be compared by index.
TEST_F(StandardWnd, PersonalSettingsMenuOpensTheSettingWindowsThroughTheBus)
{
    QSignalSpy settings(Bus(), &CommonSignalController::S_OpenSettingWindow);
    QStringList triggered;
    for (QAction* action : Wnd().findChildren<QAction*>()) {
        const QString key = action->data().toString();
        if (key == QLatin1String("tipsetting") || key == QLatin1String("localsetting")
            || key == QLatin1String("otherSetting")) {
            triggered << key;
            action->trigger();
        }
    }
    // Exactly three: a missing entry or a second one with the same key would fail here, before the
    // lists are read by index.
    ASSERT_EQ(triggered.size(), 3);
    ASSERT_EQ(settings.count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(settings.at(i).at(0).toString(), triggered.at(i));
}

// The edition-4 window notifies as the others do.
TEST_F(StandardWnd, EditionFourWindowGivesTheSameNotifications)
{
    // This window type has two separate tip setters and is owned by the test, not by m_wnd, so W()
    // and Box() do not reach it.
    auto make = [this] {
        auto wnd = std::make_unique<MerchantsEditionMainWnd>(nullptr);
        wnd->SetTipFunction([this](const QString& t, const QString& x) { m_tips.append({t, x}); });
        wnd->SetCornerTipFunction([this](const QString& t, const QString& x) { m_cornerTips.append({t, x}); });
        return wnd;
    };
    for (const TipCase& c : kTipCases) {
        SCOPED_TRACE(testing::Message() << c.enable << c.bubble << c.mainWnd << c.voice);
        m_sounds.clear();
        // A new window does not reset the shared controller. It is told that the last sound has
        // ended, so that a row's sound is not held back by the row before.
        ASSERT_TRUE(QMetaObject::invokeMethod(IUIController::GetInstance(), "R_OnPlayFinished"));
        SetTip(QStringLiteral("visitOnline"), c.enable, c.bubble, c.mainWnd, QString::fromUtf8(c.voice));
        // Declared before the spies so that it outlives them at the end of each round.
        auto wnd = make();
        QSignalSpy balloons(wnd.get(), &MerchantsEditionMainWnd::S_BubbleTipShowMessage);
        QSignalSpy fronts(wnd.get(), &MerchantsEditionMainWnd::S_OpenMainwnd);
        // The arrival is announced even without a visitor record, and null is enough to trigger
        // it.
        wnd->AddVisitor(nullptr);
        EXPECT_EQ(balloons.count(), c.balloons);
        if (c.balloons) {
            EXPECT_EQ(balloons.first().at(1).toString(), QStringLiteral("新到一个访客！"));
        }
        EXPECT_EQ(fronts.count(), c.fronts);
        EXPECT_EQ(wnd->Notifier()->IsFlashing(), c.flashes);
        EXPECT_EQ(m_sounds.size(), c.sounds);
    }
    // A colleague's message raises its own balloon.
    SetTip(QStringLiteral("innerContact"), true, true, false, QStringLiteral("0"));
    auto wnd = make();
    QSignalSpy balloons(wnd.get(), &MerchantsEditionMainWnd::S_BubbleTipShowMessage);
    CommInfo colleague;
    // This key marks the message as a colleague's and so picks another balloon text than a
    // visitor's message has.
    colleague.SetValueByKey(QStringLiteral("colleagueMessage"), QStringLiteral("1"));
    wnd->ReceiveMessage(&colleague);
    ASSERT_EQ(balloons.count(), 1);
    EXPECT_EQ(balloons.first().at(1).toString(), QStringLiteral("收到一个同事好友的会话！"));
    // The tip setting is withdrawn before the checks on leave, voices and queue begin.
    DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList({});
    ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));

    // The same idle table as for the standard window, run against this window's own slot.
    ExpectLeaveOnlyWhenIdle([&wnd] { wnd->R_AutoLeaveTimeOut(); });

    ChatModels::SetOtherSettings({{QStringLiteral("offlinevoiceFileName"), QStringLiteral("%1/off.wav")},
                                  {QStringLiteral("onlinevoiceFileName"), QStringLiteral("%1/on.wav")},
                                  {QStringLiteral("queuetimetip"), QStringLiteral("0")}});
    ASSERT_TRUE(QMetaObject::invokeMethod(IUIController::GetInstance(), "R_OnPlayFinished"));
    m_sounds.clear();
    // Only the step from false to true makes a sound: the first call changes nothing and the third
    // repeats the second.
    wnd->SetDisconnectState(false);
    wnd->SetDisconnectState(true);
    wnd->SetDisconnectState(true);
    ASSERT_EQ(m_sounds.size(), 1);
    EXPECT_TRUE(m_sounds[0].endsWith(QStringLiteral("/off.wav")));

    UIWaitVisitorInfo first;
    first.ViewVid(QStringLiteral("q1"));
    UIWaitVisitorInfo second;
    second.ViewVid(QStringLiteral("q2"));
    // The same steps as for the standard window: the duplicate and the departed visitor leave one
    // timer, which "0" makes due at once.
    wnd->AddWaitQueueInfo(&first);
    wnd->AddWaitQueueInfo(&first);
    wnd->AddWaitQueueInfo(&second);
    wnd->RemoveWaitQueueInfoByVid(QStringLiteral("q2"));
    EXPECT_EQ(wnd->Notifier()->QueueTimerCount(), 1);
    TV_TRY_ASSERT_EQ(m_cornerTips.size(), 1, TvTestTime::Scaled(5000));
    EXPECT_EQ(m_cornerTips[0].text, QStringLiteral("有排队访客, 排队等待时间过长, 请及时关注。"));

    // The reference follows m_prompts, so the prompt raised by the check below shows up in it.
    const QStringList& prompts = AnswerPromptsWithOk();
    QSignalSpy settings(Bus(), &CommonSignalController::S_OpenSettingWindow);
    SetLoginPassword(QStringLiteral("470391"));
    wnd->CheckWeakPassword();
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_EQ(prompts[0], QStringLiteral("提示|您的密码太简单，为了您的数据安全请立即重置密码。"));
    ASSERT_EQ(settings.count(), 1);
    // Edition 4 changes the password on the personal settings window's page.
    EXPECT_EQ(settings.at(0).at(0).toString(), QStringLiteral("personalsetting/modifypassword"));
}
