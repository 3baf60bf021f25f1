// The edition-4 open-chat and recent-chat lists: order, counters, unread
// counts, the records that survive re-created rows, and removal.
#include "ChatListPanelsFixture.h"
#include "ListPlaceCases.h"

#include "ClientEnums.h"
#include "ClientMetaTypes.h"
#include "MChatItemData.h"
#include "MWSChatItemData.h"
#include "UIChatListHold.h"
#include "UIPointerHold.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreePanel.h"
#include "UIWSRecentChatTreePanel.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "VisitorChatsForTests.h"

#include "TvClock.h"
#include "TvTestClock.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

class MerchantsChatLists : public ChatListPanelsFixture
{
protected:
    static void Tell(IUIObserver& list, const char* command, MChatItemData* item, const char* change = nullptr)
    {
        if (change) {
            item->SetValueByKey(QStringLiteral("UIWSCHATTREEMODEL_CMD"), QString::fromLatin1(change));
            item->SetValueByKey(QStringLiteral("UIWSRECENTCHATTREEMODEL_CMD"), QString::fromLatin1(change));
        }
        list.UpdateObject(QString::fromLatin1(command), item);
    }

    static void SetSort(const char* sort)
    {
        CommInfo setting;
        setting.SetValueByKey(QStringLiteral("sort"), QString::fromLatin1(sort));
        Personal()->SetChatSetting(setting);
    }

    static UIWSChatTreeItemData* OpenRow(UIWSChatTreePanel& list, const QString& userId)
    {
        return static_cast<UIWSChatTreeItemData*>(list.Row(userId));
    }

};

// A list that tells which rows in sight are not where the view's own placing
// puts them, which rows show in sight over an entry not theirs, and which
// chats' rows show out of sight.
template <class List>
class SightList : public List
{
public:
    using List::List;

    QStringList Misplaced() const
    {
        QStringList wrong;
        const QRect area = this->viewport()->rect();
        QStyleOptionViewItem option = this->viewOptions();
        QList<const QWidget*> inSight;
        for (int i = 0; i < this->count(); ++i) {
            QListWidgetItem* entry = this->item(i);
            const QRect rect = this->visualItemRect(entry);
            auto* row = qobject_cast<UIWSChatRowBase*>(this->itemWidget(entry));
            if (this->isRowHidden(i) || !row || !rect.intersects(area))
                continue;
            inSight.append(row);
            QWidget stock;
            option.rect = rect;
            this->itemDelegate()->updateEditorGeometry(&stock, option, this->indexFromItem(entry));
            if (!row->isVisible() || row->geometry() != stock.geometry())
                wrong << QStringLiteral("%1 at (%2,%3 %4x%5)%6, its entry's place (%7,%8 %9x%10)")
                             .arg(row->GetId())
                             .arg(row->x())
                             .arg(row->y())
                             .arg(row->width())
                             .arg(row->height())
                             .arg(row->isVisible() ? QString() : QStringLiteral(" hidden"))
                             .arg(stock.x())
                             .arg(stock.y())
                             .arg(stock.width())
                             .arg(stock.height());
        }
        const auto rows = this->viewport()->template findChildren<UIWSChatRowBase*>(QString(), Qt::FindDirectChildrenOnly);
        for (const UIWSChatRowBase* row : rows) {
            if (row->isVisible() && row->geometry().intersects(area) && !inSight.contains(row))
                wrong << QStringLiteral("%1 shows in sight at y %2 over an entry not its own").arg(row->GetId()).arg(row->y());
            // A chat's row out of sight is hidden: shown, every paint of the
            // list walks it. Rows made ahead wait shown, parked.
            else if (row->isVisible() && !inSight.contains(row) && this->Row(row->GetId()) == row)
                wrong << QStringLiteral("%1 shown out of its entry's sight at y %2").arg(row->GetId()).arg(row->y());
        }
        return wrong;
    }
};

TEST_F(MerchantsChatLists, OpenListOrdersBySortKeyWithEndedChatsLastAndReloadsOnANewKey)
{
    UIWSChatTreePanel list;
    MChatItemData* a = Chat("a", 1000);
    MChatItemData* b = Chat("b", 3000);
    MChatItemData* c = Chat("c", 2000, E_CHATITEM_CLOSED);
    MChatItemData* d = Chat("d", 2000);
    for (MChatItemData* item : {a, b, c, d})
        Tell(list, "ADD_CHAT", item);
    // Newest creation first; the ended chat below all others; equal times keep arrival order.
    EXPECT_EQ(list.RowOrder(), QStringList({"b", "d", "a", "c"}));

    // The latest activity: "a" was the last to be active.
    a->SetValueByKey(QStringLiteral("ActiveTime"), QStringLiteral("9000"));
    list.RemoveChatItem(QStringLiteral("a"), true);
    Tell(list, "ADD_CHAT", a);
    list.SelectChatItem(d);
    QSignalSpy selected(&list, &UIWSChatTreePanel::S_OnSelectedChatItemData);
    SetSort("3");
    list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
    EXPECT_EQ(list.SortType(), 3);
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "b", "d", "c"}));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(0).value<MChatItemData*>(), d);
    EXPECT_EQ(list.CurrentUserId(), QStringLiteral("d"));

    // The same key again reloads nothing.
    list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
    EXPECT_EQ(selected.size(), 1);

    // A chat that ends moves below every running one.
    b->SetChatState(E_CHATITEM_CLOSED);
    Tell(list, "UPDATE_CHAT", b, "VisitorChatStateChange");
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "d", "b", "c"}));

    // Colleague and monitored items get no row.
    Tell(list, "ADD_CHATITEM", Chat("x", 5000, E_CHATITEM_CHAT, 1));
    EXPECT_EQ(list.Row(QStringLiteral("x")), nullptr);
}

TEST_F(MerchantsChatLists, OpenListCountsRunningAndAllChats)
{
    UIWSChatTreePanel list;
    QSignalSpy counts(&list, &UIWSChatTreePanel::S_ChatListChanged);
    QSignalSpy added(&list, &UIWSChatTreePanel::S_OnAddChatItemData);
    MChatItemData* a = Chat("a", 1000);
    Tell(list, "ADD_CHAT", a);
    Tell(list, "ADD_CHAT", Chat("b", 2000, E_CHATITEM_CLOSED));
    Tell(list, "ADD_CHAT", Chat("c", 3000));
    EXPECT_EQ(added.size(), 3);
    auto last = [&] { return qMakePair(counts.last().at(0).toInt(), counts.last().at(1).toInt()); };
    EXPECT_EQ(last(), qMakePair(2, 3));

    a->SetChatState(E_CHATITEM_CLOSED);
    Tell(list, "UPDATE_CHAT", a, "VisitorChatStateChange");
    EXPECT_EQ(last(), qMakePair(1, 3));

    list.UpdateValue(QStringLiteral("REMOVE_CHAT"), QStringLiteral("b"));
    EXPECT_EQ(last(), qMakePair(1, 2));
    EXPECT_EQ(list.Record(QStringLiteral("b")), nullptr);

    // The row's close request closes the chat and takes it off the list.
    QSignalSpy closed(&list, &UIWSChatTreePanel::S_OnChatItemCloseClicked);
    list.R_ChatItemCloseClicked(QStringLiteral("c"), E_USER_VISITOR, E_CHATITEM_CHAT);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.at(0).at(1).toString(), QStringLiteral("c-c"));
    EXPECT_EQ(last(), qMakePair(0, 1));
    EXPECT_EQ(list.RowOrder(), QStringList({"a"}));
}

// The counts are kept as chats come, end, go and the list reloads: after
// each step they are those of the rows listed, counted afresh.
TEST_F(MerchantsChatLists, OpenListCountsStayRightThroughArrivalsEndsRemovalsAndReloads)
{
    const unsigned seed = TestSupport::RandomSeed();
    SCOPED_TRACE(seed);
    QRandomGenerator random(seed);
    UIWSChatTreePanel list;
    QSignalSpy counts(&list, &UIWSChatTreePanel::S_ChatListChanged);
    QMap<QString, MChatItemData*> listed;
    const auto expected = [&] {
        int running = 0;
        for (MChatItemData* item : qAsConst(listed))
            running += item->GetChatState() == E_CHATITEM_CHAT ? 1 : 0;
        return qMakePair(running, int(listed.size()));
    };
    const auto last = [&] { return qMakePair(counts.last().at(0).toInt(), counts.last().at(1).toInt()); };
    int made = 0;
    for (int step = 0; step < 300; ++step) {
        const int op = random.bounded(listed.isEmpty() ? 1 : 6);
        const QString some = listed.isEmpty() ? QString() : listed.keys().value(random.bounded(listed.size()));
        std::string what;
        if (op == 0) {
            // An arrival, running or ended.
            const QString userId = QStringLiteral("v%1").arg(made++);
            MChatItemData* chat =
                Chat(userId, 1000 + random.bounded(5000), random.bounded(4) ? E_CHATITEM_CHAT : E_CHATITEM_CLOSED);
            Tell(list, "ADD_CHAT", chat);
            listed.insert(userId, chat);
            what = "arrival";
        } else if (op == 1 || op == 2) {
            // An end, or a chat running again.
            MChatItemData* chat = listed.value(some);
            chat->SetChatState(op == 1 ? E_CHATITEM_CLOSED : E_CHATITEM_CHAT);
            Tell(list, "UPDATE_CHAT", chat, "VisitorChatStateChange");
            what = op == 1 ? "end" : "running again";
        } else if (op == 3) {
            list.UpdateValue(QStringLiteral("REMOVE_CHAT"), some);
            listed.remove(some);
            what = "removal";
        } else if (op == 4) {
            list.R_ChatItemCloseClicked(some, E_USER_VISITOR, E_CHATITEM_CHAT);
            listed.remove(some);
            what = "closed by the agent";
        } else {
            // A reload tells no counts; the next arrival does.
            SetSort(random.bounded(2) ? "3" : "1");
            list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
            const QString userId = QStringLiteral("v%1").arg(made++);
            MChatItemData* chat = Chat(userId, 9000);
            Tell(list, "ADD_CHAT", chat);
            listed.insert(userId, chat);
            what = "reload and arrival";
        }
        ASSERT_FALSE(counts.isEmpty());
        ASSERT_EQ(last(), expected()) << "step " << step << ": " << what;
        ASSERT_EQ(list.RowOrder().size(), listed.size()) << "step " << step << ": " << what;
    }
}

// A chat that arrives on top while the agent clicks: the row pressed moved, so
// no chat opens, and the marked row stays the open chat's.
// A row is made in the shown list; what it shows must be what its sheets
// say: the same after every widget of it is styled again from scratch.
TEST_F(MerchantsChatLists, ARowMadeInTheShownListShowsThePicturesItsChatSets)
{
    QWidget frame;
    frame.setStyleSheet(QStringLiteral("QWidget{background-color:#ffffff;}"));
    auto* list = new UIWSChatTreePanel(&frame);
    list->setGeometry(0, 0, 240, 300);
    frame.resize(240, 300);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, TvTestTime::Scaled(5000)));
    MChatItemData* chat = Chat("v1", 1000);
    chat->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
    Tell(*list, "ADD_CHAT", chat);
    QWidget* row = list->Row(QStringLiteral("v1"));
    ASSERT_TRUE(row);
    ASSERT_TRUE(TvTestTime::WaitFor([row] { return row->isVisible(); }));
    QCoreApplication::processEvents();
    const QImage shown = row->grab().toImage();
    QList<QWidget*> widgets = row->findChildren<QWidget*>();
    widgets.prepend(row);
    for (QWidget* widget : widgets) {
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
    }
    EXPECT_EQ(row->grab().toImage(), shown);
}

// Rows made ahead wait out of sight; a chat that takes one looks as a chat
// whose row is made on the spot, where its entry is.
TEST_F(MerchantsChatLists, RowsMadeAheadLookAsRowsMadeOnArrival)
{
    const struct
    {
        const char* name;
        std::function<UIWSChatListPanelBase*(QWidget*)> make;
        const char* arrive;
    } cases[] = {
        {"open", [](QWidget* parent) { return new SightList<UIWSChatTreePanel>(parent); }, "ADD_CHAT"},
        {"recent", [](QWidget* parent) { return new SightList<UIWSRecentChatTreePanel>(parent); }, "ADD_CHATITEM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget frame;
        frame.setStyleSheet(QStringLiteral("QWidget{background-color:#ffffff;}"));
        UIWSChatListPanelBase* list = c.make(&frame);
        list->setGeometry(0, 0, 240, 400);
        frame.resize(240, 400);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, TvTestTime::Scaled(5000)));
        const auto rowsOfNoChat = [list] {
            QList<UIWSChatRowBase*> rows;
            for (UIWSChatRowBase* row :
                 list->viewport()->findChildren<UIWSChatRowBase*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (row->GetId().isEmpty())
                    rows << row;
            }
            return rows;
        };
        TV_TRY_ASSERT_TRUE(rowsOfNoChat().size() >= 8, TvTestTime::Scaled(5000));
        for (const UIWSChatRowBase* waiting : rowsOfNoChat())
            EXPECT_FALSE(waiting->geometry().intersects(list->viewport()->rect()));

        // More chats in one turn than rows made ahead: the last ones make theirs.
        for (int i = 1; i <= 12; ++i) {
            MChatItemData* chat = Chat(QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0')), 1000 * i);
            chat->SetName(QStringLiteral("访客"));
            chat->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
            Tell(*list, c.arrive, chat);
        }
        const auto misplaced = [&] {
            return c.name == std::string("open") ? static_cast<SightList<UIWSChatTreePanel>*>(list)->Misplaced()
                                                 : static_cast<SightList<UIWSRecentChatTreePanel>*>(list)->Misplaced();
        };
        // Placed by the time the list paints, whatever else waits.
        list->viewport()->repaint();
        EXPECT_TRUE(misplaced().isEmpty()) << misplaced().join(QStringLiteral("; ")).toStdString();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(misplaced().isEmpty()) << misplaced().join(QStringLiteral("; ")).toStdString();
        const QStringList order = list->RowOrder();
        ASSERT_EQ(order.size(), 12);
        const QImage newest = list->Row(order.first())->grab().toImage();
        // The rows in sight show their chats; a recent row out of sight has
        // no form until it comes in.
        const auto rowsInSightLookAlike = [&] {
            for (const QString& userId : order) {
                UIWSChatRowBase* row = list->Row(userId);
                EXPECT_EQ(row->GetId(), userId);
                if (!row->isVisible() || !row->geometry().intersects(list->viewport()->rect()))
                    continue;
                EXPECT_EQ(row->ShownName(), QStringLiteral("访客"));
                EXPECT_EQ(row->grab().toImage(), newest) << userId.toStdString();
            }
        };
        rowsInSightLookAlike();
        list->scrollToBottom();
        QCoreApplication::processEvents();
        EXPECT_TRUE(misplaced().isEmpty()) << misplaced().join(QStringLiteral("; ")).toStdString();
        rowsInSightLookAlike();
        for (const UIWSChatRowBase* waiting : rowsOfNoChat())
            EXPECT_FALSE(waiting->isVisible() && waiting->geometry().intersects(list->viewport()->rect()));
    }
}

TEST_F(MerchantsChatLists, ARowThatMovesUnderTheClickIsNotOpened)
{
    UIWSChatTreePanel list;
    list.resize(240, 400);
    list.show();
    Tell(list, "ADD_CHAT", Chat("b", 2000));
    Tell(list, "ADD_CHAT", Chat("a", 1000));
    auto rowOf = [&](const char* userId) {
        for (int i = 0; i < list.count(); ++i) {
            if (list.itemWidget(list.item(i)) == list.Row(QString::fromLatin1(userId)))
                return list.item(i);
        }
        return static_cast<QListWidgetItem*>(nullptr);
    };
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(rowOf("b")).center());
    ASSERT_EQ(list.CurrentUserId(), QStringLiteral("b"));
    QSignalSpy opened(&list, &UIWSChatTreePanel::S_OnChatItemSelectChanged);

    const QPoint aim = list.visualItemRect(rowOf("a")).center();
    QTest::mousePress(list.viewport(), Qt::LeftButton, Qt::NoModifier, aim);
    Tell(list, "ADD_CHAT", Chat("new", 9000)); // the newest goes on top
    ASSERT_NE(list.itemAt(aim), rowOf("a"));
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, Qt::NoModifier, aim);
    EXPECT_EQ(opened.count(), 0);
    EXPECT_EQ(list.CurrentUserId(), QStringLiteral("b"));
    EXPECT_EQ(list.currentItem(), rowOf("b"));
}

TEST_F(MerchantsChatLists, RowsStayPutUnderARestingPointer)
{
    // A hold longer than the test: only the pointer leaving ends it.
    UIWSChatTreePanel list(nullptr, UIHoldTimes{TvTestTime::Scaled(60000)});
    list.resize(240, 400);
    list.show();
    Tell(list, "ADD_CHAT", Chat("c", 3000));
    Tell(list, "ADD_CHAT", Chat("b", 2000));
    Tell(list, "ADD_CHAT", Chat("a", 1000));
    ASSERT_EQ(list.RowOrder(), (QStringList{"c", "b", "a"}));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(list.viewport(), &enter);
    const QPoint aim = list.visualItemRect(list.item(1)).center();
    QListWidgetItem* aimed = list.itemAt(aim);
    QSignalSpy counts(&list, &UIWSChatTreePanel::S_ChatListChanged);

    // The newest goes on top and the top chat is closed: nothing moves
    // under the pointer, and the counts change at once.
    Tell(list, "ADD_CHAT", Chat("new", 9000));
    ASSERT_FALSE(counts.isEmpty());
    EXPECT_EQ(counts.last().at(1).toInt(), 4);
    list.UpdateValue(QStringLiteral("REMOVE_CHAT"), QStringLiteral("c"));
    EXPECT_EQ(list.itemAt(aim), aimed);
    EXPECT_EQ(list.RowOrder(), (QStringList{"b", "a"}));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, aim);
    EXPECT_EQ(list.CurrentUserId(), QStringLiteral("b"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list.viewport(), &leave);
    EXPECT_EQ(list.RowOrder(), (QStringList{"new", "b", "a"}));
    EXPECT_EQ(list.currentItem(), list.item(1));
}

// Rows are placed as they come in sight: wherever the list scrolls and
// whatever comes, moves or goes, each entry in sight shows its own row where
// the view puts it, and no row shows over another's entry.
TEST_F(MerchantsChatLists, RowsInSightSitOnTheirEntriesThroughArrivalsScrollsAndRemovals)
{
    // Under a resting pointer, a hold longer than the test: only the pointer
    // leaving ends it.
    const UIHoldTimes holdTimes{TvTestTime::Scaled(60000)};
    SightList<UIWSChatTreePanel> open(nullptr, holdTimes);
    SightList<UIWSRecentChatTreePanel> recent(nullptr, holdTimes);
    struct Case
    {
        const char* name;
        QListWidget* list;
        std::function<QStringList()> misplaced;
        const char* arrive;
        const char* leave;
    };
    const std::vector<Case> cases{
        {"open", &open, [&open] { return open.Misplaced(); }, "ADD_CHAT", "REMOVE_CHAT"},
        {"recent", &recent, [&recent] { return recent.Misplaced(); }, "ADD_CHATITEM", "REMOVE_CHATITEM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = static_cast<UIWSChatListPanelBase*>(c.list);
        list->resize(240, 330);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list, TvTestTime::Scaled(5000)));
        int made = 0;
        const auto arrive = [&](int n) {
            for (int i = 0; i < n; ++i) {
                ++made;
                Tell(*list, c.arrive, Chat(QStringLiteral("v%1").arg(made, 2, 10, QLatin1Char('0')), 1000 * made));
            }
            QCoreApplication::processEvents();
        };
        const auto check = [&](const char* after) {
            QCoreApplication::processEvents();
            const QStringList wrong = c.misplaced();
            EXPECT_TRUE(wrong.isEmpty()) << after << ": " << wrong.join(QStringLiteral("; ")).toStdString();
            const QStringList order = list->RowOrder();
            for (int i = 1; i < order.size(); ++i)
                ASSERT_GT(order.at(i - 1), order.at(i)) << after << ": the newest is not on top";
        };
        QScrollBar* bar = list->verticalScrollBar();

        arrive(30);
        check("arrivals on top");
        list->scrollToBottom();
        check("scrolled to the bottom");
        bar->setValue(bar->maximum() / 2);
        arrive(4);
        check("arrivals while scrolled halfway");
        // Entries in sight and above it go; the recent list sets each one's
        // row aside for the next chat.
        for (const int at : {0, 2, list->indexAt(QPoint(5, 5)).row(), list->indexAt(QPoint(5, 100)).row()}) {
            const QString userId = list->RowOrder().value(at);
            ASSERT_FALSE(userId.isEmpty());
            list->UpdateValue(QString::fromLatin1(c.leave), userId);
            arrive(1);
        }
        check("removals and arrivals while scrolled halfway");
        list->scrollToTop();
        check("scrolled to the top");
        list->resize(200, 500);
        QCoreApplication::sendPostedEvents();
        check("the list grown");

        // The agent opens a chat far down: it comes in sight, marked.
        const QString far = list->RowOrder().value(list->RowOrder().size() - 3);
        QListWidgetItem* farEntry = nullptr;
        for (int i = 0; i < list->count(); ++i) {
            if (list->itemWidget(list->item(i)) == list->Row(far))
                farEntry = list->item(i);
        }
        ASSERT_NE(farEntry, nullptr);
        list->setCurrentItem(farEntry);
        check("a chat far down opened");
        EXPECT_EQ(list->itemWidget(list->currentItem()), list->Row(far));
        EXPECT_TRUE(list->viewport()->rect().intersects(list->visualItemRect(farEntry)));

        // Under a resting pointer new chats wait hidden below the rows.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(list->viewport(), &enter);
        arrive(3);
        check("arrivals under a resting pointer");
        list->scrollToBottom();
        check("scrolled to the bottom under a resting pointer");
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list->viewport(), &leave);
        check("the pointer gone");
        list->scrollToTop();
        check("back on top");
        EXPECT_EQ(list->itemWidget(list->currentItem()), list->Row(far));
    }
}

TEST_F(MerchantsChatLists, UnreadMessagesCountForOtherChatsAndClearOnSelection)
{
    UIWSChatTreePanel list;
    MChatItemData* a = Chat("a", 1000);
    MChatItemData* b = Chat("b", 2000);
    Tell(list, "ADD_CHAT", a);
    Tell(list, "ADD_CHAT", b);
    list.SelectChatItem(a);
    for (MChatItemData* item : {a, b, b}) {
        item->SetValueByKey(QStringLiteral("messagecontent"), QStringLiteral("在吗"));
        Tell(list, "UPDATE_RECEIVEMESSAGECONTENT", item);
    }
    EXPECT_EQ(OpenRow(list, "a")->GetUnreadNumber(), 0);
    EXPECT_EQ(OpenRow(list, "b")->GetUnreadNumber(), 2);
    EXPECT_EQ(list.Record(QStringLiteral("b"))->GetUnreadMessageNumber(), 2);

    // Re-created, the row keeps its count from the chat's record.
    list.RefreshChatItem(b);
    EXPECT_EQ(OpenRow(list, "b")->GetUnreadNumber(), 2);

    QSignalSpy unread(&list, &UIWSChatTreePanel::S_OnChatItemUnreadNumber);
    list.SelectChatItem(b);
    ASSERT_EQ(unread.size(), 1);
    EXPECT_EQ(unread.at(0).at(1).toInt(), 2);
    EXPECT_EQ(OpenRow(list, "b")->GetUnreadNumber(), 0);
    EXPECT_EQ(list.Record(QStringLiteral("b"))->GetUnreadMessageNumber(), 0);

    // Removed and added again, a chat starts from a fresh record.
    Tell(list, "UPDATE_RECEIVEMESSAGECONTENT", a);
    ASSERT_EQ(list.Record(QStringLiteral("a"))->GetUnreadMessageNumber(), 1);
    list.UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("a"));
    Tell(list, "ADD_CHAT", a);
    EXPECT_EQ(list.Record(QStringLiteral("a"))->GetUnreadMessageNumber(), 0);
}

// A line moves its chat's row where the order puts it with the row it has:
// a burst of lines makes no row again, and the open chat stays marked
// without being opened again.
TEST_F(MerchantsChatLists, ALineMovesItsChatsRowWithoutMakingItAgain)
{
    SetSort("2");
    UIWSChatTreePanel list;
    list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
    ASSERT_EQ(list.SortType(), 2);
    MChatItemData* a = Chat("a", 1000);
    MChatItemData* b = Chat("b", 2000);
    for (MChatItemData* item : {a, b, Chat("c", 3000)})
        Tell(list, "ADD_CHAT", item);
    ASSERT_EQ(list.RowOrder(), QStringList({"c", "b", "a"}));
    list.SelectChatItem(b);
    const QPointer<UIWSChatRowBase> rowA = list.Row(QStringLiteral("a"));
    const QPointer<UIWSChatRowBase> rowB = list.Row(QStringLiteral("b"));
    a->SetValueByKey(QStringLiteral("messagecontent"), QStringLiteral("在吗"));
    Tell(list, "UPDATE_RECEIVEMESSAGECONTENT", a);
    QSignalSpy selected(&list, &UIWSChatTreePanel::S_OnSelectedChatItemData);

    Tell(list, "RECEIVEMESSAGE_CHATITEM", a);
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "c", "b"}));
    ASSERT_TRUE(rowA);
    EXPECT_EQ(list.Row(QStringLiteral("a")), rowA.data());
    EXPECT_EQ(list.itemWidget(list.item(0)), rowA.data());
    EXPECT_EQ(list.itemWidget(list.item(2)), rowB.data());
    EXPECT_EQ(list.itemWidget(list.currentItem()), rowB.data());
    EXPECT_EQ(selected.count(), 0);

    UIWSRecentChatTreePanel recent;
    MChatItemData* old = Chat("old", 1000);
    Tell(recent, "ADD_CHATITEM", old);
    Tell(recent, "ADD_CHATITEM", Chat("mid", 2000));
    Tell(recent, "ADD_CHATITEM", Chat("new", 3000));
    const QPointer<UIWSChatRowBase> rowOld = recent.Row(QStringLiteral("old"));
    Tell(recent, "RECEIVEMESSAGE_CHATITEM", old);
    Tell(recent, "UPDATE_MESSAGETIME", old);
    EXPECT_EQ(recent.RowOrder(), QStringList({"old", "new", "mid"}));
    ASSERT_TRUE(rowOld);
    EXPECT_EQ(recent.itemWidget(recent.item(0)), rowOld.data());
}

// The program's clocks as the test drives them: a second goes by at each
// turn, and the system clock may be set forward or back as well.
class ClocksForTheTest
{
public:
    ClocksForTheTest() { m_clock.SetEpochMs(QDateTime(QDate(2026, 12, 12), QTime(9, 0)).toMSecsSinceEpoch()); }
    // A second goes by; the system clock is set setMs further (negative: back).
    void Pass(qint64 setMs = 0)
    {
        m_clock.Advance(1000);
        m_clock.SetEpochMs(TvClock::EpochMs() + setMs);
    }
    static qint64 Wall() { return TvClock::EpochMs(); }

private:
    TvTestClock m_clock;
};

// The lists ordered by the last line or the last activity, and the recent
// list, while the system clock jumps an hour forward and back: the chat that
// wrote last is on top, whatever the clock said; each row shows the clock's
// time of its line.
TEST_F(MerchantsChatLists, ListsOrderLinesByWhenTheyCameWhenTheClockJumps)
{
    for (const char* sort : {"2", "3"}) {
        SCOPED_TRACE(sort);
        ClocksForTheTest clocks;
        SetSort(sort);
        UIWSChatTreePanel list;
        list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
        UIWSRecentChatTreePanel recent;
        std::vector<std::unique_ptr<MChatItemData>> items;
        MChatItemData* a = MakeVisitorChat(items, QStringLiteral("a"), 1000);
        MChatItemData* b = MakeVisitorChat(items, QStringLiteral("b"), 2000);
        MChatItemData* c = MakeVisitorChat(items, QStringLiteral("c"), 3000);
        for (MChatItemData* item : {a, b, c}) {
            Tell(list, "ADD_CHAT", item);
            Tell(recent, "ADD_CHATITEM", item);
        }
        const auto writes = [&](MChatItemData* item) {
            Tell(list, "RECEIVEMESSAGE_CHATITEM", item);
            Tell(recent, "RECEIVEMESSAGE_CHATITEM", item);
        };
        clocks.Pass();
        writes(a);
        clocks.Pass(3600 * 1000); // an hour forward
        writes(b);
        const qint64 bWrote = clocks.Wall();
        EXPECT_EQ(list.RowOrder(), QStringList({"b", "a", "c"}));
        clocks.Pass(-3600 * 1000); // and back
        writes(c);
        EXPECT_EQ(list.RowOrder(), QStringList({"c", "b", "a"}));
        EXPECT_EQ(recent.RowOrder(), QStringList({"c", "b", "a"}));
        clocks.Pass();
        writes(a);
        EXPECT_EQ(list.RowOrder(), QStringList({"a", "c", "b"}));
        EXPECT_EQ(recent.RowOrder(), QStringList({"a", "c", "b"}));
        // The rows show what the clock said.
        EXPECT_EQ(list.Row(QStringLiteral("b"))->GetActiveTime().toMSecsSinceEpoch(), bWrote);
        EXPECT_EQ(list.Row(QStringLiteral("a"))->GetActiveTime().toMSecsSinceEpoch(), ClocksForTheTest::Wall());
    }
}

TEST_F(MerchantsChatLists, RecentListPutsTheLatestActivityOnTopAndKeepsARowOnACloseRequest)
{
    UIWSRecentChatTreePanel list;
    MChatItemData* a = Chat("a", 1000);
    MChatItemData* b = Chat("b", 2000);
    Tell(list, "ADD_CHATITEM", a);
    Tell(list, "ADD_CHATITEM", b);
    EXPECT_EQ(list.RowOrder(), QStringList({"b", "a"}));
    Tell(list, "RECEIVEMESSAGE_CHATITEM", a);
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "b"}));
    // A chat not yet in the list comes in through a message, in its place by activity.
    Tell(list, "UPDATE_MESSAGECONTENT", Chat("c", 500));
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "b", "c"}));

    QSignalSpy chosen(&list, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged);
    list.R_ChatItemClicked(list.item(0));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(1).value<MChatItemData*>(), a);

    // A recent chat stays listed when a close is asked for.
    list.R_ChatItemCloseClicked(QStringLiteral("b"), E_USER_VISITOR, E_CHATITEM_CHAT);
    EXPECT_EQ(list.RowOrder(), QStringList({"a", "b", "c"}));
    EXPECT_NE(list.Record(QStringLiteral("b")), nullptr);

    // Both removals take the row and what it showed: the model frees its item after either.
    list.UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("a"));
    EXPECT_EQ(list.RowOrder(), QStringList({"b", "c"}));
    EXPECT_EQ(list.Record(QStringLiteral("a")), nullptr);
    list.UpdateValue(QStringLiteral("REMOVE_CHAT"), QStringLiteral("b"));
    EXPECT_EQ(list.RowOrder(), QStringList({"c"}));
    EXPECT_EQ(list.Record(QStringLiteral("b")), nullptr);
}

// A full recent list drops its oldest chat for each new one: the new chat's
// row shows that chat alone, whatever the dropped one showed, and the marked
// row is never handed on.
TEST_F(MerchantsChatLists, ARecentChatTakingTheDroppedChatsPlaceShowsOnlyItself)
{
    UIWSRecentChatTreePanel list;
    list.show();
    MChatItemData* old = Chat("old", 1000);
    old->SetName(QStringLiteral("老访客"));
    MChatItemData* mid = Chat("mid", 2000);
    for (MChatItemData* item : {old, mid})
        Tell(list, "ADD_CHATITEM", item);
    // Placed in sight, where the rows make their forms.
    QCoreApplication::processEvents();
    auto label = [&](const char* userId, const char* name) {
        return list.Row(QString::fromLatin1(userId))->findChild<QLabel*>(QString::fromLatin1(name));
    };
    ASSERT_TRUE(label("old", "m_deviceIcon")->isHidden());
    list.Row(QStringLiteral("old"))->SetNoReplyState(true);

    // As the model does it: the oldest goes, then the new chat comes in the same turn.
    MChatItemData* phone = Chat("phone", 3000);
    phone->SetName(QStringLiteral("手机访客"));
    phone->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
    list.UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("old"));
    EXPECT_EQ(list.RowOrder(), QStringList({"mid"}));
    Tell(list, "ADD_CHAT", phone);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.RowOrder(), QStringList({"phone", "mid"}));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.Record(QStringLiteral("old")), nullptr);
    EXPECT_EQ(list.Row(QStringLiteral("old")), nullptr);
    UIWSChatRowBase* row = list.Row(QStringLiteral("phone"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(list.itemWidget(list.item(0)), row);
    EXPECT_FALSE(list.isRowHidden(0));
    EXPECT_EQ(label("phone", "m_lName")->text(), QStringLiteral("手机访客"));
    EXPECT_FALSE(label("phone", "m_deviceIcon")->isHidden());
    EXPECT_TRUE(label("phone", "m_deviceIcon")->styleSheet().contains(QStringLiteral("phone_online.png")));
    EXPECT_FALSE(row->findChild<QWidget*>(QStringLiteral("m_noreplayBk"))->styleSheet().contains("noreply_over"));
    EXPECT_EQ(row->GetUnreadNumber(), 0);

    // Clicked, the row hands on the new chat.
    QSignalSpy chosen(&list, &UIWSRecentChatTreePanel::S_OnRecentChatItemSelectChanged);
    list.setCurrentItem(list.item(0));
    list.R_ChatItemClicked(list.item(0));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(1).value<MChatItemData*>(), phone);

    // The marked row goes with its chat: the next one gets a row of its own, unmarked.
    list.UpdateValue(QStringLiteral("REMOVE_CHATITEM"), QStringLiteral("phone"));
    Tell(list, "ADD_CHAT", Chat("next", 4000));
    EXPECT_EQ(list.RowOrder(), QStringList({"next", "mid"}));
    EXPECT_FALSE(list.item(0)->isSelected());

    // A chat dropped with none to follow leaves no row once the turn ends.
    list.UpdateValue(QStringLiteral("REMOVE_CHAT"), QStringLiteral("mid"));
    EXPECT_EQ(list.RowOrder(), QStringList({"next"}));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(list.count(), 1);
}

// Both lists keep the rows the agent reads where they are while chats arrive
// and go above them (ListPlaceCases.h); the newest chat goes on top.
TEST_F(MerchantsChatLists, RowsInSightStayWhileChatsComeAndGoAbove)
{
    qint64 newer = 10000000;
    qint64 older = 5000000;
    auto placed = [&](UIWSChatListPanelBase* panel, const char* arrive, const char* leave) {
        ListPlace::Placed list;
        list.view = panel;
        list.addAbove = [=, &newer](const QString& id) { Tell(*panel, arrive, Chat(id, ++newer)); };
        list.addBelow = [=, &older](const QString& id) { Tell(*panel, arrive, Chat(id, --older)); };
        list.remove = [=](const QString& id) { panel->UpdateValue(QString::fromLatin1(leave), id); };
        list.idAt = [=](const QPoint& at) {
            auto* row = qobject_cast<UIWSChatRowBase*>(panel->itemWidget(panel->itemAt(at)));
            return row ? row->GetId() : QString();
        };
        list.order = [=] { return panel->RowOrder(); };
        // A row set aside for the next chat goes on a later turn.
        list.settle = [] { QCoreApplication::sendPostedEvents(); };
        return list;
    };
    ListPlace::RunCases("open chats", [&] { return placed(new UIWSChatTreePanel(nullptr), "ADD_CHAT", "REMOVE_CHAT"); });
    ListPlace::RunCases("recent chats",
                        [&] { return placed(new UIWSRecentChatTreePanel(nullptr), "ADD_CHATITEM", "REMOVE_CHATITEM"); });
    ListPlace::KeyboardSelectionStays(
        "open chats", [&] { return placed(new UIWSChatTreePanel(nullptr), "ADD_CHAT", "REMOVE_CHAT"); });
}

// The heap a chat's row leaves once it was painted and its chat closed: a
// picture of its own per row stayed in the pixmap cache, one per chat.
TEST_F(MerchantsChatLists, AClosedChatsPaintedRowLeavesNoPictureBehind)
{
    QWidget frame;
    auto* list = new UIWSChatTreePanel(&frame);
    list->setGeometry(0, 0, 240, 400);
    frame.resize(240, 400);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame, TvTestTime::Scaled(5000)));
    int next = 0;
    const auto chats = [&](int n) {
        for (int i = 0; i < n; ++i, ++next) {
            const QString userId = QStringLiteral("v%1").arg(next);
            MChatItemData* chat = Chat(userId, 1000 + next, E_CHATITEM_CLOSED);
            Tell(*list, "ADD_CHAT", chat);
            frame.repaint();
            ASSERT_TRUE(list->Row(userId) && list->Row(userId)->isVisible());
            list->R_ChatItemCloseClicked(userId, EUSERTYPE(E_CHATITEMTYPE_VISITOR), E_CHATITEM_CLOSED);
            QCoreApplication::sendPostedEvents();
            TestSupport::RunDeferredDeletes();
            m_items.clear();
        }
    };
    // The rows made ahead, the styles and the fonts settle first.
    chats(50);
    const size_t before = mallinfo2().uordblks;
    const int closed = 200;
    chats(closed);
    const qint64 grown = qint64(mallinfo2().uordblks) - qint64(before);
    // A row's own close picture is about 1 KB.
    EXPECT_LT(grown, closed * 200) << grown << " bytes for " << closed << " closed chats";
}

} // namespace
