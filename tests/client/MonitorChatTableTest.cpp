/*
 * Checks the monitor chat table at two levels: the model on its own, fed records directly, and the
 * view, driven by text commands and simulated mouse clicks. Both fixtures own their records and
 * hand raw pointers to the table, so a pointer that comes back from a lookup or a click signal can
 * be compared with the fixture's own. The view tests also depend on process-wide state: the
 * permissions held by DbUiService, the signal on CommonSignalController that reports a clicked
 * row, and the clipboard. The copy menu runs modally, so a test queues the choice of its action
 * before it sends the right click.
 */
#include "CommonSignalController.h"
#include "MMonitorChatData.h"
#include "PermissionsSetting.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "UIMonitorChatTableModel.h"
#include "UIMonitorChatTableView.h"
#include "UIMessageTip.h"
#include "UI_HeaderView.h"
#include "TvTestTime.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Fields = QMap<QString, QString>;

// The ids set on the record are kept apart from the info map on purpose. Record("v1") has the chat
// id "v1-chat" and the agent id "v1-agent", while the map may carry "chatId" = "c1", so a test can
// tell which of the two sources a cell read.
std::unique_ptr<MMonitorChatData> Record(const QString& userId, const Fields& fields = {})
{
    auto record = std::make_unique<MMonitorChatData>();
    record->SetUserId(userId);
    record->SetChatId(userId + QStringLiteral("-chat"));
    record->SetCustomerId(userId + QStringLiteral("-agent"));
    record->SetInfoMap(fields);
    return record;
}

// Reads the cells from the top row down, so the result also tells the row order: column 2 with
// Qt::UserRole gives the user ids as they stand in the table. A cell without a value adds an empty
// string, which keeps list positions equal to row numbers.
QStringList Column(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, column).data(role).toString();
    return out;
}

class MonitorChatTableModelTest : public ::testing::Test
{
protected:
    // The record is stored before the model gets its raw pointer. When the vector grows it moves
    // the unique_ptrs and not the records they own, so pointers given to the model earlier stay
    // valid.
    void Add(const QString& userId, const Fields& fields)
    {
        m_records.push_back(Record(userId, fields));
        m_model.AddData(m_records.back().get());
    }

    UIMonitorChatTableModel m_model;
    // Declared after m_model because it watches that object, and so destroyed before it. In Fatal
    // mode the first broken model rule, such as a row count that disagrees with the signals sent,
    // ends the process, so every test of this fixture checks the signals too.
    QAbstractItemModelTester m_tester{&m_model, QAbstractItemModelTester::FailureReportingMode::Fatal};
    std::vector<std::unique_ptr<MMonitorChatData>> m_records;
};

TEST_F(MonitorChatTableModelTest, HeadersKeysAndEmptyShape)
{
    EXPECT_EQ(m_model.rowCount(), 0);
    EXPECT_EQ(m_model.columnCount(), 11);
    const QStringList headers = {"对话ID", "客服", "访客", "访问来源", "咨询页", "关键词",
                                 "访客渠道", "子站点", "创建时间", "访客话", "客服话"};
    for (int section = 0; section < headers.size(); ++section)
        EXPECT_EQ(m_model.headerData(section, Qt::Horizontal).toString(), headers.at(section)) << section;
    // Sections on either side of the valid range 0 to 10 must give an empty header and not read
    // past the list.
    EXPECT_EQ(m_model.headerData(11, Qt::Horizontal).toString(), QString());
    EXPECT_EQ(m_model.headerData(-1, Qt::Horizontal).toString(), QString());
    // Row headers count from 1, so section 4 reads 5.
    EXPECT_EQ(m_model.headerData(4, Qt::Vertical), QVariant(5));
    // Column 0 has no key although it is a real column, and column 11 has none because it lies
    // past the last one. A caller therefore can't tell the two apart by the empty key.
    const std::vector<std::pair<int, QString>> keys = {{0, ""}, {3, "urlRefer"}, {4, "chatUrl"}, {8, "createTime"}, {11, ""}};
    for (const auto& [column, key] : keys)
        EXPECT_EQ(m_model.GetColumnKey(column), key) << column;
}

TEST_F(MonitorChatTableModelTest, CellTable)
{
    // The moment is built in local time, so the expected text 14:05:09 does not depend on the time
    // zone of the machine that runs the test.
    const qint64 ms = QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)).toMSecsSinceEpoch();
    Add(QStringLiteral("v1"), {{"chatId", "c1"}, {"customerName", "小王"}, {"name", "访客1"},
                               {"urlRefer", "http://ref.example/a?b=1"}, {"chatUrl", "https://shop.example/p"},
                               {"keyWord", "跑鞋"}, {"promotionId", "p7"}, {"promotionName", "春季推广"},
                               {"siteId", "s2"}, {"siteName", "主站"}, {"createTime", QString::number(ms)},
                               {"visitorMsgCount", "3"}, {"userMsgCount", "4"}});
    struct Cell { int column; QString display; QString user; };
    // The display text comes from the info map, and Qt::UserRole gives the value behind it.
    // Columns 0 to 2 give the record's own ids there, column 6 shows the promotion's name but
    // gives "p7", and column 8 shows the time of day but gives the full milliseconds. The two
    // address columns have no display text at all, so their address can be had through
    // Qt::UserRole alone.
    const std::vector<Cell> cells = {
        {0, "c1", "v1-chat"},
        {1, "小王", "v1-agent"},
        {2, "访客1", "v1"},
        {3, "", "http://ref.example/a?b=1"},
        {4, "", "https://shop.example/p"},
        {5, "跑鞋", "跑鞋"},
        {6, "春季推广", "p7"},
        {7, "主站", "s2"},
        {8, "14:05:09", QString::number(ms)},
        {9, "3", "3"},
        {10, "4", "4"},
    };
    for (const Cell& cell : cells) {
        const QModelIndex index = m_model.index(0, cell.column);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), cell.display) << cell.column;
        EXPECT_EQ(index.data(Qt::EditRole).toString(), cell.display) << cell.column;
        EXPECT_EQ(index.data(Qt::UserRole).toString(), cell.user) << cell.column;
        EXPECT_FALSE(index.data(Qt::ToolTipRole).isValid()) << cell.column;
        EXPECT_FALSE(m_model.flags(index) & Qt::ItemIsEditable);
    }
    // An edit is answered with true but changes nothing: the cell still reads the record's
    // keyword.
    EXPECT_TRUE(m_model.setData(m_model.index(0, 5), QStringLiteral("x")));
    EXPECT_EQ(m_model.index(0, 5).data().toString(), QStringLiteral("跑鞋"));
}

// The visitor's name as the chat lists show it: a mobile number in it is
// hidden when the company hides them.
TEST_F(MonitorChatTableModelTest, TheVisitorsNameHidesAMobileNumberWhenTheCompanyDoes)
{
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    Add(QStringLiteral("v1"), {{"name", "13912345678"}, {"keyWord", "退货"}});
    settings->MobileHiddenTime(QStringLiteral("0"));
    // The setting changes after the record was added and the same row is simply read again, so the
    // masking has to happen when the cell is read. Of the eleven digits the first three and the
    // last four stay: 13912345678 becomes 139****5678. The user id behind the cell is the same in
    // both cases.
    for (const auto& [hidden, shown] : {std::pair<const char*, const char*>{"1", "139****5678"}, {"0", "13912345678"}}) {
        settings->MobileHidden(QString::fromLatin1(hidden));
        EXPECT_EQ(m_model.index(0, 2).data().toString(), QString::fromLatin1(shown)) << hidden;
        EXPECT_EQ(m_model.index(0, 2).data(Qt::UserRole).toString(), QStringLiteral("v1")) << hidden;
    }
}

// The keyword the visitor searched with is his own text: a mobile number in
// it is hidden as in his name (the tool tip and the copy take the cell's
// text); the record keeps it whole.
TEST_F(MonitorChatTableModelTest, TheSearchKeywordHidesMobileNumbersWhenTheCompanyDoes)
{
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    // Two numbers stand in one text, the first directly after a Chinese character, so the masking
    // must find each number inside the text and may not stop after the first.
    Add(QStringLiteral("v1"), {{"name", "v1"}, {"keyWord", "手机13912345678 或 15800001111"}});
    // Stops here if column 5 no longer holds the keyword, since the checks below would then be
    // reading some other cell.
    ASSERT_EQ(m_model.GetColumnKey(5), QStringLiteral("keyWord"));
    settings->MobileHiddenTime(QStringLiteral("0"));
    for (const auto& [hidden, shown] : {std::pair<const char*, const char*>{"1", "手机139****5678 或 158****1111"},
                                        {"0", "手机13912345678 或 15800001111"}}) {
        settings->MobileHidden(QString::fromLatin1(hidden));
        EXPECT_EQ(m_model.index(0, 5).data().toString(), QString::fromUtf8(shown)) << hidden;
        EXPECT_EQ(m_model.index(0, 5).data(Qt::UserRole).toString(), QStringLiteral("手机13912345678 或 15800001111"));
    }
    // The settings belong to DbUiService, which this fixture never releases, so masking must be
    // off again before another test reads them.
    settings->MobileHidden(QStringLiteral("0"));
}

TEST_F(MonitorChatTableModelTest, SortTable)
{
    // Ascending puts the greatest first, as the table always has.
    Add(QStringLiteral("a"), {{"name", "b"}, {"visitorMsgCount", "2"}, {"createTime", "900"}, {"promotionId", "p2"}, {"promotionName", "A"}});
    // The values are picked so that comparing text would give another order. As text "10" is less
    // than "2" and "1000" less than "900", but as numbers 10 and 1000 are the greatest. Names
    // compare by character code, where 'b' is 98, 'a' is 97 and 'B' is 66, so ascending gives b,
    // a, B. Sorting column 6 by the shown names Z, M, A would give b, c, a instead of c, a, b.
    Add(QStringLiteral("b"), {{"name", "B"}, {"visitorMsgCount", "10"}, {"createTime", "1000"}, {"promotionId", "p1"}, {"promotionName", "Z"}});
    Add(QStringLiteral("c"), {{"name", "a"}, {"visitorMsgCount", ""}, {"createTime", "x"}, {"promotionId", "p3"}, {"promotionName", "M"}});
    struct Case { int column; Qt::SortOrder order; QStringList users; };
    const std::vector<Case> cases = {
        {9, Qt::AscendingOrder, {"b", "a", "c"}},   // 10, 2, empty
        {9, Qt::DescendingOrder, {"c", "a", "b"}},  // empty, 2, 10
        {2, Qt::AscendingOrder, {"a", "c", "b"}},   // b, a, B
        {2, Qt::DescendingOrder, {"b", "c", "a"}},  // B, a, b
        {8, Qt::AscendingOrder, {"b", "a", "c"}},   // numbers; no number counts as 0
        {6, Qt::AscendingOrder, {"c", "a", "b"}},   // by id, not by the name shown
    };
    // QSignalSpy stores the arguments of layoutChanged, and for that their types have to be known
    // to the meta-type system before the spy is made.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    // Each case starts from the order the case before it left. No two rows have equal keys in a
    // sorted column, so the expected order does not depend on where the rows began.
    for (const Case& c : cases) {
        // The rows move as a layout change, so the view's selection goes with them.
        QSignalSpy layout(&m_model, &QAbstractItemModel::layoutChanged);
        // A reset would make the view drop its selection and all persistent indexes, so sorting
        // may not fall back on one.
        QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
        m_model.sort(c.column, c.order);
        EXPECT_EQ(Column(m_model, 2, Qt::UserRole), c.users) << c.column << " " << c.order;
        EXPECT_EQ(layout.count(), 1);
        EXPECT_EQ(reset.count(), 0);
    }
}

TEST_F(MonitorChatTableModelTest, AddRemoveAndClear)
{
    // A null record is ignored: it adds no row, which would otherwise have nothing to read its
    // cells from.
    m_model.AddData(nullptr);
    EXPECT_EQ(m_model.rowCount(), 0);
    Add(QStringLiteral("a"), {});
    Add(QStringLiteral("b"), {});
    QSignalSpy reset(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    // An id the table does not hold leaves the rows alone and sends no removal signal.
    m_model.RemoveDataById(QStringLiteral("never"));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(m_model.rowCount(), 2);
    m_model.RemoveDataById(QStringLiteral("a"));
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first row removed; "a" was added first, so it stood at row
    // 0.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(Column(m_model, 2, Qt::UserRole), QStringList{"b"});
    EXPECT_EQ(m_model.GetDataById(QStringLiteral("a")), nullptr);
    EXPECT_EQ(m_model.GetDataById(QStringLiteral("b")), m_records.back().get());
    m_model.ClearData();
    m_model.ClearData();
    // Clearing resets the model each time, even when it is already empty: two calls, two resets.
    EXPECT_EQ(reset.count(), 2);
    EXPECT_EQ(m_model.rowCount(), 0);
}

// Once the modal menu is up: what goes on meanwhile, then "复制" chosen and
// the menu closed; seen tells whether it came up.
void ChooseCopyOnceTheMenuIsUp(bool* seen, std::function<void()> meanwhile = {})
{
    // The zero timer can't fire before an event loop runs, and the menu's own modal loop is the
    // one that fires it. The caller must therefore call this before the right click, and seen has
    // to live until the click returns. If no popup is active at that moment, seen stays false and
    // nothing is chosen.
    QTimer::singleShot(0, [seen, meanwhile] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *seen = true;
        // Runs while the menu is still open and before the action is triggered, so the table has
        // already changed when the copy takes its text.
        if (meanwhile)
            meanwhile();
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("复制"))
                action->trigger();
        }
        // trigger() does not close the menu. Closing it here ends the modal loop, also when no
        // action had the wanted text; otherwise the mouse click that opened the menu would never
        // return.
        menu->close();
    });
}

class MonitorChatTableViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The spies on the click signal keep its argument as a QVariant, which needs the pointer
        // type registered.
        qRegisterMetaType<MMonitorChatData*>();
        PermissionsSetting permissions;
        // A click on a row is reported only to an agent with this right, so the click tests depend
        // on it; WatchingWithoutItsRightIsRefused takes it away again.
        permissions.AddPermission(QStringLiteral("MonitorVisitorChat"));
        DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(permissions);
        m_view.resize(1400, 400);
        // The records are made here but not yet put in the table, so each test decides when and in
        // what order they arrive. The address carries a query part so that a shortened copy would
        // be noticed.
        for (const char* id : {"v1", "v2", "v3"})
            m_records.push_back(Record(QString::fromLatin1(id),
                                       {{"name", QString::fromLatin1(id)},
                                        {"chatUrl", QStringLiteral("https://shop.example/%1?from=ad&x=1").arg(id)},
                                        {"keyWord", QStringLiteral("kw-%1").arg(id)}}));
    }

    // The permissions live in this process-wide service, so releasing it keeps one test's rights
    // out of the next.
    void TearDown() override { DbUiService::Release(); }

    // Adds the records in their stored order, so until something sorts or removes rows, row k
    // shows m_records[k].
    void AddAll()
    {
        for (auto& record : m_records)
            m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), record.get());
    }

    // visualRect gives viewport coordinates, so the clicks have to be sent to m_view.viewport()
    // and not to the view itself. The cell must also be laid out and in sight.
    QPoint CellCentre(int row, int column) { return m_view.visualRect(m_view.model()->index(row, column)).center(); }

    UIMonitorChatTableView m_view;
    std::vector<std::unique_ptr<MMonitorChatData>> m_records;
};

TEST_F(MonitorChatTableViewTest, CountsFollowCommands)
{
    QSignalSpy counts(&m_view, &UIMonitorChatTableView::S_OnViewCountChanged);
    // The command is accepted in lower case as well as in capitals.
    m_view.UpdateObject(QStringLiteral("add_chat_info"), m_records[0].get());
    m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), m_records[1].get());
    m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), m_records[2].get());
    m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), nullptr);
    m_view.UpdateValue(QStringLiteral("REMOVE_ITEM"), QStringLiteral("v2"));
    m_view.UpdateObject(QStringLiteral("OTHER"), m_records[0].get());
    QList<int> seen;
    for (const QList<QVariant>& args : counts)
        seen << args.at(0).toInt();
    // The three adds report 1, 2 and 3 and the removal of "v2" reports 2. The null record and the
    // unknown command report nothing.
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 2}));
    EXPECT_EQ(m_view.model()->rowCount(), 2);
    m_view.UpdateValue(QStringLiteral("REMOVE_ITEM"), QStringLiteral("gone"));
    m_view.UpdateObject(QStringLiteral("CLEAR_TABLE"), nullptr);
    m_view.UpdateObject(QStringLiteral("CLEAR_TABLE"), nullptr);
    // Removing an id that is not there still reports the unchanged count, 2, and each CLEAR_TABLE
    // reports 0 even on an empty table. That makes 4 + 1 + 2 = 7 signals, with the last clear at
    // index 6.
    ASSERT_EQ(counts.count(), 7);
    EXPECT_EQ(counts.at(4).at(0).toInt(), 2);
    EXPECT_EQ(counts.at(6).at(0).toInt(), 0);
}

// A refilled record's row shows its new counts in place: no reset, so the
// supervisor's selection stays; a record the table did not show is added.
TEST_F(MonitorChatTableViewTest, AnUpdatedRecordShowsItsNewCountsAndKeepsTheSelection)
{
    m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), m_records[0].get());
    m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), m_records[1].get());
    m_view.selectRow(1);
    QSignalSpy reset(m_view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(m_view.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy counts(&m_view, &UIMonitorChatTableView::S_OnViewCountChanged);

    Fields fields = m_records[1]->GetInfoMap();
    fields.insert(QStringLiteral("visitorMsgCount"), QStringLiteral("3"));
    fields.insert(QStringLiteral("userMsgCount"), QStringLiteral("2"));
    // Refilling the record tells the table nothing, though the table holds the same pointer; the
    // update command below is what makes the row announce its new values.
    m_records[1]->SetInfoMap(fields);
    m_view.UpdateObject(QStringLiteral("update_chat_info"), m_records[1].get());
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(Column(*m_view.model(), 9), (QStringList{"", "3"}));
    EXPECT_EQ(Column(*m_view.model(), 10), (QStringList{"", "2"}));
    // value(0) gives an invalid index, whose row is -1, when the selection is empty, so a lost
    // selection fails the check and does not read past the list.
    EXPECT_EQ(m_view.selectionModel()->selectedRows().value(0).row(), 1);

    m_view.UpdateObject(QStringLiteral("UPDATE_CHAT_INFO"), m_records[2].get());
    m_view.UpdateObject(QStringLiteral("UPDATE_CHAT_INFO"), nullptr);
    EXPECT_EQ(Column(*m_view.model(), 2, Qt::UserRole), (QStringList{"v1", "v2", "v3"}));
    QList<int> seen;
    for (const QList<QVariant>& args : counts)
        seen << args.at(0).toInt();
    // Updating a row already shown reports the unchanged count 2, the record not shown before is
    // added and reports 3, and the null record reports nothing.
    EXPECT_EQ(seen, (QList<int>{2, 3}));
}

TEST_F(MonitorChatTableViewTest, LeftClickReportsRowRightClickCopiesWholeAddress)
{
    AddAll();
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    QSignalSpy bus(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorChatItem);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, CellCentre(1, 5));
    ASSERT_EQ(bus.count(), 1);
    EXPECT_EQ(bus.at(0).at(0).value<MMonitorChatData*>(), m_records[1].get());

    // The menu runs modally: choose "复制" once it is up.
    bool menuSeen = false;
    ChooseCopyOnceTheMenuIsUp(&menuSeen);
    // Emptied first, so the text read afterwards can only have come from the menu's copy.
    QApplication::clipboard()->clear();
    // The 咨询页 column has no display text, so the copy has to take the address from the value
    // behind the cell, query part included.
    QTest::mouseClick(m_view.viewport(), Qt::RightButton, {}, CellCentre(2, 4));
    EXPECT_TRUE(menuSeen);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://shop.example/v3?from=ad&x=1"));
    // The right click reports its row too, so the signal comes a second time, now with the third
    // record.
    ASSERT_EQ(bus.count(), 2);
    EXPECT_EQ(bus.at(1).at(0).value<MMonitorChatData*>(), m_records[2].get());
}

// Chats end, the table is shown afresh or sorted while the copy menu is
// open: what is copied and watched once it closes is the row the agent
// right-clicked, wherever it is now, and nothing once that row has left.
struct MenuRowCase
{
    // Leaves removes one chat by its id, Refilled clears the table and adds every record but one,
    // and Sorted reorders the rows without removing any.
    enum Meanwhile { Leaves, Refilled, Sorted };
    const char* name;
    int row;              // the row right-clicked, in its 关键词 or 咨询页 cell
    int column;
    Meanwhile meanwhile;
    const char* leaving;  // the chat that ends, or is left out of the refill
    const char* copied;   // the clipboard afterwards
    const char* reported; // the row watched afterwards, "" for none
};

TEST_F(MonitorChatTableViewTest, ARowLeavingOrMovingUnderTheOpenMenuLeavesItsNeighboursAlone)
{
    using C = MenuRowCase;
    // Row numbers go stale in these cases. When "v1" leaves, "v2" moves from row 1 to row 0 and
    // row 1 now shows "v3", so a remembered number would copy the neighbour. In the sorted case
    // ascending puts the greatest name first, giving v3, v2, v1, and the clicked "v1" ends at row
    // 2.
    const MenuRowCase cases[] = {
        {"row above leaves", 1, 4, C::Leaves, "v1", "https://shop.example/v2?from=ad&x=1", "v2"},
        {"clicked row leaves", 1, 4, C::Leaves, "v2", "before", ""},
        {"row below leaves", 1, 4, C::Leaves, "v3", "https://shop.example/v2?from=ad&x=1", "v2"},
        {"refilled without the row above", 1, 4, C::Refilled, "v1", "https://shop.example/v2?from=ad&x=1", "v2"},
        {"refilled without the clicked row", 1, 4, C::Refilled, "v2", "before", ""},
        {"sorted", 0, 5, C::Sorted, "", "kw-v1", "v1"},
    };
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    for (const MenuRowCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Brings the rows back to v1, v2, v3 before each case, whatever the case before it removed
        // or reordered.
        m_view.UpdateObject(QStringLiteral("CLEAR_TABLE"), nullptr);
        AddAll();
        QSignalSpy bus(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorChatItem);
        bool menuSeen = false;
        // The lambda may capture by reference because the mouse click below returns only once the
        // menu has closed, and by then the lambda has run.
        ChooseCopyOnceTheMenuIsUp(&menuSeen, [&] {
            if (row.meanwhile == C::Refilled) {
                m_view.UpdateObject(QStringLiteral("CLEAR_TABLE"), nullptr);
                for (auto& record : m_records) {
                    if (record->GetUserId() != QLatin1String(row.leaving))
                        m_view.UpdateObject(QStringLiteral("ADD_CHAT_INFO"), record.get());
                }
            } else if (row.meanwhile == C::Leaves) {
                m_view.UpdateValue(QStringLiteral("REMOVE_ITEM"), QString::fromLatin1(row.leaving));
            } else {
                m_view.sortByColumn(2, Qt::AscendingOrder);
            }
        });
        // A known text in place of an empty clipboard shows that nothing was copied: when the
        // clicked row has left, "before" must still be there.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(m_view.viewport(), Qt::RightButton, {}, CellCentre(row.row, row.column));
        EXPECT_TRUE(menuSeen);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), std::string(row.copied));
        QStringList reported;
        for (const QList<QVariant>& args : bus)
            reported << args.at(0).value<MMonitorChatData*>()->GetUserId();
        // The ids of all reports are joined, so the check covers their number too: no report gives
        // "", and a doubled one would give "v2,v2".
        EXPECT_EQ(reported.join(QLatin1Char(',')).toStdString(), std::string(row.reported));
    }
}

TEST_F(MonitorChatTableViewTest, WatchingWithoutItsRightIsRefused)
{
    // Replaces the rights given in SetUp with an empty set before the click, which must then
    // report no row.
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(PermissionsSetting());
    AddAll();
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    QSignalSpy bus(CommonSignalController::GetInstance(), &CommonSignalController::S_OnClickMonitorChatItem);
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, CellCentre(0, 5));
    EXPECT_EQ(bus.count(), 0);
    // The tip sits inside a top-level frame, so the search goes through the visible windows for
    // one that contains it.
    QWidget* tipFrame = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<UIMessageTip*>())
            tipFrame = window;
    }
    ASSERT_NE(tipFrame, nullptr);
    // The tip is a window of its own, so it is closed here and does not stay on screen for the
    // next test to find.
    tipFrame->close();
}

TEST_F(MonitorChatTableViewTest, HeaderKeepsWidthsAndFlipsOrderOnce)
{
    AddAll();
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    QHeaderView* header = m_view.horizontalHeader();
    ASSERT_NE(qobject_cast<UI_HeaderView*>(header), nullptr);
    header->resizeSection(5, 40);
    // Column 5 can't be made narrower than 120: asking for 40 gives 120, while 200 is above the
    // limit and is kept.
    EXPECT_EQ(header->sectionSize(5), 120);
    header->resizeSection(5, 200);
    EXPECT_EQ(header->sectionSize(5), 200);
    EXPECT_TRUE(m_view.isColumnHidden(0));

    // A point 10 pixels inside the section, away from the edge where a press would start resizing.
    // The position is in the coordinates of the header's viewport, so it allows for scrolling.
    const QPoint section9(header->sectionViewportPosition(9) + 10, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section9);
    EXPECT_EQ(header->sortIndicatorSection(), 9);
    // The first click on a new section must give ascending and the second descending. If one click
    // were handled twice, the order would already read descending here.
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section9);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

} // namespace
