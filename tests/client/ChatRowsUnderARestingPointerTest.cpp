// The chat lists of both window styles under a resting pointer: the row under
// it holds still while chats come, end and change, also at the list's top;
// a chat's row made again never leaves a blank row behind; an ended chat's
// row under the pointer stays at its place, marked ended and opening its
// chat, until the pointer leaves it or its time is up, and then goes where
// the order puts ended chats. Churn and aims come from a seeded random
// source (TV_TEST_SEED repeats a run).
#include "ChatListPanelsFixture.h"

#include "ClientEnums.h"
#include "ClientMetaTypes.h"
#include "MChatItemData.h"
#include "UIChatItemData.h"
#include "UIChatListHold.h"
#include "UIChatTreePanel.h"
#include "UIPointerHold.h"
#include "UIScrollSlack.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"
#include "ArrivalsInSight.h"
#include "TestSupport.h"
#include "VisitorChatsForTests.h"
#include "TvTestClock.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QCursor>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// An ended row's stay that the test runs out by moving the program's clock.
constexpr int kShortStayMs = 50;

// One list of either style, driven as its model drives it.
class RestingList
{
public:
    virtual ~RestingList() = default;
    virtual QListWidget* List() = 0;
    virtual UIChatListHold* Hold() = 0;
    virtual void Arrive(MChatItemData* item) = 0;
    // The item's state is already the new one.
    virtual void StateChanged(MChatItemData* item) = 0;
    // Made again with its place computed anew (robot take-over, a new creation time).
    virtual void Remade(MChatItemData* item) = 0;
    virtual void Close(const QString& userId) = 0;
    // Changed so that the chat sorts first.
    virtual void MovedFirst(MChatItemData* item) = 0;
    virtual QString CurrentUserId() const = 0;
    virtual QStringList Order() const = 0;
    // Whose row a row widget is, and the chat state it shows.
    virtual QString Who(const QWidget* row) const = 0;
    virtual int ShownState(const QWidget* row) const = 0;
    // An ended chat's row goes after every chat that has not ended.
    virtual bool Ended(int state) const = 0;
};

class RestingStandardList : public RestingList
{
public:
    explicit RestingStandardList(const UIHoldTimes& times)
        : m_panel(nullptr, times)
    {
    }
    QListWidget* List() override { return &m_panel; }
    UIChatListHold* Hold() override { return m_panel.Hold(); }
    void Arrive(MChatItemData* item) override { m_panel.UpdateObject(QStringLiteral("ADD_CHATITEM"), item); }
    void StateChanged(MChatItemData* item) override { Modify(item, "VisitorChatStateChange"); }
    void Remade(MChatItemData* item) override { Modify(item, "NotifyRobotTakeOver"); }
    void Close(const QString& userId) override { m_panel.RemoveChatItem(userId); }
    void MovedFirst(MChatItemData* item) override
    {
        // A visitor without a chat goes before the chats.
        item->SetChatState(E_CHATITEM_VISITOR);
        StateChanged(item);
    }
    QString CurrentUserId() const override { return m_panel.CurrentUserId(); }
    QStringList Order() const override { return m_panel.RowOrder(); }
    QString Who(const QWidget* row) const override
    {
        auto* chat = qobject_cast<const UIChatItemData*>(row);
        return chat ? chat->GetUserId() : QString();
    }
    int ShownState(const QWidget* row) const override
    {
        auto* chat = qobject_cast<const UIChatItemData*>(row);
        return chat ? chat->GetChatState() : -1;
    }
    bool Ended(int state) const override { return state == E_CHATITEM_CLOSED; }

private:
    void Modify(MChatItemData* item, const char* change)
    {
        item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QString::fromLatin1(change));
        m_panel.UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
    }
    UIChatTreePanel m_panel;
};

class RestingMerchantsList : public RestingList
{
public:
    explicit RestingMerchantsList(const UIHoldTimes& times)
        : m_panel(nullptr, times)
    {
    }
    QListWidget* List() override { return &m_panel; }
    UIChatListHold* Hold() override { return m_panel.Hold(); }
    void Arrive(MChatItemData* item) override { m_panel.UpdateObject(QStringLiteral("ADD_CHAT"), item); }
    void StateChanged(MChatItemData* item) override { Update(item, "VisitorChatStateChange"); }
    void Remade(MChatItemData* item) override
    {
        // A new creation time: the newest goes on top.
        item->SetValueByKey(QStringLiteral("CreateTime"), QString::number(++m_clock * 1000));
        Update(item, "CreateTimeChange");
    }
    void Close(const QString& userId) override { m_panel.UpdateValue(QStringLiteral("REMOVE_CHAT"), userId); }
    void MovedFirst(MChatItemData* item) override
    {
        item->SetChatState(E_CHATITEM_VISITOR);
        StateChanged(item);
    }
    QString CurrentUserId() const override { return m_panel.CurrentUserId(); }
    QStringList Order() const override { return m_panel.RowOrder(); }
    QString Who(const QWidget* row) const override
    {
        auto* chat = qobject_cast<const UIWSChatRowBase*>(row);
        return chat ? chat->GetId() : QString();
    }
    int ShownState(const QWidget* row) const override
    {
        auto* chat = qobject_cast<const UIWSChatRowBase*>(row);
        return chat ? chat->GetChatState() : -1;
    }
    bool Ended(int state) const override { return state == E_CHATITEM_CLOSED; }
    qint64 Tick() { return ++m_clock * 1000; }

private:
    void Update(MChatItemData* item, const char* change)
    {
        item->SetValueByKey(QStringLiteral("UIWSCHATTREEMODEL_CMD"), QString::fromLatin1(change));
        m_panel.UpdateObject(QStringLiteral("UPDATE_CHAT"), item);
    }
    UIWSChatTreePanel m_panel;
    qint64 m_clock = 1000;
};

struct RestingStyle
{
    const char* name;
    std::function<std::unique_ptr<RestingList>(const UIHoldTimes&)> make;
};

const std::vector<RestingStyle>& RestingStyles()
{
    static const std::vector<RestingStyle> styles{
        {"standard",
         [](const UIHoldTimes& times) { return std::unique_ptr<RestingList>(new RestingStandardList(times)); }},
        {"edition 4",
         [](const UIHoldTimes& times) { return std::unique_ptr<RestingList>(new RestingMerchantsList(times)); }},
    };
    return styles;
}

class ChatRowsUnderARestingPointer : public ChatListPanelsFixture
{
protected:
    void SetUp() override
    {
        ChatListPanelsFixture::SetUp();
        m_seed = TestSupport::RandomSeed();
        std::cout << "seed " << m_seed << std::endl;
        m_random.seed(m_seed);
    }

    void TearDown() override
    {
        m_lists.clear();
        TestSupport::RunDeferredDeletes();
        ChatListPanelsFixture::TearDown();
    }

    // Held changes go at the test's next turn of the event loop; ended rows
    // stay until the pointer leaves them, unless the test gives a stay.
    RestingList& Make(const RestingStyle& style, int height,
                      const UIHoldTimes& times = UIHoldTimes{1, TvTestTime::Scaled(600000)})
    {
        m_lists.push_back(style.make(times));
        RestingList& list = *m_lists.back();
        list.List()->resize(240, height);
        list.List()->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(list.List(), TvTestTime::Scaled(5000)));
        return list;
    }

    static void Send(QWidget* widget, QEvent::Type type)
    {
        QEvent event(type);
        QApplication::sendEvent(widget, &event);
    }

    // The pointer comes to rest at that point of the list's viewport.
    static void RestAt(RestingList& list, const QPoint& at)
    {
        QCursor::setPos(list.List()->viewport()->mapToGlobal(at));
        Send(list.List()->viewport(), QEvent::Enter);
    }

    // Lets what the hold keeps go, the pointer still there.
    // A chat that comes now, the newest: made as the list's style stamps it.
    QString ComeIn(RestingList& list, const QString& userId, int made, QList<MChatItemData*>& open)
    {
        auto* merchants = dynamic_cast<RestingMerchantsList*>(&list);
        MChatItemData* chat = Chat(userId, merchants ? merchants->Tick() : 1000 * made);
        open.append(chat);
        list.Arrive(chat);
        return chat->GetUserId();
    }

    static void LetTheHoldGo(RestingList& list)
    {
        UIPointerHold* pointer = list.Hold()->Pointer();
        pointer->Held();
        TvTestTime::WaitFor([&] { return !pointer->HasHeld(); }, TvTestTime::Scaled(5000));
    }

    static QListWidgetItem* EntryOf(RestingList& list, const QString& userId)
    {
        QListWidget* view = list.List();
        for (int i = 0; i < view->count(); ++i) {
            if (list.Who(view->itemWidget(view->item(i))) == userId)
                return view->item(i);
        }
        return nullptr;
    }

    // Who is drawn at that point, and where the row's top is.
    static QString At(RestingList& list, const QPoint& at, int* top = nullptr)
    {
        QListWidget* view = list.List();
        QListWidgetItem* entry = view->itemAt(at);
        if (!entry)
            return QString();
        if (top)
            *top = view->visualItemRect(entry).top();
        const QString who = list.Who(view->itemWidget(entry));
        return who.isEmpty() ? QStringLiteral("blank") : who;
    }

    // Every ended chat after every chat that has not ended.
    static std::string OrderFault(RestingList& list)
    {
        bool ended = false;
        for (const QString& userId : list.Order()) {
            QListWidgetItem* entry = EntryOf(list, userId);
            const bool isEnded = list.Ended(list.ShownState(list.List()->itemWidget(entry)));
            if (ended && !isEnded)
            {
                QStringList shown;
                for (const QString& who : list.Order())
                    shown << who + QLatin1Char(':') + QString::number(list.ShownState(list.List()->itemWidget(EntryOf(list, who))));
                return (userId + QStringLiteral(" below an ended chat: ") + shown.join(QLatin1Char(' '))).toStdString();
            }
            ended = ended || isEnded;
        }
        return std::string();
    }

    std::vector<std::unique_ptr<RestingList>> m_lists;
    QRandomGenerator m_random;
    unsigned m_seed = 0;
};

// An ended chat under the pointer: its row stays at its place, marked ended,
// and a click there opens that chat; once the pointer leaves it for another
// row it goes among the ended chats while the row under the pointer holds
// still, also when its new place is out of sight (the view must not scroll
// to the row clicked a moment before); or once its time is up.
TEST_F(ChatRowsUnderARestingPointer, AnEndedChatsRowStaysUnderThePointerUntilItLeaves)
{
    struct Case
    {
        bool timeUp;
        // 100: shorter than the rows, the ended chats' place is out of sight.
        int height;
    };
    // The view's own scroll to a row pressed comes a double-click interval
    // and 100 ms after the press.
    const auto restore = qScopeGuard([doubleClick = QApplication::doubleClickInterval()] {
        QApplication::setDoubleClickInterval(doubleClick);
    });
    QApplication::setDoubleClickInterval(1);
    for (const RestingStyle& style : RestingStyles()) {
        for (const Case& one : {Case{false, 400}, Case{true, 400}, Case{false, 100}}) {
            const bool timeUp = one.timeUp;
            SCOPED_TRACE(std::string(style.name) + (timeUp ? ", time up" : ", pointer leaves") + ", height "
                         + std::to_string(one.height));
            // The time-up stay is short, on the program's clock, which
            // stands still from before the chat ends until the stay is over.
            std::optional<TvTestClock> clock;
            if (timeUp)
                clock.emplace();
            RestingList& list =
                timeUp ? Make(style, one.height, UIHoldTimes{1, kShortStayMs}) : Make(style, one.height);
            QListWidget* view = list.List();
            std::vector<MChatItemData*> chats;
            for (int i = 0; i < 5; ++i) {
                chats.push_back(Chat(QStringLiteral("%1%2").arg(style.name[0]).arg(i), 1000 * (i + 1)));
                list.Arrive(chats.back());
            }
            const QStringList before = list.Order();
            ASSERT_EQ(before.size(), 5);
            // The pointer on the top row, which ends.
            const QString ends = before.first();
            const QPoint aim = view->visualItemRect(EntryOf(list, ends)).center();
            RestAt(list, aim);
            MChatItemData* item = nullptr;
            for (MChatItemData* chat : chats)
                item = chat->GetUserId() == ends ? chat : item;
            item->SetChatState(E_CHATITEM_CLOSED);
            list.StateChanged(item);
            int top = -1;
            EXPECT_EQ(At(list, aim, &top), ends);
            LetTheHoldGo(list);
            int topAfter = -2;
            ASSERT_EQ(At(list, aim, &topAfter), ends) << "the ended chat's row went from under the pointer";
            EXPECT_EQ(topAfter, top);
            QListWidgetItem* entry = view->itemAt(aim);
            EXPECT_TRUE(list.Hold()->IsKept(entry));
            EXPECT_TRUE(list.Ended(list.ShownState(view->itemWidget(entry)))) << "not marked ended";

            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, aim);
            EXPECT_EQ(list.CurrentUserId(), ends) << "a click on it opened no chat or another";

            if (timeUp) {
                clock->Advance(kShortStayMs);
                TV_TRY_ASSERT_TRUE(!list.Hold()->IsKept(EntryOf(list, ends)), TvTestTime::Scaled(5000));
            } else {
                // The pointer goes to the next row: that row holds still.
                const QPoint next = aim + QPoint(0, view->visualItemRect(entry).height());
                int nextTop = -1;
                const QString neighbour = At(list, next, &nextTop);
                QCursor::setPos(view->viewport()->mapToGlobal(next));
                Send(view->itemWidget(entry), QEvent::Leave);
                TV_TRY_ASSERT_TRUE(!list.Hold()->IsKept(EntryOf(list, ends)), TvTestTime::Scaled(5000));
                QSignalSpy scrolled(view->verticalScrollBar(), &QScrollBar::valueChanged);
                scrolled.wait(TvTestTime::Scaled(1000));
                int nextTopAfter = -2;
                EXPECT_EQ(At(list, next, &nextTopAfter), neighbour);
                EXPECT_EQ(nextTopAfter, nextTop);
            }
            EXPECT_EQ(list.Order().last(), ends) << list.Order().join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(OrderFault(list), "");
            // The pointer leaves the list: the list is at its top again,
            // every row in sight.
            Send(view->viewport(), QEvent::Leave);
            EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->minimum());
            EXPECT_EQ(At(list, QPoint(5, 2)), list.Order().first());
            view->hide();
        }
    }
}

// Seeded churn under a pointer that rests on one row after another: while
// the hold lasts nothing moves and no chat's row goes blank; when it ends
// the row under the pointer holds still (unless that row itself moved),
// every new chat is in the list, shown; when the pointer leaves, the list
// is in order, and back at its top when it rested there.
// A list resting at its top under the pointer: a new chat that went in below
// the row under the pointer brings nothing into sight past the hand, and a
// chat that later only moves up above that row waits for the pointer to
// leave, however long ago the new chat came; the row under the pointer holds
// still. The standard list, whose chats move first by their state; edition
// 4's list holds its rows by the same hold.
TEST_F(ChatRowsUnderARestingPointer, RowsMovingUpAfterANewChatBelowLeaveTheRowStill)
{
    {
        const RestingStyle& style = RestingStyles().front();
        TvTestClock clock;
        RestingList& list = Make(style, 400);
        QListWidget* view = list.List();
        const QString prefix = QStringLiteral("%1u").arg(style.name[0]);
        std::vector<MChatItemData*> chats;
        for (int i = 0; i < 4; ++i) {
            chats.push_back(Chat(prefix + QString::number(i), i + 2));
            list.Arrive(chats.back());
        }
        const QStringList before = list.Order();
        ASSERT_EQ(before.size(), 4);
        const QPoint aim = view->visualItemRect(EntryOf(list, before.at(1))).center();
        RestAt(list, aim);
        int top = -1;
        const QString rests = At(list, aim, &top);
        ASSERT_EQ(rests, before.at(1));

        // The oldest chat yet: it goes in last, below the pointer.
        list.Arrive(Chat(prefix + QStringLiteral("new"), 1));
        LetTheHoldGo(list);
        ASSERT_EQ(list.Order().last(), prefix + QStringLiteral("new")) << list.Order().join(QLatin1Char(' ')).toStdString();
        // Longer than a new row waits out of sight.
        clock.Advance(UIScrollSlack::ShowArrivalMs + 100);

        // A chat below the pointer moves up to the top.
        const QString moves = before.last();
        for (MChatItemData* chat : chats) {
            if (chat->GetUserId() == moves)
                list.MovedFirst(chat);
        }
        LetTheHoldGo(list);
        ASSERT_EQ(list.Order().first(), moves) << list.Order().join(QLatin1Char(' ')).toStdString();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        int after = -2;
        EXPECT_EQ(At(list, aim, &after), rests) << "rows moved under the resting pointer";
        EXPECT_EQ(after, top);

        // The pointer leaves: the list is at its top, the moved row in sight.
        Send(view->viewport(), QEvent::Leave);
        EXPECT_EQ(At(list, QPoint(5, 2)), moves);
        view->hide();
    }
}

// A list scrolled to its bottom, the pointer resting there: every chat in
// sight closes. What is left is shorter than the view and stood above it;
// the room the pointer rests on holds no row still, so the rows left come
// into sight rather than an empty list standing before the agent.
TEST_F(ChatRowsUnderARestingPointer, RowsLeftComeIntoSightWhenEveryRowInSightCloses)
{
    TvTestClock clock;
    for (const RestingStyle& style : RestingStyles()) {
        SCOPED_TRACE(style.name);
        RestingList& list = Make(style, 200);
        QListWidget* view = list.List();
        QList<MChatItemData*> open;
        for (int made = 1; made <= 12; ++made)
            ComeIn(list, QStringLiteral("%1b%2").arg(style.name[0]).arg(made), made, open);
        view->scrollToBottom();
        const auto inSight = [&] {
            QStringList shown;
            for (int y = 0; y < view->viewport()->height(); y += 4) {
                const QString who = At(list, QPoint(20, y));
                if (!who.isEmpty() && who != QStringLiteral("blank") && !shown.contains(who))
                    shown << who;
            }
            return shown;
        };
        const QStringList closing = inSight();
        ASSERT_FALSE(closing.isEmpty());
        RestAt(list, QPoint(20, view->viewport()->height() - 10));
        for (const QString& userId : closing)
            list.Close(userId);
        LetTheHoldGo(list);
        QCoreApplication::processEvents();
        EXPECT_FALSE(inSight().isEmpty()) << "no row in sight; rows: " << list.Order().join(QLatin1Char(' ')).toStdString()
                                          << ", scrolled to " << view->verticalScrollBar()->value();
        Send(view->viewport(), QEvent::Leave);
        view->hide();
    }
}

TEST_F(ChatRowsUnderARestingPointer, TheRowUnderThePointerHoldsStillThroughChurnAtEitherEnd)
{
    // The program's clock stands still: a loaded machine must not let the
    // room's wait for arrivals run out between a change and its check.
    TvTestClock clock;
    for (const RestingStyle& style : RestingStyles()) {
        // A short list whose rows all fit, and a tall list scrolled to its ends.
        for (const int height : {400, 200}) {
            SCOPED_TRACE(std::string(style.name) + ", height " + std::to_string(height) + ", seed "
                         + std::to_string(m_seed));
            RestingList& list = Make(style, height);
            QListWidget* view = list.List();
            int made = 0;
            QList<MChatItemData*> open;
            QList<MChatItemData*> ended;
            const auto arrive = [&] {
                ++made;
                return ComeIn(list, QStringLiteral("%1-%2").arg(style.name[0]).arg(made), made, open);
            };
            for (int i = 0; i < 4; ++i)
                arrive();
            for (int round = 0; round < 60; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                if (round % 12 == 0) {
                    // From outside: the list at its top, or at its bottom.
                    Send(view->viewport(), QEvent::Leave);
                    if (round % 24 == 0)
                        view->scrollToTop();
                    else
                        view->scrollToBottom();
                }
                // The pointer rests on a row in sight.
                QList<QPoint> aims;
                for (int y = 2; y < view->viewport()->height(); y += 7) {
                    QListWidgetItem* entry = view->itemAt(QPoint(20, y));
                    if (entry && view->itemWidget(entry))
                        aims << QPoint(20 + int(m_random.bounded(150)), y);
                }
                ASSERT_FALSE(aims.isEmpty());
                const QPoint aim = aims.at(int(m_random.bounded(aims.size())));
                QListWidgetItem* left = view->itemAt(QCursor::pos() - view->viewport()->mapToGlobal(QPoint()));
                QCursor::setPos(view->viewport()->mapToGlobal(aim));
                if (left && view->itemWidget(left) && view->itemAt(aim) != left) {
                    Send(view->itemWidget(left), QEvent::Leave);
                    QCoreApplication::processEvents();
                }
                Send(view->viewport(), QEvent::Enter);
                int top = -1;
                const QString aimed = At(list, aim, &top);
                const QStringList present = list.Order();

                QStringList arrived;
                bool aimedMoves = false;
                bool aimedClosed = false;
                const int events = 1 + int(m_random.bounded(3));
                for (int e = 0; e < events; ++e) {
                    const int what = int(m_random.bounded(10));
                    if (what < 4 || open.size() < 3) {
                        arrived << arrive();
                    } else if (what < 7) {
                        MChatItemData* chat = open.takeAt(int(m_random.bounded(open.size())));
                        chat->SetChatState(E_CHATITEM_CLOSED);
                        list.StateChanged(chat);
                        ended.append(chat);
                    } else if (what < 9) {
                        MChatItemData* chat = open.at(int(m_random.bounded(open.size())));
                        aimedMoves = aimedMoves || chat->GetUserId() == aimed;
                        list.Remade(chat);
                    } else if (!ended.isEmpty()) {
                        MChatItemData* chat = ended.takeAt(int(m_random.bounded(ended.size())));
                        aimedMoves = aimedMoves || chat->GetUserId() == aimed;
                        aimedClosed = aimedClosed || chat->GetUserId() == aimed;
                        arrived.removeAll(chat->GetUserId());
                        list.Close(chat->GetUserId());
                    }
                }
                // Held: nothing moved, and no chat that stayed went blank.
                int heldTop = -2;
                EXPECT_EQ(At(list, aim, &heldTop), aimedClosed ? QStringLiteral("blank") : aimed);
                EXPECT_EQ(heldTop, top);
                const QStringList held = list.Order();
                for (const QString& userId : present) {
                    if (EntryOf(list, userId)) {
                        EXPECT_TRUE(held.contains(userId)) << userId.toStdString() << " went blank";
                    }
                }

                LetTheHoldGo(list);
                if (!aimedMoves) {
                    int afterTop = -2;
                    EXPECT_EQ(At(list, aim, &afterTop), aimed) << "another row slid under the pointer";
                    EXPECT_EQ(afterTop, top);
                }
                const QStringList after = list.Order();
                for (const QString& userId : qAsConst(arrived))
                    EXPECT_TRUE(after.contains(userId)) << userId.toStdString() << " still held back";
                EXPECT_EQ(after.size(), view->count()) << "a blank row stayed";

                if (round % 12 == 11) {
                    Send(view->viewport(), QEvent::Leave);
                    QScrollBar* bar = view->verticalScrollBar();
                    EXPECT_GE(bar->value(), 0);
                    if (round % 24 == 11) {
                        EXPECT_EQ(bar->value(), bar->minimum());
                    }
                    for (int i = 0; i < view->count(); ++i) {
                        EXPECT_FALSE(list.Hold()->IsKept(view->item(i)));
                    }
                    EXPECT_EQ(OrderFault(list), "");
                }
            }
            Send(view->viewport(), QEvent::Leave);
            view->hide();
        }
    }
}

// A new chat shows within 1.5 s of its arrival while the pointer rests on
// the list and changes keep coming every 300 ms, on the program's clock
// alone: the list lets it in and the room above gives the list back its top
// 1.2 s after the chat came (the rest is the paint's), a later change never
// pushes that, and a chat that came while another waited above keeps its
// own time.
TEST_F(ChatRowsUnderARestingPointer, EveryNewChatShowsWithinItsTimeWhileChangesKeepComing)
{
    TvTestClock clock;
    const qint64 stepMs = 300;
    const qint64 inSightMs = UIScrollSlack::ShowArrivalMs;
    // Steps at which a chat comes; at the others one of the chats changes.
    // A change starts the hold before the first comes; the next comes as
    // the room above lets the first show.
    const QList<int> arrivals{1, 5, 6, 10, 14, 15, 19};
    for (const RestingStyle& style : RestingStyles()) {
        SCOPED_TRACE(std::string(style.name) + ", seed " + std::to_string(m_seed));
        // The hold's own pause, not the short one of the other cases.
        RestingList& list = Make(style, 400, UIHoldTimes{UIHoldTimes::PauseMs, TvTestTime::Scaled(600000)});
        QListWidget* view = list.List();
        int made = 0;
        QList<MChatItemData*> open;
        // The newest chat sorts first in both styles.
        const auto arrive = [&] {
            ++made;
            return ComeIn(list, QStringLiteral("%1n%2").arg(style.name[0]).arg(made), made, open);
        };
        for (int i = 0; i < 4; ++i)
            arrive();
        QCoreApplication::processEvents();
        ASSERT_GE(list.Order().size(), 4);
        RestAt(list, view->visualItemRect(EntryOf(list, list.Order().at(2))).center());
        ASSERT_TRUE(list.Hold()->Holding());

        const auto inView = [&](const QString& userId) {
            QListWidgetItem* entry = EntryOf(list, userId);
            return entry && list.Hold()->IsShown(entry)
                   && view->viewport()->rect().contains(view->visualItemRect(entry).center());
        };
        ArrivalsInSight chats(inSightMs, inView,
                              [&] { return "rows " + list.Order().join(QLatin1Char(' ')).toStdString(); });
        for (int step = 0; step < 24; ++step) {
            clock.Advance(stepMs);
            if (arrivals.contains(step)) {
                chats.Came(arrive(), TvTestClock::NowMs());
            } else {
                list.Remade(open.at(int(m_random.bounded(open.size()))));
            }
            // What is due now runs at the next turns; no time passes.
            for (int turn = 0; turn < 4; ++turn)
                QCoreApplication::processEvents();
            chats.Judge(TvTestClock::NowMs());
        }
        Send(view->viewport(), QEvent::Leave);
        view->hide();
    }
}

} // namespace
