// The chat tool bar: what each button does for each kind of current item,
// screenshots, the screenshot menu, transfer and block.

#include "ClientSingletons.h"
#include "PagesTestSupport.h"

#include "CommonSignalController.h"
#include "DbUiConversationService.h"
#include "MChatItemData.h"
#include "UIChatSummaryWnd.h"
#include "UIChatToolBarPanel.h"
#include "UIShieldVisitorWnd.h"
#include "UIMenuButton.h"
#include "FileAnswers.h"
#include "UITransitDialogueWnd.h"
#include "ViewModelsTestSupport.h"
#include "FakeWindowControl.h"
#include "IWindowControl.h"
#include "UIMessageBox.h"
#include "fullScreenWidget.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

namespace {

// Counts a visible top-level window that is itself a Window, plus those nested inside one, because
// a dialog may stand alone or sit in a frame. Visibility is asked of the top-level window, not of
// the nested widget.
template <class Window>
int ShownWindows()
{
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        shown += qobject_cast<Window*>(top) ? 1 : 0;
        shown += top->findChildren<Window*>().size();
    }
    return shown;
}

// Clears away the dialogs a test opened, which ShownWindows would otherwise count again later.
void CloseWindows()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && (qobject_cast<UIChatSummaryWnd*>(top) || !top->findChildren<UIChatSummaryWnd*>().isEmpty()
                                 || !top->findChildren<UITransitDialogueWnd*>().isEmpty()
                                 || !top->findChildren<UIShieldVisitorWnd*>().isEmpty())) {
            // close() hides the window at once, so it drops out of the counts; the object itself
            // goes when the event loop handles the deferred delete.
            top->close();
            top->deleteLater();
        }
    }
}

// One row of the button table: the current item to set up, then what each button is expected to do
// with it.
struct ItemKind
{
    const char* name;
    // When false no item is set at all, and state, itemType and chatId go unused.
    bool present;
    int state;
    int itemType;
    const char* chatId;
    // What the buttons do for it.
    bool sends;
    bool summary;
    bool rating;
    bool transfer;
    // Checked through the refusal tip alone: true means that no such tip appears.
    bool block;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ItemKind's namespace;
// without it a failure would print the struct as raw bytes.
void PrintTo(const ItemKind& kind, std::ostream* os)
{
    *os << kind.name;
}

// Holds the tool bar under test and what it asked to have sent. Tests set the current chat with
// MakeCurrent, press buttons with Click or Shoot, and read the outcome from m_sent, the tips and
// the bus signals.
class PagesToolBar : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // The chat-action controller may be listening on the bus: it must not refuse.
        Grant({"AcceptChat", "TransChat", "InviteChat", "SendFile", "ShieldVisitor", "KillChat", "MonitorVisitorChat"});
        bar = std::make_unique<UIChatToolBarPanel>();
        bar->SetTabType(1);
        // Takes the place of the file dialog: each opening returns this path at once. Tests that
        // need something to happen while the dialog is open install their own answer.
        FileAnswers::Open([](QWidget*, const QString&, const QString&, const QString&) {
            return QStringLiteral("/tmp/picked.png");
        });
    }

    void TearDown() override
    {
        // A test's own answer may refer to its local variables, which are gone by now, so it is
        // removed before anything else.
        FileAnswers::Open(nullptr);
        // The overlay is reached through the bar, so it has to be hidden before the bar is reset.
        // The bar in turn goes before the base teardown releases the data service.
        if (bar->ScreenWidget())
            bar->ScreenWidget()->hide();
        bar.reset();
        CloseWindows();
        PagesFixture::TearDown();
    }

    void Click(const char* button)
    {
        // The lookup goes by object name and by type, so a button that is no QToolButton is not
        // found. click() runs the connected slots before it returns, which lets a test check the
        // result on the next line.
        auto* found = bar->findChild<QToolButton*>(QString::fromLatin1(button));
        ASSERT_NE(found, nullptr) << button;
        found->click();
    }

    // The defaults, state 2 and type 2, are those of the table's "own" row, a chat for which each
    // button works. Giving the same vid and chatId again stands for a refresh of the same chat.
    void MakeCurrent(const QString& vid, const QString& chatId, int state = 2, int itemType = 2)
    {
        // The item lives only until this call returns, so the bar must take what it needs from it
        // during UpdateObject.
        MChatItemData item;
        item.SetBaseInfo(vid, QStringLiteral("s-") + vid, chatId, vid, itemType, ECHATITEMSTATE(state));
        item.SetValueByKey(QStringLiteral("ip"), QStringLiteral("9.9.9.9"));
        bar->UpdateObject(QStringLiteral("CURRENTCHATITEM"), &item);
    }

    // Logs each send as "chat id:type number", for example "chat-a:10", with "null" in place of a
    // missing item. Call it once per test, since a second connection would log each send twice.
    // The bar is the connection's context, so the connection ends with it.
    void RecordSends()
    {
        QObject::connect(Bus(), &CommonSignalController::S_OnSendFile, bar.get(),
                         [this](MChatItemData* item, QString file, EMESSAGETYPE type) {
                             m_sent << QStringLiteral("%1:%2").arg(item ? item->GetChatId() : QString("null")).arg(type);
                             m_files << file;
                         });
    }

    // The main part of the screenshot button.
    void Shoot()
    {
        // Emits the button's own signal, so the menu part of the button stays out of it.
        emit bar->findChild<UIMenuButton*>(QStringLiteral("m_screenShotBtn"))->S_MainBtnClicked();
    }

    std::unique_ptr<UIChatToolBarPanel> bar;
    // Filled in step by RecordSends: m_files holds the path for the entry at the same index in
    // m_sent.
    QStringList m_sent;
    QStringList m_files;
};

// Adds the parameter to the fixture in a class of its own, so that the plain tests on PagesToolBar
// still run once each.
class PagesToolBarStates : public PagesToolBar, public ::testing::WithParamInterface<ItemKind>
{
};

} // namespace

TEST_P(PagesToolBarStates, EachButtonActsOrRefusesByTheCurrentItem)
{
    const ItemKind kind = GetParam();
    const QString vid = QStringLiteral("tb-%1").arg(QString::fromLatin1(kind.name));
    if (kind.present)
        MakeCurrent(vid, QString::fromLatin1(kind.chatId), kind.state, kind.itemType);
    RecordSends();
    QSignalSpy ratings(Bus(), &CommonSignalController::S_OnInviteEvaluationBtnClick);
    QSignalSpy copies(Bus(), &CommonSignalController::S_OnCopyAllByVid);
    QSignalSpy histories(Bus(), &CommonSignalController::S_OnHistoryBtnClicked);
    // Must be in place before the clicks: the refusal to copy comes as a question box, and its
    // text is compared with m_questions further down.
    AnswerQuestions(true);

    Click("m_fileBtn");
    Click("m_pictureBtn");
    EXPECT_EQ(m_sent.size(), kind.sends ? 2 : 0);
    if (kind.sends) {
        const QString chat = QString::fromLatin1(kind.chatId);
        // The file button is clicked first and sends type 6, the picture button second and sends
        // type 10.
        EXPECT_EQ(m_sent, QStringList({chat + ":6", chat + ":10"}));
    }

    // Collects the refusals expected from the six clicks up to the block button. The row "none" is
    // refused by each and gives six tips, "colleague" only by transfer and block and gives two,
    // "own" gives none.
    QStringList tips;
    // A file or picture the chat cannot take is not lost without a word.
    if (!kind.sends)
        tips << QStringLiteral("当前对话不能发送消息") << QStringLiteral("当前对话不能发送消息");
    Click("m_btn_aa_summary");
    EXPECT_EQ(ShownWindows<UIChatSummaryWnd>(), kind.summary ? 1 : 0);
    if (!kind.summary)
        tips << QStringLiteral("该对话不能进行总结!");
    Click("m_btn_aa_invite");
    // Not simply the opposite of kind.rating: "ownWithoutChatId" has state 2 but no chat id, and
    // there neither the invitation nor a tip is expected.
    const bool ratingRefused = !kind.present || kind.state != 2;
    EXPECT_EQ(ratings.count(), kind.rating ? 1 : 0);
    if (ratingRefused)
        tips << QStringLiteral("该对话不能邀请对方评价!");
    Click("m_btn_aa_transfer");
    EXPECT_EQ(ShownWindows<UITransitDialogueWnd>(), kind.transfer ? 1 : 0);
    if (!kind.transfer)
        tips << QStringLiteral("对话已经结束或者尚未开始, 不能进行该对话的转移!");
    Click("m_btn_aa_shield");
    if (!kind.block)
        tips << QStringLiteral("请先选择相应的访客!");
    QStringList shown = Tips();
    // The tips come in window order and the expected ones in click order, so both are sorted
    // before they are compared.
    shown.sort();
    tips.sort();
    EXPECT_EQ(shown, tips);

    // Copying comes after the tips are read because its refusal is a question box, not a tip.
    Click("m_btn_aa_copy");
    EXPECT_EQ(copies.count(), kind.present ? 1 : 0);
    EXPECT_EQ(m_questions, kind.present ? QStringList() : QStringList({QStringLiteral("复制对话消息失败，请稍后重试！")}));
    Click("m_btn_aa_history");
    // An ASSERT, since the lines below read entry 0. The signal is expected even without a current
    // item and then carries a null pointer, which is why the pointer is only compared and not
    // followed.
    ASSERT_EQ(histories.count(), 1);
    EXPECT_EQ(histories.at(0).at(0).value<MChatItemData*>() != nullptr, kind.present);
    EXPECT_TRUE(histories.at(0).at(1).toBool());
}

// The last two rows differ only in the chat id: without it sending and rating fall away, while
// summary, transfer and block still work. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    PagesToolBar, PagesToolBarStates,
    ::testing::Values(
        //       name          item  state type chat    sends  summary rating transfer block
        ItemKind{"none", false, 0, 0, "", false, false, false, false, false},
        ItemKind{"colleague", true, 2, 1, "c-col", true, true, true, false, false},
        ItemKind{"monitored", true, 6, 4, "c-mon", true, false, false, false, false},
        ItemKind{"closed", true, 5, 2, "c-closed", false, true, false, false, true},
        ItemKind{"own", true, 2, 2, "c-own", true, true, true, true, true},
        ItemKind{"ownWithoutChatId", true, 2, 2, "", false, true, false, true, true}),
    [](const ::testing::TestParamInfo<ItemKind>& info) { return std::string(info.param.name); });

TEST_F(PagesToolBar, TransferLooksTheChatUpByItsChatId)
{
    // The visitor's chat is a colleague's: no transfer, though nothing is filed under the visitor's id.
    Data()->ConversationService()->AddChat(ViewModelsTest::MakeChat(QStringLiteral("tr-chat-1"),
                                                                    QStringLiteral("someone-else"),
                                                                    QStringLiteral("tr-vid-1")));
    // State and type are the defaults, which allow a transfer, so the refusal can only come from
    // the agent stored with the chat.
    MakeCurrent(QStringLiteral("tr-vid-1"), QStringLiteral("tr-chat-1"));
    Click("m_btn_aa_transfer");
    EXPECT_EQ(ShownWindows<UITransitDialogueWnd>(), 0);
    EXPECT_EQ(Tips(), QStringList({QStringLiteral("对话已经结束或者尚未开始, 不能进行该对话的转移!")}));

    // The counterpart: the same steps with a chat stored under the logged-in agent open the
    // dialog.
    Data()->ConversationService()->AddChat(ViewModelsTest::MakeChat(QStringLiteral("tr-chat-2"),
                                                                    QString::fromLatin1(PagesTest::kAgent),
                                                                    QStringLiteral("tr-vid-2")));
    MakeCurrent(QStringLiteral("tr-vid-2"), QStringLiteral("tr-chat-2"));
    Click("m_btn_aa_transfer");
    EXPECT_EQ(ShownWindows<UITransitDialogueWnd>(), 1);
}

TEST_F(PagesToolBar, BlockIsReportedOnlyOnceTheServiceHasAnswered)
{
    // Stands in for the chat-action controller, which sends the block to the service.
    QObject::connect(Bus(), &CommonSignalController::S_DoShieldVisitor, bar.get(),
                     [](QString id, QString ip, QString type, QString expires, QString note, QString, int) {
                         IProtocolAgent::GetInstance()->DoShieldVisitor(id, ip, type, expires, note);
                     });
    // Created before the request so that the answer cannot slip past it; its wait() also runs the
    // event loop through which the answer arrives.
    QSignalSpy answers(IProtocolAgent::GetInstance(), &IProtocolAgent::S_DoShieldVisitorFinished);
    // Calls the bar's slot directly, with the values the block dialog would hand over. The first
    // one, "s-1", is the id the answer is matched by.
    bar->R_ShieldVisitorFinished("s-1", "9.9.9.9", "0", "2027-01-01", "spam", "c-1", 0);
    EXPECT_TRUE(Tips().isEmpty());
    ASSERT_TRUE(answers.wait(TvTestTime::Scaled(10000)));
    EXPECT_EQ(Tips(), QStringList({QStringLiteral("您已屏蔽该访客。")}));
    CloseTips();

    // Another visitor's answer, or one nobody here asked for, says nothing.
    emit IProtocolAgent::GetInstance()->S_DoShieldVisitorFinished("s-2", "200", "ok", "");
    EXPECT_TRUE(Tips().isEmpty());

    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answerDelayMs": 1, "accounts": [],
        "answers": {"DoShieldVisitor": {"code": "500", "reason": "denied", "body": ""}}})", &error))
        << error.toStdString();
    bar->R_ShieldVisitorFinished("s-3", "", "0", "", "", "c-3", 0);
    ASSERT_TRUE(answers.wait(TvTestTime::Scaled(10000)));
    const QStringList tips = Tips();
    // first() needs a non-empty list, so the size is asserted before it. The rest of the wording
    // is left open; only the reason must be in it.
    ASSERT_EQ(tips.size(), 1);
    EXPECT_FALSE(tips.contains(QStringLiteral("您已屏蔽该访客。")));
    EXPECT_TRUE(tips.first().contains(QStringLiteral("denied")));
}

// Without the right, the block and transfer dialogs are not offered: the
// refusal comes at once, not after the agent has filled them in.
TEST_F(PagesToolBar, ADialogWithoutItsRightIsRefusedBeforeItOpens)
{
    const QStringList all = {"AcceptChat", "TransChat", "InviteChat", "SendFile", "ShieldVisitor", "KillChat",
                             "MonitorVisitorChat"};
    const struct
    {
        const char* button;
        const char* right;
        // Counts the dialogs of this row's type; ShownWindows is a template, so each row brings
        // its own call.
        std::function<int()> dialogs;
    } cases[] = {
        {"m_btn_aa_shield", "ShieldVisitor", [] { return ShownWindows<UIShieldVisitorWnd>(); }},
        {"m_btn_aa_transfer", "TransChat", [] { return ShownWindows<UITransitDialogueWnd>(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Takes one right out of the seven and leaves six, so a refusal points to that right
        // alone. This relies on Grant replacing the earlier set, not adding to it.
        QStringList rights = all;
        rights.removeAll(QString::fromLatin1(c.right));
        Grant(rights);
        // Stored under the agent's own id, as a transfer would otherwise be refused for the chat's
        // owner, with another tip.
        Data()->ConversationService()->AddChat(ViewModelsTest::MakeChat(
            QStringLiteral("c-right"), QString::fromLatin1(PagesTest::kAgent), QStringLiteral("v-right")));
        MakeCurrent(QStringLiteral("v-right"), QStringLiteral("c-right"));
        Click(c.button);
        EXPECT_EQ(c.dialogs(), 0);
        EXPECT_EQ(Tips(), QStringList({QStringLiteral("您没有该操作的权限！")}));
        // Needed for the second half: the check for no tips must speak of the second click only.
        CloseTips();
        // With it, the dialog opens.
        Grant(all);
        Click(c.button);
        EXPECT_EQ(c.dialogs(), 1);
        EXPECT_TRUE(Tips().isEmpty());
        CloseWindows();
    }
}

// While the file dialog is open the chat on show may change under it (the
// chosen chat ended and the list cleared it away, selecting the first): the
// picked file goes to the chat the agent chose, or nowhere with the tip.
TEST_F(PagesToolBar, APickedFileGoesOnlyToTheChatThatWasOnShowWhenTheDialogOpened)
{
    // Each row changes the current chat from inside the file dialog's answer. sent is the chat id
    // expected to receive the file, or empty when the tip is expected instead. The row "chosen
    // chat ended" keeps both ids and changes only the state to 3, so comparing ids alone would not
    // pass it.
    const struct
    {
        const char* name;
        std::function<void()> whileOpen;
        const char* sent;
        bool tip;
    } cases[] = {
        {"unchanged", [] {}, "chat-a", false},
        {"same chat refreshed", [this] { MakeCurrent(QStringLiteral("file-a"), QStringLiteral("chat-a")); }, "chat-a",
         false},
        {"another chat on show", [this] { MakeCurrent(QStringLiteral("file-b"), QStringLiteral("chat-b")); }, "", true},
        {"chosen chat ended", [this] { MakeCurrent(QStringLiteral("file-a"), QStringLiteral("chat-a"), 3); }, "", true},
        {"no chat on show", [this] { bar->UpdateObject(QStringLiteral("CURRENTCHATITEM"), nullptr); }, "", true},
    };
    RecordSends();
    for (const char* button : {"m_fileBtn", "m_pictureBtn"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(button) + " " + c.name);
            MakeCurrent(QStringLiteral("file-a"), QStringLiteral("chat-a"));
            // Runs the change before it returns the path, so the bar gets the file when the other
            // chat is already on show. The reference to c stays valid because the answer is
            // replaced in each round.
            FileAnswers::Open([&c](QWidget*, const QString&, const QString&, const QString&) {
                c.whileOpen();
                return QStringLiteral("/tmp/picked.png");
            });
            m_sent.clear();
            Click(button);
            QStringList chats;
            // Cuts the type off, as it differs between the two buttons: "chat-a:6" becomes
            // "chat-a". A file sent twice would read "chat-a,chat-a" and fail.
            for (const QString& sent : m_sent)
                chats << sent.section(QLatin1Char(':'), 0, 0);
            EXPECT_EQ(chats.join(QLatin1Char(',')).toStdString(), std::string(c.sent));
            EXPECT_EQ(Tips().size(), c.tip ? 1 : 0);
            CloseTips();
        }
    }
}

TEST_F(PagesToolBar, AScreenshotGoesOnlyToTheChatOnShowWhenTheCaptureBegan)
{
    RecordSends();
    // Counts the captures, as the bar emits this once for each one that really starts.
    QSignalSpy pictures(bar.get(), &UIChatToolBarPanel::setPixmap);
    MakeCurrent(QStringLiteral("shot-a"), QStringLiteral("chat-a"));
    Shoot();
    ASSERT_NE(bar->ScreenWidget(), nullptr);
    EXPECT_TRUE(bar->ScreenWidget()->isVisible());
    EXPECT_EQ(pictures.count(), 1);
    // A second click while the overlay is up does nothing.
    Shoot();
    EXPECT_EQ(pictures.count(), 1);

    // The chat is still on show (its record sent again): the picture goes there.
    MakeCurrent(QStringLiteral("shot-a"), QStringLiteral("chat-a"));
    QPixmap picture(40, 30);
    picture.fill(Qt::red);
    AnswerQuestions(true);
    // Plays the agent finishing the selection on the overlay.
    emit bar->ScreenWidget()->finishPixmap(picture);
    EXPECT_EQ(m_questions, QStringList({QStringLiteral("确认要发送截图吗？")}));
    EXPECT_EQ(m_sent, QStringList({"chat-a:10"}));
    ASSERT_EQ(m_files.size(), 1);
    const QFileInfo saved(m_files.first());
    EXPECT_TRUE(saved.fileName().startsWith(QStringLiteral("screen_")));
    EXPECT_EQ(saved.dir().dirName(), QStringLiteral("screen"));
    // A file that is missing or unreadable loads as a null image of size 0 by 0, so this also
    // proves that the picture was written.
    EXPECT_EQ(QImage(saved.filePath()).size(), QSize(40, 30));

    // Declined: the file stays, nothing is sent.
    AnswerQuestions(false);
    emit bar->ScreenWidget()->finishPixmap(picture);
    EXPECT_EQ(m_sent.size(), 1);

    // Another chat took its place meanwhile, or the chat ended: refused with
    // the tip, sent to neither, not even asked.
    const struct
    {
        const char* vid;
        const char* chatId;
        int state;
    } later[] = {{"shot-b", "chat-b", 2}, {"shot-a", "chat-a", 5}};
    for (const auto& chat : later) {
        // A click while the overlay is up does nothing, so it has to be hidden before the next
        // capture can begin.
        bar->ScreenWidget()->hide();
        MakeCurrent(QStringLiteral("shot-a"), QStringLiteral("chat-a"));
        Shoot();
        ASSERT_TRUE(bar->ScreenWidget()->isVisible());
        MakeCurrent(QLatin1String(chat.vid), QLatin1String(chat.chatId), chat.state);
        m_questions.clear();
        AnswerQuestions(true);
        emit bar->ScreenWidget()->finishPixmap(picture);
        // The count is still 1 from the picture sent at the start of the test.
        EXPECT_EQ(m_sent.size(), 1) << chat.chatId;
        EXPECT_TRUE(m_questions.isEmpty()) << chat.chatId;
        EXPECT_EQ(Tips(), QStringList({QStringLiteral("当前对话不能发送消息")})) << chat.chatId;
        CloseTips();
    }
}

// Without a window manager the question before a screenshot goes out draws
// its own title bar; its close button leaves it and sends nothing.
TEST_F(PagesToolBar, TheScreenshotQuestionCanBeLeftByItsOwnCloseWithoutAWindowManager)
{
    FakeWindowControl windows;
    windows.SetHasWindowManager(false);
    // A scope guard: SetInstance returns the previous control, and the deleter puts it back on any
    // way out, a failed ASSERT included. A shared_ptr calls its deleter for a null pointer too.
    // Declared after the fake, it is destroyed first, so the fake is never left installed after
    // its end.
    const std::shared_ptr<IWindowControl> before(IWindowControl::SetInstance(&windows),
                                                 [](IWindowControl* was) { IWindowControl::SetInstance(was); });
    RecordSends();
    QString title;
    bool closed = false;
    AnswerWindows<UIMessageBox>([&](UIMessageBox* box) {
        m_questions << box->Content();
        // This bar is the question box's title bar and hides the fixture's tool bar inside the
        // handler.
        QWidget* bar = box->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
        if (!bar || !bar->isVisible())
            return;
        for (QLabel* label : bar->findChildren<QLabel*>())
            title += label->text();
        QTest::mouseClick(bar->findChild<QPushButton*>(), Qt::LeftButton);
        // Read straight after the click: the close button must have hidden the box by the time the
        // click returns.
        closed = !box->isVisible();
    });
    MakeCurrent(QStringLiteral("shot-a"), QStringLiteral("chat-a"));
    Shoot();
    ASSERT_NE(bar->ScreenWidget(), nullptr);
    QPixmap picture(20, 20);
    picture.fill(Qt::green);
    emit bar->ScreenWidget()->finishPixmap(picture);
    // The handler refers to local variables of this test, so it is taken away before they go.
    AnswerWindows<UIMessageBox>(nullptr);
    EXPECT_EQ(m_questions, QStringList({QStringLiteral("确认要发送截图吗？")}));
    EXPECT_EQ(title, QStringLiteral("提示"));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(m_sent.isEmpty());
}

TEST_F(PagesToolBar, ACaptureStartedWithoutAChatIsDropped)
{
    RecordSends();
    AnswerQuestions(true);
    // The capture starts even with no current chat. A chat that comes up afterwards must not
    // receive the picture, so the bar has to go by what was on show at the start.
    Shoot();
    MakeCurrent(QStringLiteral("late"), QStringLiteral("chat-late"));
    QPixmap picture(10, 10);
    picture.fill(Qt::blue);
    emit bar->ScreenWidget()->finishPixmap(picture);
    EXPECT_TRUE(m_sent.isEmpty());
    EXPECT_TRUE(m_questions.isEmpty());
}

TEST_F(PagesToolBar, ScreenshotMenuChoicesAreStoredAndFollowedByTheChecks)
{
    RecordSends();
    // Lists the words of the checked actions in menu order, so "hideWnd" comes before "issend"
    // when both are set.
    auto checked = [this] {
        QStringList words;
        for (QAction* action : bar->ScreenMenu()->actions()) {
            if (action->isChecked())
                words << action->data().toString();
        }
        return words;
    };
    // Triggers the action whose data is the given word, as a click in the menu would. FAIL()
    // returns without a value, which works here because the lambda returns void.
    auto choose = [this](const char* word) {
        for (QAction* action : bar->ScreenMenu()->actions()) {
            if (action->data().toString() == QLatin1String(word)) {
                action->trigger();
                return;
            }
        }
        FAIL() << word;
    };
    // With nothing chosen yet, asking before sending is the default.
    EXPECT_EQ(checked(), QStringList({"isask"}));
    choose("issend");
    EXPECT_EQ(Other(QStringLiteral("isasksend")), QStringLiteral("0"));
    EXPECT_EQ(checked(), QStringList({"issend"}));
    // Works apart from the pair "isask" and "issend", which exclude each other: choosing it leaves
    // "issend" checked.
    choose("hideWnd");
    EXPECT_EQ(Other(QStringLiteral("screentype")), QStringLiteral("hide"));
    EXPECT_EQ(checked(), QStringList({"hideWnd", "issend"}));

    // Hidden while capturing, shown again when the overlay goes, sent without asking.
    QSignalSpy visible(Bus(), &CommonSignalController::S_OnSetMainWndVisible);
    MakeCurrent(QStringLiteral("menu-v"), QStringLiteral("menu-chat"));
    Shoot();
    QPixmap picture(8, 8);
    picture.fill(Qt::green);
    emit bar->ScreenWidget()->finishPixmap(picture);
    emit bar->ScreenWidget()->HideScreenWnd();
    EXPECT_EQ(m_sent, QStringList({"menu-chat:10"}));
    EXPECT_TRUE(m_questions.isEmpty());
    // One signal with false as the capture starts and one with true when the overlay goes.
    ASSERT_EQ(visible.count(), 2);
    EXPECT_FALSE(visible.at(0).at(0).toBool());
    EXPECT_TRUE(visible.at(1).at(0).toBool());

    // Choosing it a second time switches it off again and leaves the stored value empty.
    choose("hideWnd");
    EXPECT_EQ(Other(QStringLiteral("screentype")), QString());
    choose("isask");
    EXPECT_EQ(checked(), QStringList({"isask"}));
}

TEST_F(PagesToolBar, FontSwitchAndTheMonitorPagesMissingHistoryButton)
{
    QSignalSpy fonts(Bus(), &CommonSignalController::S_OnFontBtnClicked);
    // The button toggles: the first click reports true, the second false.
    Click("m_fontBtn");
    Click("m_fontBtn");
    ASSERT_EQ(fonts.count(), 2);
    EXPECT_TRUE(fonts.at(0).at(0).toBool());
    EXPECT_FALSE(fonts.at(1).at(0).toBool());

    UIChatToolBarPanel monitorBar;
    monitorBar.SetTabType(3);
    monitorBar.SetHistoryBtnVisible(false);
    // isVisible() is true only when the parents are shown as well. Without show() the history
    // button would count as hidden for the wrong reason, and the check of the copy button would
    // fail.
    monitorBar.show();
    EXPECT_FALSE(monitorBar.findChild<QToolButton*>(QStringLiteral("m_btn_aa_history"))->isVisible());
    EXPECT_TRUE(monitorBar.findChild<QToolButton*>(QStringLiteral("m_btn_aa_copy"))->isVisible());
}
