// The service's events while the main window is being built after the login:
// they wait and reach the window's listeners once it is in, in the order they
// came, each once.
#include "LoginTestSupport.h"

#include "BaseWnd.h"
#include "CommonSignalController.h"
#include "HeldEvents.h"
#include "UILaterTurns.h"
#include "IProtocolAgent.h"
#include "InProcessWiring.h"
#include "ToviraMainWnd.h"
#include "MChatItemData.h"
#include "MedicalMainWnd.h"
#include "ObserverCommands.h"
#include "UIChatRecordModel.h"
#include "UIChatRecordWidgetPanel.h"
#include "UIMainController.h"

#include "DbUiChatService.h"
#include "DbUiChatSignal.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UICommonDataModel.h"
#include "UISystemTipData.h"
#include "Im_Message.h"
#include "TvTestTime.h"
#include "UIChatInfo.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>

namespace {

bool EditionPageBuilt()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame && frame->findChild<ToviraMainWnd*>() != nullptr;
}

// What the window's listeners heard on the bus, and whether the window's
// page was there to hear it.
class BusHearing : public QObject
{
public:
    BusHearing()
    {
        CommonSignalController* bus = CommonSignalController::GetInstance();
        connect(bus, &CommonSignalController::S_AddChat, this,
                [this](UIChatInfo info) { Heard(QStringLiteral("chat ") + info.ChatId()); });
        connect(bus, &CommonSignalController::S_ReceiveMessage, this, [this](Im_Message message) {
            Heard(QStringLiteral("line ") + message.GetValueByKey(QStringLiteral("msg")));
        });
    }
    QStringList heard;
    int heardBeforeThePage = 0;

private:
    void Heard(const QString& what)
    {
        heard << what;
        if (!EditionPageBuilt())
            ++heardBeforeThePage;
    }
};

// The window states the frame was shown in, and whether its page was in.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(QWidget* frame)
        : m_frame(frame)
    {
        frame->installEventFilter(this);
    }
    QList<Qt::WindowStates> shownAs;
    bool shownBeforeThePage = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_frame && event->type() == QEvent::Show) {
            shownAs << m_frame->windowState();
            shownBeforeThePage = shownBeforeThePage || !EditionPageBuilt();
        }
        return false;
    }

private:
    QWidget* m_frame;
};

class LoginHeldEvents : public LoginTest::LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        InProcessWiring::Framework();
        // The frame is built afresh, as at the first login.
        delete UIMainController::GetInstance()->GetMainFrame();
    }
    void TearDown() override
    {
        delete UIMainController::GetInstance()->GetMainFrame();
        QApplication::setQuitOnLastWindowClosed(true);
        LoginFixture::TearDown();
    }

    static void ChatOpens(const QString& chatId)
    {
        UIChatInfo chat;
        chat.ChatId(chatId);
        emit DbUiService::GetInstance()->ChatService()->Signal()->S_AddChat(chat);
    }
    static void OwnChatOpens(const QString& chatId)
    {
        UIChatInfo chat;
        chat.ChatId(chatId);
        emit IProtocolAgent::GetInstance()->S_CreateTempChat(chat);
    }
    // A new chat of the agent's own brings the main window to the front.
    static void NewChatBringsTheWindowForward()
    {
        auto* tip = new UISystemTipData;
        tip->SetType(QStringLiteral("creatchat"));
        tip->IsEnable(true);
        tip->IsBubbleTip(false);
        tip->IsShowMainWndTip(true);
        tip->SetVoiceType(QStringLiteral("0"));
        DbUiService::GetInstance()->PersonalConfigService()->CustomSystemTipList({tip});
        ASSERT_TRUE(QMetaObject::invokeMethod(UICommonDataModel::GetInstance(), "R_MessageTipSettingChanged"));
    }
    static void LineArrives(const QString& chatId, const QString& text)
    {
        Im_Message message;
        message.SetValueByKey(QStringLiteral("type"), QStringLiteral("message"));
        message.SetValueByKey(QStringLiteral("chatId"), chatId);
        message.SetValueByKey(QStringLiteral("msg"), text);
        emit IProtocolAgent::GetInstance()->S_ReceiveMessage(message);
    }
};

TEST_F(LoginHeldEvents, ChatsArrivingWhileTheWindowIsBuiltReachItInOrderOnce)
{
    BusHearing hearing;
    UIMainController::GetInstance()->ShowMainWnd();
    ASSERT_NE(UIMainController::GetInstance()->GetMainFrame(), nullptr);
    const QStringList sent = {QStringLiteral("chat c1"), QStringLiteral("line c1-a"), QStringLiteral("chat c2"),
                              QStringLiteral("line c2-a"), QStringLiteral("line c1-b"), QStringLiteral("chat c3"),
                              QStringLiteral("line c3-a")};
    // Right after the login's turn, before the window's page is made.
    for (const QString& event : sent) {
        const QString what = event.section(QLatin1Char(' '), 1);
        if (event.startsWith(QLatin1String("chat")))
            ChatOpens(what);
        else
            LineArrives(what.section(QLatin1Char('-'), 0, 0), what);
    }
    // And some more on the turns while it is made.
    QTimer::singleShot(0, [] { ChatOpens(QStringLiteral("c4")); });
    QTimer::singleShot(0, [] { LineArrives(QStringLiteral("c4"), QStringLiteral("c4-a")); });
    const QStringList all = sent + QStringList{QStringLiteral("chat c4"), QStringLiteral("line c4-a")};

    TV_TRY_ASSERT_EQ(hearing.heard.size(), all.size(), TvTestTime::Scaled(5000));
    TV_TRY_ASSERT_TRUE(UIMainController::GetInstance()->GetMainFrame()->isVisible(), TvTestTime::Scaled(5000));
    EXPECT_EQ(hearing.heard, all);
    EXPECT_EQ(hearing.heardBeforeThePage, 0);
    EXPECT_FALSE(UIMainController::GetInstance()->Held()->Holding());
}

// A chat that would bring the window forward while it is still being built
// leaves its first show to the build: the frame comes up once, maximised,
// and later chats bring it forward again.
TEST_F(LoginHeldEvents, ANewChatWhileTheWindowIsBuiltLeavesItsFirstShowMaximised)
{
    NewChatBringsTheWindowForward();
    UIMainController::GetInstance()->ShowMainWnd();
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    ShowWatch watch(frame);
    OwnChatOpens(QStringLiteral("t1"));
    QTimer::singleShot(0, [] { OwnChatOpens(QStringLiteral("t2")); });
    TV_TRY_ASSERT_TRUE(frame->isVisible() && !UIMainController::GetInstance()->Held()->Holding(),
                       TvTestTime::Scaled(5000));
    ASSERT_FALSE(watch.shownAs.isEmpty());
    EXPECT_TRUE(watch.shownAs.first().testFlag(Qt::WindowMaximized)) << int(watch.shownAs.first());
    EXPECT_FALSE(watch.shownBeforeThePage);

    frame->hide();
    OwnChatOpens(QStringLiteral("t3"));
    TV_TRY_ASSERT_TRUE(frame->isVisible(), TvTestTime::Scaled(5000));
}

// The page is made on a turn of its own: the loop's other timers (input,
// paints, the service's pace) get a turn after it, before the events that
// waited for it play.
TEST_F(LoginHeldEvents, OtherTimersGetATurnBetweenThePageAndTheEventsThatWaited)
{
    int ticks = 0;
    int pageSeenAtTick = -1;
    int playedAtTick = -1;
    // The work other windows put off earlier is done first.
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        ++ticks;
        if (pageSeenAtTick < 0 && EditionPageBuilt())
            pageSeenAtTick = ticks;
    });
    // Going before the login's turn, as the loop's own timers are.
    tick.start();
    UIMainController::GetInstance()->ShowMainWnd();
    ASSERT_NE(UIMainController::GetInstance()->GetMainFrame(), nullptr);
    HeldEvents* held = UIMainController::GetInstance()->Held();
    ASSERT_TRUE(held->Holding());
    held->Pass([&] {
        playedAtTick = ticks;
        EXPECT_TRUE(EditionPageBuilt());
    });
    TV_TRY_ASSERT_TRUE(playedAtTick >= 0, 5000);
    ASSERT_GE(pageSeenAtTick, 0) << "the waiting event played before any timer saw the page";
    EXPECT_LE(pageSeenAtTick, playedAtTick);
    TV_TRY_ASSERT_TRUE(!held->Holding(), 5000);
}

// The page's chat tab has a turn of its own after the page's: a chat the
// agent selects and a transcript told of it on the turn between find the tab
// made, and the frame comes up with the one tab.
TEST_F(LoginHeldEvents, ActingBetweenThePageAndItsChatTabsTurnFindsTheTab)
{
    MChatItemData chat;
    chat.SetBaseInfo(QStringLiteral("v-early"), QStringLiteral("v-early-s"), QStringLiteral("c-early"),
                     QStringLiteral("访客"), 2, E_CHATITEM_CHAT);
    bool acted = false;
    bool madeBefore = true;
    int boxesFound = 0;
    bool pageFound = false;
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (acted || !EditionPageBuilt())
            return;
        acted = true;
        BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
        madeBefore = frame->findChild<QWidget*>(QStringLiteral("m_conversationEdit")) != nullptr;
        emit CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, &chat);
        UIChatRecordModel::GetInstance()->NotifyObject(ObserverCmd::AddChatRecordView, &chat);
        boxesFound = frame->findChildren<QPlainTextEdit*>(QStringLiteral("m_conversationEdit")).size();
        auto* transcript = frame->findChild<UIChatRecordWidgetPanel*>(QStringLiteral("m_chatRecordWidgetPanel"));
        pageFound = transcript && transcript->PageCount() == 1;
    });
    tick.start();
    UIMainController::GetInstance()->ShowMainWnd();
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    TV_TRY_ASSERT_TRUE(frame->isVisible() && UILaterTurns::GetInstance()->Pending() == 0, TvTestTime::Scaled(5000));
    tick.stop();
    ASSERT_NE(frame->findChild<MedicalMainWnd*>(), nullptr);
    ASSERT_TRUE(acted);
    EXPECT_FALSE(madeBefore) << "the chat tab was made with the page: nothing acted before its turn";
    EXPECT_EQ(boxesFound, 1);
    EXPECT_TRUE(pageFound);
    const QList<QPlainTextEdit*> boxes = frame->findChildren<QPlainTextEdit*>(QStringLiteral("m_conversationEdit"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first()->isVisible());
    EXPECT_EQ(frame->findChild<MedicalMainWnd*>()->CurrentChatUserId(), QStringLiteral("v-early"));
    emit CommonSignalController::GetInstance()->S_OnChatItemSelectChanged(nullptr, nullptr);
}

// The waiting line itself: played in order a few a turn, and what comes
// while it plays waits behind the rest.
TEST(HeldEventsLine, PlaysInOrderAndWhatComesDuringThePlayWaitsBehind)
{
    HeldEvents held;
    QStringList ran;
    held.Pass([&] { ran << QStringLiteral("before"); });
    held.Hold();
    for (int i = 0; i < 3; ++i) {
        held.Pass([&, i] {
            ran << QString::number(i);
            if (i == 0)
                held.Pass([&] { ran << QStringLiteral("during"); });
        });
    }
    EXPECT_EQ(ran, QStringList{QStringLiteral("before")});
    held.Release();
    EXPECT_TRUE(held.Holding());
    TV_TRY_ASSERT_TRUE(!held.Holding(), TvTestTime::Scaled(5000));
    EXPECT_EQ(ran, (QStringList{QStringLiteral("before"), QStringLiteral("0"), QStringLiteral("1"),
                                QStringLiteral("2"), QStringLiteral("during")}));
    held.Pass([&] { ran << QStringLiteral("after"); });
    EXPECT_EQ(ran.last(), QStringLiteral("after"));
    EXPECT_EQ(held.Waiting(), 0);
}

} // namespace
