/*
 * Checks the visitor monitoring part of the client, from the table model up to the dialogs around
 * it. The model tests turn a VisitorFixture into a record and hand it straight to
 * UIMonitorVisitorTableModel. The MonitorVisitorsControl tests emit visitor signals instead, and
 * read the rows that UIWSMonitorVisitorTableModel puts into its attached view. Commands sent are
 * read back from the TvprotoTesting log, and messages shown from m_messages; both grow until
 * cleared. The dialog tests drive child widgets found by object name and spy on the signals, so
 * renaming such a child breaks them.
 */
#include "ChatControlTestSupport.h"

#include "CommonSignalController.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "MCompanyInfoData.h"
#include "MMonitorVisitorData.h"
#include "PermissionsSetting.h"
#include "UICompanyInfoModel.h"
#include "UIMessageBox.h"
#include "UIMonitorVisitorFilterWnd.h"
#include "UIMonitorVisitorTableModel.h"
#include "UIMonitorVisitorTableView.h"
#include "UIPressGuard.h"
#include "UIShieldVisitorWnd.h"
#include "UIVisitorInfo.h"
#include "UIWSMonitorVisitorInviteWnd.h"
#include "UIWSMonitorVisitorTableModel.h"
#include "UI_TableViewItem_Widget_Btns.h"
#include "WidgetButtonPanel.h"

#include "TvTestClock.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPersistentModelIndex>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// The part of a visitor that differs between cases. The texts go through QLatin1String, so they
// must be plain ASCII; a test that needs a Chinese name overwrites that field afterwards.
// createTime is a count of milliseconds written as text.
struct VisitorFixture {
    const char* vid;
    EVISITORSTATUS status;
    const char* firstUrl;
    const char* lastUrl;
    const char* createTime;
};

// Derives the other identifying texts from the vid, so "v1" gives the static id "v1-st" and the
// name "v1-name". Referrer and IP are the same for each visitor made here, so a filter or sort on
// them can't tell two fixtures apart.
UIVisitorInfo VisitorInfoOf(const VisitorFixture& given)
{
    UIVisitorInfo info;
    info.Vid(QLatin1String(given.vid));
    info.StaticId(QLatin1String(given.vid) + QStringLiteral("-st"));
    info.VisitorName(QLatin1String(given.vid) + QStringLiteral("-name"));
    info.VisitorStatus(given.status);
    info.FirstActiveUrl(QLatin1String(given.firstUrl));
    info.LastActiveUrl(QLatin1String(given.lastUrl));
    info.CreateTime(QLatin1String(given.createTime));
    info.UrlRefer(QStringLiteral("http://search.example/?q=1"));
    info.Ip(QStringLiteral("10.1.2.3"));
    return info;
}

// The caller owns the record. The model takes the raw pointer and gives the same pointer back from
// GetDataById, so the record has to live for as long as the model's rows are read.
std::unique_ptr<MMonitorVisitorData> MonitorVisitorRow(const VisitorFixture& given)
{
    auto row = std::make_unique<MMonitorVisitorData>();
    row->FillFromVisitorInfo(VisitorInfoOf(given));
    return row;
}

// Reads a cell as text whatever type the model returns. An index outside the model is invalid and
// comes back as an empty string, which the checks of column 11 rely on.
QString Cell(const QAbstractItemModel& model, int row, int column, int role = Qt::DisplayRole)
{
    return model.data(model.index(row, column), role).toString();
}

// Spies of layoutChanged take its arguments' types.
void RegisterLayoutTypes()
{
    // Has to run before a QSignalSpy on layoutChanged is built, because the spy looks the argument
    // types up in its constructor and can't record a type it doesn't know.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

// ---- the table model -------------------------------------------------------

TEST(MonitorVisitorTableModel, CellsOfARow)
{
    UIMonitorVisitorTableModel model;
    // The tester listens to the model's signals and checks its structure after each change. In
    // Fatal mode an inconsistency aborts the run, so it guards the steps below without an
    // expectation of its own.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 11);
    // The eleven columns run from 0 to 10, so section 10 is the last with a title and section 11
    // is already outside. The vertical header counts from one: section 0 shows 1.
    EXPECT_EQ(model.headerData(10, Qt::Horizontal).toString(), QStringLiteral("操作"));
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_TRUE(model.headerData(11, Qt::Horizontal).toString().isEmpty());

    auto row = MonitorVisitorRow({"v1", E_VISITOR_STATUS_CHAT, "http://a.example/in", "http://a.example/now", "1000"});
    model.AddData(row.get());
    // The two roles of one cell can differ. Columns 2 and 3 display nothing, since widgets stand
    // over them in the view, and keep their address under UserRole; column 1 gives the vid there
    // instead of the name. The time in column 7 is converted here with the local time zone too, so
    // the expected text fits whatever zone the machine is in.
    const struct {
        int column;
        int role;
        QString value;
    } cells[] = {
        {0, Qt::DisplayRole, "v1"},
        {1, Qt::UserRole, "v1"},
        {2, Qt::DisplayRole, ""},
        {2, Qt::UserRole, "http://a.example/in"},
        {3, Qt::DisplayRole, ""},
        {3, Qt::UserRole, "http://a.example/now"},
        {5, Qt::DisplayRole, "http://search.example/?q=1"},
        {6, Qt::DisplayRole, QStringLiteral("会话中")},
        {6, Qt::UserRole, "2"},
        {7, Qt::DisplayRole, QDateTime::fromMSecsSinceEpoch(1000).toString("hh:mm:ss")},
        {7, Qt::UserRole, "1000"},
        {10, Qt::DisplayRole, ""},
        {11, Qt::DisplayRole, ""},
    };
    for (const auto& cell : cells)
        EXPECT_EQ(Cell(model, 0, cell.column, cell.role), cell.value) << cell.column << "/" << cell.role;
    // Columns 0 and 10 have no key. They are also the two columns for which
    // SortKeepsPersistentIndexesWithTheirVisitors expects no layout change.
    EXPECT_EQ(model.GetColumnKey(3), QStringLiteral("lastActiveUrl"));
    EXPECT_TRUE(model.GetColumnKey(0).isEmpty());
    EXPECT_TRUE(model.GetColumnKey(10).isEmpty());
}

// A cell is one line: a name with line or paragraph separators shows them as blanks.
TEST(MonitorVisitorTableModel, ANameWithLineBreaksShowsOnOneLine)
{
    UIMonitorVisitorTableModel model;
    UIVisitorInfo info = VisitorInfoOf({"v1", E_VISITOR_STATUS_CHAT, "http://a.example/in", "http://a.example/now", "1000"});
    info.VisitorName(QStringLiteral("王\u2028先生\n\u2029x"));
    MMonitorVisitorData row;
    row.FillFromVisitorInfo(info);
    model.AddData(&row);
    ASSERT_EQ(model.GetColumnKey(1), QStringLiteral("name"));
    EXPECT_EQ(Cell(model, 0, 1), QStringLiteral("王 先生  x"));
}

// The visitor's name and the keyword he searched with are his own texts: a
// mobile number in either is hidden as in the chat lists; the record keeps
// them whole.
TEST(MonitorVisitorTableModel, NameAndSearchKeywordHideMobileNumbersWhenTheCompanyDoes)
{
    UIMonitorVisitorTableModel model;
    UIVisitorInfo info = VisitorInfoOf({"v1", E_VISITOR_STATUS_CHAT, "http://a.example/in", "http://a.example/now", "1000"});
    info.VisitorName(QStringLiteral("何先生13912345678"));
    info.KeyWord(QStringLiteral("15800001111 退货"));
    MMonitorVisitorData row;
    row.FillFromVisitorInfo(info);
    model.AddData(&row);
    // These settings belong to the shared service and not to the model, so a change made here
    // would be seen by later tests; the loop below ends with the hiding switched to "0".
    DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
    settings->MobileHiddenTime(QStringLiteral("0"));
    const struct
    {
        const char* key;
        int column;
        const char* hidden;
        const char* whole;
    } cells[] = {
        {"name", 1, "何先生139****5678", "何先生13912345678"},
        {"keyWord", 4, "158****1111 退货", "15800001111 退货"},
    };
    // The setting is switched while the row is already in the model, and the next read must follow
    // it. So the digits are masked when the cell is read, not when the record is filled. The first
    // three and last four digits stay: 13912345678 becomes 139****5678, and the text around the
    // number is untouched.
    for (const auto& cell : cells) {
        ASSERT_EQ(model.GetColumnKey(cell.column), QLatin1String(cell.key));
        settings->MobileHidden(QStringLiteral("1"));
        EXPECT_EQ(Cell(model, 0, cell.column), QString::fromUtf8(cell.hidden)) << cell.key;
        settings->MobileHidden(QStringLiteral("0"));
        EXPECT_EQ(Cell(model, 0, cell.column), QString::fromUtf8(cell.whole)) << cell.key;
    }
    // Read from the record itself, past the model, to show that masking the cell did not alter the
    // stored keyword.
    EXPECT_EQ(row.GetInfoByKey(QStringLiteral("keyWord")), QStringLiteral("15800001111 退货"));
}

TEST(MonitorVisitorTableModel, StatusTexts)
{
    // The last two values share one text: a status without a wording of its own falls back to
    // "其他".
    const std::pair<EVISITORSTATUS, const char*> statuses[] = {{E_VISITOR_STATUS_BROWSE, "浏览中"},
                                                               {E_VISITOR_STATUS_CHAT, "会话中"},
                                                               {E_VISITOR_STATUS_INVITE, "邀请中"},
                                                               {E_VISITOR_STATUS_OTHER4, "其他"},
                                                               {E_VISITOR_STATUS_NONE, "其他"}};
    for (const auto& [status, text] : statuses) {
        // The model is new in each pass because the vid is the same; the label is then read from
        // row 0 of a model with one row.
        UIMonitorVisitorTableModel model;
        auto row = MonitorVisitorRow({"v1", status, "", "", "0"});
        model.AddData(row.get());
        EXPECT_EQ(Cell(model, 0, 6), QString::fromUtf8(text));
    }
}

TEST(MonitorVisitorTableModel, OneRowPerVisitorAndRemoval)
{
    UIMonitorVisitorTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto first = MonitorVisitorRow({"v1", E_VISITOR_STATUS_BROWSE, "", "", "0"});
    auto second = MonitorVisitorRow({"v1", E_VISITOR_STATUS_CHAT, "", "", "0"});
    auto other = MonitorVisitorRow({"v2", E_VISITOR_STATUS_BROWSE, "", "", "0"});
    // Five calls leave two rows. The same record twice is one row, a second record with the vid
    // "v1" takes the place of the first without moving it from row 0, and a null pointer is
    // ignored.
    model.AddData(first.get());
    model.AddData(first.get());
    model.AddData(other.get());
    model.AddData(second.get());
    model.AddData(nullptr);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.GetDataById("v1"), second.get());
    EXPECT_EQ(Cell(model, 0, 0), QStringLiteral("v1"));

    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    // An unknown vid must not announce a removal, or a view would drop a row that is still there.
    model.RemoveDataById("nobody");
    EXPECT_EQ(removed.count(), 0);
    model.RemoveDataById("v1");
    // One row goes, so the rows around keep their selection.
    ASSERT_EQ(removed.count(), 1);
    // Argument 1 of rowsRemoved is the first removed row; "v1" had kept row 0 although its record
    // was replaced.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Cell(model, 0, 0), QStringLiteral("v2"));
    EXPECT_EQ(model.GetDataById("v1"), nullptr);
}

TEST(MonitorVisitorTableModel, SortOrderIsReversedAndTextual)
{
    UIMonitorVisitorTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The times are chosen so that number and text order disagree: 1000 is greater than 999, but
    // as text "999" is greater because '9' is above '1'.
    auto a = MonitorVisitorRow({"a", E_VISITOR_STATUS_BROWSE, "", "http://b", "1000"});
    auto b = MonitorVisitorRow({"b", E_VISITOR_STATUS_CHAT, "", "http://a", "999"});
    model.AddData(a.get());
    model.AddData(b.get());
    // Ascending puts the greatest key first, the reverse of the usual meaning. The last case also
    // shows that the status column doesn't sort by its label: "浏览中" starts with a higher code
    // point than "会话中", so by label "a" would come first, yet "b" is expected.
    const struct {
        int column;
        Qt::SortOrder order;
        const char* firstVid;
    } sorts[] = {
        {7, Qt::AscendingOrder, "b"},  // the text "999" is the greater
        {7, Qt::DescendingOrder, "a"},
        {3, Qt::AscendingOrder, "a"},  // "http://b" first
        {3, Qt::DescendingOrder, "b"},
        {6, Qt::AscendingOrder, "b"},
    };
    RegisterLayoutTypes();
    for (const auto& sort : sorts) {
        // Built anew for each sort, so the count of one belongs to this sort alone.
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.sort(sort.column, sort.order);
        EXPECT_EQ(Cell(model, 0, 0), QLatin1String(sort.firstVid)) << sort.column << " " << sort.order;
        EXPECT_EQ(layout.count(), 1);
    }
    model.sort(10, Qt::AscendingOrder); // no defined order, but still two rows
    EXPECT_EQ(model.rowCount(), 2);
}

// A header sort moves the rows as a layout change: every persistent index
// (the view's selection, current cell and cell widgets hold them) stays on
// its visitor, and so do they when a row leaves or arrives afterwards; an
// arrival goes last, where the table has always put it.
TEST(MonitorVisitorTableModel, SortKeepsPersistentIndexesWithTheirVisitors)
{
    // Times and states are picked to collide: v2 and v4 share the time "100", and the states pair
    // v1 with v3 and v2 with v4. Only then can the cases show what happens to equal keys.
    const VisitorFixture visitors[] = {
        {"v1", E_VISITOR_STATUS_BROWSE, "", "", "300"},
        {"v2", E_VISITOR_STATUS_CHAT, "", "", "100"},
        {"v3", E_VISITOR_STATUS_BROWSE, "", "", "200"},
        {"v4", E_VISITOR_STATUS_CHAT, "", "", "100"},
    };
    // Equal keys keep their order in both directions. By time, ascending gives v1, v3, v2, v4 and
    // descending v2, v4, v3, v1; simply turning the first list round would have put v4 before v2.
    // For a column without a key the rows stay put and no layout change is sent.
    const struct {
        const char* name;
        int column;
        Qt::SortOrder order;
        QStringList vids;
        int layoutChanges;
    } cases[] = {
        // Ascending puts the greatest text first; equal keys keep their order.
        {"ascending", 7, Qt::AscendingOrder, {"v1", "v3", "v2", "v4"}, 1},
        {"descending", 7, Qt::DescendingOrder, {"v2", "v4", "v3", "v1"}, 1},
        {"names", 1, Qt::AscendingOrder, {"v4", "v3", "v2", "v1"}, 1},
        {"equal keys", 6, Qt::AscendingOrder, {"v2", "v4", "v1", "v3"}, 1},
        {"buttons column", 10, Qt::DescendingOrder, {"v1", "v2", "v3", "v4"}, 0},
        {"hidden id column", 0, Qt::AscendingOrder, {"v1", "v2", "v3", "v4"}, 0},
    };
    RegisterLayoutTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIMonitorVisitorTableModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Owns the records for the whole case. When the vector grows it moves the unique_ptrs but
        // not the records, so the pointers already given to the model stay good.
        std::vector<std::unique_ptr<MMonitorVisitorData>> records;
        for (const VisitorFixture& given : visitors) {
            records.push_back(MonitorVisitorRow(given));
            model.AddData(records.back().get());
        }
        // One persistent cell per row in a column of its own, as a view holds them.
        QMap<QString, QPersistentModelIndex> held;
        // Rows 0 to 3 get the columns 1, 4, 7 and 10, the last being the highest the model has.
        // With different columns, an index that was moved to the wrong cell shows up by its column
        // as well as by its row.
        for (int row = 0; row < model.rowCount(); ++row)
            held.insert(Cell(model, row, 0), QPersistentModelIndex(model.index(row, 1 + row * 3)));
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        // Stays at zero through the sort: the rows move, and their contents must not be reported
        // as changed instead.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        model.sort(c.column, c.order);
        QStringList order;
        for (int row = 0; row < model.rowCount(); ++row)
            order << Cell(model, row, 0);
        EXPECT_EQ(order, c.vids);
        EXPECT_EQ(layout.count(), c.layoutChanges);
        EXPECT_EQ(changed.count(), 0);
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            // Recovers the column the index started with from the vid: "v3" gives 3 - 1 = 2, and 1
            // + 2 * 3 = 7. The row may change in a sort, the column may not.
            const int arrival = it.key().mid(1).toInt() - 1;
            ASSERT_TRUE(it.value().isValid()) << it.key().toStdString();
            EXPECT_EQ(Cell(model, it.value().row(), 0), it.key());
            EXPECT_EQ(it.value().column(), 1 + arrival * 3);
        }

        // After the sort a visitor leaves and another arrives.
        model.RemoveDataById(QStringLiteral("v3"));
        // With the time "999" this visitor would come first if the model went on sorting by time
        // ascending. He is expected last, so a sort orders the rows present at that moment and
        // later arrivals are appended.
        auto late = MonitorVisitorRow({"v5", E_VISITOR_STATUS_BROWSE, "", "", "999"});
        model.AddData(late.get());
        // Removing the row invalidates its own index, while the indexes of the remaining visitors
        // shift with their rows and still find them.
        EXPECT_FALSE(held.value(QStringLiteral("v3")).isValid());
        EXPECT_EQ(Cell(model, model.rowCount() - 1, 0), QStringLiteral("v5"));
        for (const QString& vid : {QStringLiteral("v1"), QStringLiteral("v2"), QStringLiteral("v4")})
            EXPECT_EQ(Cell(model, held.value(vid).row(), 0), vid);
    }
}

// ---- the supervision model and its batch invitation --------------------------

class MonitorVisitorsControl : public ChatControlTest::ControlFixture
{
protected:
    // Both ways a message can reach the user end in m_messages in the form "title|text": the
    // function given to the model, and the modal box, which is answered while the test runs. The
    // view is attached last, after the model is initialised and its messages are caught.
    void SetUp() override
    {
        ChatControlTest::ControlFixture::SetUp();
        m_model = std::make_unique<UIWSMonitorVisitorTableModel>();
        m_model->Init();
        m_model->SetMessageFunction([this](const QString& title, const QString& text) {
            m_messages << title + QLatin1Char('|') + text;
        });
        // The controller's confirmation comes in a modal message box.
        AnswerWindows<UIMessageBox>([this](UIMessageBox* box) {
            m_messages << box->windowTitle() + QLatin1Char('|') + box->Content();
        });
        m_model->Attach(&m_view);
    }

    void TearDown() override
    {
        // The answering function from SetUp captures this fixture, so it is replaced before the
        // fixture goes away.
        AnswerWindows<UIMessageBox>(nullptr);
        // Left to member order, the view would be destroyed before the model that is attached to
        // it, because members go in reverse. Resetting here ends the model while the view still
        // exists, and before the base fixture is torn down.
        m_model.reset();
        ChatControlTest::ControlFixture::TearDown();
    }

    // Announces a visitor by the shared signal that the model listens to. The same call with a
    // known vid is an update. The tests read the rows right after it, so they count on the signal
    // being handled at once.
    void Arrive(const VisitorFixture& given)
    {
        emit CommonSignalController::GetInstance()->S_AddVisitor(VisitorInfoOf(given));
    }

    // Reduces the command log to the conversation commands, in the order sent and written as
    // "v1:invite". The log isn't emptied here, so a test that wants just the latest step has to
    // call ClearCommands before it.
    QStringList InvitedVisitors() const
    {
        QStringList out;
        for (const TvprotoTesting::Command& command : TvprotoTesting::Commands()) {
            if (command.name == QLatin1String("DoExecConversationCmd"))
                out << command.Arg("visitorId") + QLatin1Char(':') + command.Arg("command");
        }
        return out;
    }

    std::unique_ptr<UIWSMonitorVisitorTableModel> m_model;
    UIMonitorVisitorTableView m_view;
    // Everything told to the user since the last clear(), in order.
    QStringList m_messages;
};

TEST_F(MonitorVisitorsControl, RowsFollowTheVisitorsAndTheFilter)
{
    QSignalSpy counts(&m_view, &UIMonitorVisitorTableView::S_OnViewCountChanged);
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/a", "0"});
    Arrive({"v2", E_VISITOR_STATUS_BROWSE, "http://blog/in", "http://blog/b", "0"});
    EXPECT_EQ(m_view.TableModel()->rowCount(), 2);
    // The same vid again, now with another state and page: the row count stays at two and the row
    // takes the new page.
    Arrive({"v1", E_VISITOR_STATUS_CHAT, "http://shop/in", "http://shop/c", "0"});
    EXPECT_EQ(m_view.TableModel()->rowCount(), 2);
    EXPECT_EQ(m_view.TableModel()->GetDataById("v1")->GetInfoByKey("lastActiveUrl"), QStringLiteral("http://shop/c"));

    CommInfo filter;
    filter.SetValueByKey("firstUrl", "shop");
    m_model->ApplyFilter(QString(), filter);
    EXPECT_EQ(m_view.TableModel()->rowCount(), 1);
    // The model still holds both visitors; the filter just decides which of them are in the table.
    EXPECT_EQ(m_model->GetItemCount(), 2);

    // The visitor leaving was the one shown. The other stays filtered out, so the table is empty
    // and the last count announced is 0, not the 1 visitor still held.
    emit CommonSignalController::GetInstance()->S_DelVisitor("v1");
    EXPECT_EQ(m_view.TableModel()->rowCount(), 0);
    EXPECT_EQ(counts.last().at(0).toInt(), 0);
}

TEST_F(MonitorVisitorsControl, BatchInvitationMatchesThePagesOnlyAndTakesEveryHeldRow)
{
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/a", "0"});
    Arrive({"v2", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://blog/b", "0"});
    Arrive({"v3", E_VISITOR_STATUS_CHAT, "http://shop/in", "http://shop/a", "0"});
    Arrive({"v4", E_VISITOR_STATUS_OTHER4, "http://shop/in", "http://shop/a", "0"});
    CommInfo hideAll;
    hideAll.SetValueByKey("ip", "no-such-ip");
    m_model->ApplyFilter(QString(), hideAll); // hidden rows are invited too

    // An empty text matches any page, and when both are given both must match: "shop" with "blog"
    // leaves v2, the one visitor whose last page is on the blog. Case counts, so "Shop" finds
    // nobody. The invitations are expected in the order of arrival.
    const struct {
        const char* first;
        const char* last;
        const char* type;
        const char* message;
        QStringList invited;
    } cases[] = {
        // Both texts empty: every held visitor, whatever its state.
        {"", "", "", "提示|已成功对4个访客发出邀请！", {"v1:invite", "v2:invite", "v3:invite", "v4:invite"}},
        {"nowhere", "", "", "提示|没有找到符合条件的访客！", {}},
        {"Shop", "", "", "提示|没有找到符合条件的访客！", {}},
        {"shop", "blog", "", "提示|已成功对1个访客发出邀请！", {"v2:invite"}},
        // The type takes no part.
        {"", "shop/a", "", "提示|已成功对3个访客发出邀请！", {"v1:invite", "v3:invite", "v4:invite"}},
        {"", "shop/a", "1", "提示|已成功对3个访客发出邀请！", {"v1:invite", "v3:invite", "v4:invite"}},
    };
    for (const auto& c : cases) {
        // Both logs are cleared, so the comparisons below also prove that a batch ends in exactly
        // one message, however many visitors it invited.
        m_messages.clear();
        TvprotoTesting::ClearCommands();
        m_model->InviteVisitorsByUrl(QLatin1String(c.first), QLatin1String(c.last), QLatin1String(c.type));
        EXPECT_EQ(m_messages, QStringList{QString::fromUtf8(c.message)}) << c.first << "|" << c.last;
        EXPECT_EQ(InvitedVisitors(), c.invited) << c.first << "|" << c.last;
    }
}

TEST_F(MonitorVisitorsControl, TableInvitationIsConfirmedOnlyByTheAnswer)
{
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/a", "0"});
    // The button cell is used on its own here, outside a table, and takes its visitor from the
    // record it is given.
    UI_TableViewItem_Widget_Btns buttons;
    buttons.SetMonitorVisitorData(m_view.TableModel()->GetDataById("v1"));
    buttons.findChild<QToolButton*>("m_inviteBtn")->click();
    EXPECT_TRUE(m_messages.isEmpty()); // nothing before the service answered
    // The answer comes in later through the event loop, so the test waits for the message with a
    // limit of ten seconds instead of reading it straight away.
    TV_TRY_ASSERT_TRUE(!m_messages.isEmpty(), 10000);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("提示|邀请对话发送成功！")});
    EXPECT_EQ(InvitedVisitors(), QStringList{"v1:invite"});

    m_messages.clear();
    // The direct button takes the same path of a request followed by an answer, but has its own
    // confirmation text.
    buttons.findChild<QToolButton*>("m_directBtn")->click();
    TV_TRY_ASSERT_TRUE(!m_messages.isEmpty(), 10000);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("提示|直接邀请对话发送成功！")});

    // Without the right nothing is sent and nothing confirmed.
    m_messages.clear();
    TvprotoTesting::ClearCommands();
    // With an empty set of rights the click is turned down on the spot, so the checks follow
    // without a wait: no command in the log and a single tip.
    Grant({});
    buttons.findChild<QToolButton*>("m_inviteBtn")->click();
    EXPECT_TRUE(InvitedVisitors().isEmpty());
    EXPECT_EQ(Tips().size(), 1);
}

TEST_F(MonitorVisitorsControl, SelectedVisitorIsInvited)
{
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/a", "0"});
    // Nobody has been chosen yet, so this must send nothing rather than fall back on a row of the
    // table.
    m_model->InviteSelectedVisitor();
    EXPECT_TRUE(InvitedVisitors().isEmpty());
    // The model learns the chosen visitor from this signal and not from the view's selection,
    // which stays untouched in this test. The forced variant then sends its own command,
    // "forceInvite".
    emit CommonSignalController::GetInstance()->S_OnClickMonitorVisitorItem(m_view.TableModel()->GetDataById("v1"));
    m_model->ForceInviteSelectedVisitor();
    EXPECT_EQ(InvitedVisitors(), QStringList{"v1:forceInvite"});
}

// The agent selects a visitor, then sorts by a header: the selection, the
// current row and the row's buttons go with the visitor, and the buttons of
// the selected row and the page's own invitation both reach him.
TEST_F(MonitorVisitorsControl, AHeaderSortKeepsTheSelectionAndTheRowButtonsWithTheVisitor)
{
    // By time, ascending, these become v2, v3, v1: the visitor in row 0 ends in row 2, so a
    // selection that merely stayed at its row number would point at v2.
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "", "", "100"});
    Arrive({"v2", E_VISITOR_STATUS_BROWSE, "", "", "300"});
    Arrive({"v3", E_VISITOR_STATUS_BROWSE, "", "", "200"});
    const QAbstractItemModel* model = m_view.model();
    const int buttonsColumn = 10;
    m_view.resize(1800, 400);
    m_view.show();
    // The cell widgets are put in as rows are painted, so the window has to be on screen before
    // they can be found. Waiting for the one in the last row gives the painting time to reach the
    // end of the table.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    TV_TRY_ASSERT_TRUE(m_view.indexWidget(model->index(2, buttonsColumn)) != nullptr, 5000);
    // Kept to compare by address after the sort, which tells a widget that moved along from a new
    // one made for the same cell.
    QWidget* hisButtons = m_view.indexWidget(model->index(0, buttonsColumn));
    // A real click in the name column, which has no widget over it, so the press reaches the table
    // itself and selects the row.
    QTest::mouseClick(m_view.viewport(), Qt::LeftButton, {}, m_view.visualRect(model->index(0, 1)).center());
    ASSERT_EQ(m_view.selectionModel()->selectedRows().value(0).row(), 0);

    // "进入时间": ascending on the first click, the greatest time first.
    QHeaderView* header = m_view.horizontalHeader();
    const int timeColumn = 7;
    // Aims at the middle of the section as it is placed in the header's viewport, so the sort
    // starts the way it does for the user and not by a call to sort().
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(timeColumn) + header->sectionSize(timeColumn) / 2,
                             header->height() / 2));
    ASSERT_EQ(Cell(*model, 0, 0), QStringLiteral("v2"));
    ASSERT_EQ(Cell(*model, 2, 0), QStringLiteral("v1"));
    const QModelIndexList selected = m_view.selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(Cell(*model, selected.first().row(), 0).toStdString(), "v1");
    EXPECT_EQ(Cell(*model, m_view.currentIndex().row(), 0).toStdString(), "v1");
    EXPECT_EQ(m_view.indexWidget(model->index(2, buttonsColumn)), hisButtons);

    // The row repaints, then the agent clicks 邀请 in the row he selected.
    m_view.viewport()->repaint();
    // Fetched again through the selected row after the repaint, because painting might have put in
    // or refilled a widget. The click has to work for what stands in that cell now.
    auto* buttons = qobject_cast<UI_TableViewItem_Widget_Btns*>(
        m_view.indexWidget(model->index(selected.first().row(), buttonsColumn)));
    ASSERT_NE(buttons, nullptr);
    TvprotoTesting::ClearCommands();
    buttons->findChild<QToolButton*>("m_inviteBtn")->click();
    // Goes by the visitor the model remembered from the mouse click before the sort, while the
    // button goes by its own record. Both have to name v1, in the order of the two calls.
    m_model->ForceInviteSelectedVisitor();
    EXPECT_EQ(InvitedVisitors().join(QLatin1Char(' ')).toStdString(), "v1:invite v1:forceInvite");
}

// A visitor comes while the rows stand: the table puts his row's links and
// buttons in as it paints it, and they stand in his own cells from that
// paint on. Left where a new widget stands until the table lays its rows out
// again (the viewport's corner, over the first row), they showed over the
// first visitor a moment, and a press there invited the one who had just come.
TEST_F(MonitorVisitorsControl, TheCellsOfARowThatComesStandInItsRowFromItsFirstPaint)
{
    // Time is moved by hand here, so the settling time of the press guard passes without real
    // waiting.
    TvTestClock clock;
    UIPressGuard::Install();
    for (const char* vid : {"v1", "v2", "v3"})
        Arrive({vid, E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/a", "0"});
    const QAbstractItemModel* model = m_view.model();
    const int buttonsColumn = 10;
    m_view.resize(1800, 400);
    m_view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view, TvTestTime::Scaled(5000)));
    TV_TRY_ASSERT_TRUE(m_view.indexWidget(model->index(2, buttonsColumn)) != nullptr, 5000);
    m_view.viewport()->repaint();
    clock.Advance(1000);

    // He comes, and the table paints before its next layout.
    Arrive({"v4", E_VISITOR_STATUS_BROWSE, "http://shop/in", "http://shop/b", "0"});
    // repaint() paints at once without going back to the event loop, so a layout that is merely
    // scheduled can't run first and put the new widgets right. An update() here would hide the
    // case under test.
    m_view.viewport()->repaint();
    for (int column : {2, 3, buttonsColumn}) {
        const QWidget* widget = m_view.indexWidget(model->index(3, column));
        ASSERT_NE(widget, nullptr) << column;
        // The cell is computed from the table's own row and column positions. A widget left in the
        // viewport's corner would have its top at the first row instead of row 3, and fail the
        // comparison of the tops.
        const QRect cell(m_view.columnViewportPosition(column), m_view.rowViewportPosition(3),
                         m_view.columnWidth(column), m_view.rowHeight(3));
        EXPECT_TRUE(widget->isVisible()) << column;
        EXPECT_TRUE(cell.contains(widget->geometry().center())) << column;
        EXPECT_EQ(widget->geometry().top(), cell.top()) << column;
    }

    // Once the rows stood, his 邀请 invites him, the visitor of the row drawn there.
    clock.Advance(UIPressGuard::kSettleMs + 100);
    auto* invite = m_view.indexWidget(model->index(3, buttonsColumn))->findChild<QToolButton*>("m_inviteBtn");
    ASSERT_NE(invite, nullptr);
    // Takes the point where the button is drawn and asks the table which row lies there, so the
    // visitor under the pointer and the visitor invited are found independently of each other.
    const QPoint spot = invite->mapTo(m_view.viewport(), invite->rect().center());
    const QString drawnThere = Cell(*model, m_view.rowAt(spot.y()), 0);
    TvprotoTesting::ClearCommands();
    // The click goes to the window and not to the button, so Qt decides which widget lies under
    // that point. A stray widget on top would receive the press, which a click() on the button
    // could never show.
    QTest::mouseClick(m_view.windowHandle(), Qt::LeftButton, Qt::NoModifier, m_view.viewport()->mapTo(&m_view, spot));
    EXPECT_EQ(drawnThere, QStringLiteral("v4"));
    EXPECT_EQ(InvitedVisitors(), QStringList{QStringLiteral("v4:invite")});
}

TEST_F(MonitorVisitorsControl, ButtonsFollowTheVisitorStatus)
{
    Arrive({"v1", E_VISITOR_STATUS_BROWSE, "", "", "0"});
    UI_TableViewItem_Widget_Btns buttons;
    buttons.SetMonitorVisitorData(m_view.TableModel()->GetDataById("v1"));
    // isHidden() is asked because this widget is never shown: isVisible() would be false for the
    // button in both states, whereas isHidden() tells whether it was hidden explicitly.
    EXPECT_FALSE(buttons.findChild<QToolButton*>("m_inviteBtn")->isHidden());
    EXPECT_TRUE(buttons.findChild<QLabel*>("label_text")->isHidden());
    Arrive({"v1", E_VISITOR_STATUS_CHAT, "", "", "0"});
    // The record is fetched and set again after the update, since the widget is expected to show
    // the new state once it is given the data.
    buttons.SetMonitorVisitorData(m_view.TableModel()->GetDataById("v1"));
    EXPECT_TRUE(buttons.findChild<QToolButton*>("m_inviteBtn")->isHidden());
    EXPECT_FALSE(buttons.findChild<QLabel*>("label_text")->isHidden());
}

// ---- the company strip ----------------------------------------------------------

TEST_F(MonitorVisitorsControl, CompanyInformationWithoutAUserAndViewCount)
{
    UICompanyInfoModel model;
    // Leaves the session without a user, which the assertion confirms before the model is
    // initialised in that state.
    TvprotoTesting::Reset();
    ASSERT_EQ(SessionService::GetInstance()->UserInfo(), nullptr);
    model.InitCompanyInfo(); // the session may have no user: texts stay empty
    ASSERT_NE(model.GetCompanyInfo(), nullptr);
    EXPECT_EQ(model.GetCompanyInfo()->GetViewCount(), QStringLiteral("0"));
    // A visitor without any data still counts as one view; the count depends on the arrival and
    // not on what the visitor contains.
    model.R_AddVisitor(UIVisitorInfo());
    EXPECT_EQ(model.GetCompanyInfo()->GetViewCount(), QStringLiteral("1"));
    CommInfo company;
    company.SetValueByKey("viewCount", "12");
    // The stored count replaces the running one: after one arrival and a stored 12 the result is
    // 12, not 13. It is taken over when R_GetCompanyInfoEnd is called.
    Data()->PersonalConfigService()->SetCompanyInfoSetting(company);
    model.R_GetCompanyInfoEnd();
    EXPECT_EQ(model.GetCompanyInfo()->GetViewCount(), QStringLiteral("12"));
}

// ---- the dialogs ------------------------------------------------------------------

TEST(MonitorVisitorFilterWnd, KeysAndLoading)
{
    UIMonitorVisitorFilterWnd dialog;
    QSignalSpy filters(&dialog, &UIMonitorVisitorFilterWnd::S_OnSettingMVFilter);
    QSignalSpy closed(&dialog, &UIMonitorVisitorFilterWnd::S_Closed);
    CommInfo stored;
    stored.SetValueByKey("visitorType", "3");
    // A device type without a button of its own leaves the "all" button checked.
    stored.SetValueByKey("deviceType", "9");
    stored.SetValueByKey("area", "Hangzhou");
    stored.SetValueByKey("isSave", "1");
    // The check box stays off with false as the first argument although the stored information has
    // isSave at "1", and what is sent later follows the box: isSave comes out as "0".
    dialog.SetFilterInfo(false, stored);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("m_visitorTypeOldRBtn")->isChecked());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("m_deviceTypeAllRBtn")->isChecked());
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("m_checkBox")->isChecked());
    dialog.findChild<QLineEdit*>("m_ipLineEdit")->setText("  10.0  ");
    dialog.findChild<QRadioButton*>("m_deviceTypePhoneRBtn")->setChecked(true);

    dialog.findChild<QToolButton*>("m_okBtn")->click();
    ASSERT_EQ(filters.count(), 1);
    EXPECT_EQ(closed.count(), 1);
    // The filter is the second argument of the signal. The values are those of the widgets at the
    // time of the click: the phone button gives "3" and the IP loses the blanks around it.
    const CommInfo info = filters.at(0).at(1).value<CommInfo>();
    const std::pair<const char*, const char*> expected[] = {
        {"visitorType", "3"}, {"deviceType", "3"}, {"area", "Hangzhou"}, {"firstUrl", ""}, {"lastUrl", ""},
        {"keyWord", ""},      {"refUrl", ""},      {"ip", "10.0"},       {"isSave", "0"}};
    // Texts left empty are sent as keys with empty values. The loop checks the nine expected keys,
    // and the size makes sure that no further one has come along.
    EXPECT_EQ(info.InfoMap().size(), 9);
    for (const auto& [key, value] : expected)
        EXPECT_EQ(info.GetValueByKey(key), QLatin1String(value)) << key;

    // Cancelling closes without sending: the filter count stays at one while the closed count goes
    // from one to two.
    dialog.findChild<QToolButton*>("m_cancelBtn")->click();
    EXPECT_EQ(filters.count(), 1);
    EXPECT_EQ(closed.count(), 2);
}

TEST(MonitorVisitorInviteWnd, SendsTrimmedPagesAndTheBrowsingType)
{
    auto* dialog = new UIWSMonitorVisitorInviteWnd;
    QSignalSpy invites(dialog, &UIWSMonitorVisitorInviteWnd::S_OnInviteVisitor);
    // Trimming affects the ends and keeps the blank in the middle, so "  shop in " is sent as
    // "shop in".
    dialog->findChild<QLineEdit*>("m_firstUrlLineEdit")->setText("  shop in ");
    dialog->findChild<QToolButton*>("m_okBtn")->click();
    ASSERT_EQ(invites.count(), 1);
    EXPECT_EQ(invites.at(0).at(0).toString(), QStringLiteral("shop in"));
    // The third argument is the visitor type. It goes out empty, and the panel for choosing a
    // state is hidden to match.
    EXPECT_TRUE(invites.at(0).at(2).toString().isEmpty());
    EXPECT_TRUE(dialog->findChild<QWidget*>("visitorStatePanel")->isHidden());
    delete dialog;
}

// Gives each test a home directory of its own through ScopedHome. If that can't be set up, the
// fatal assertion in SetUp keeps the test body from running.
class MonitorShieldVisitorWnd : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_home.IsValid()); }
    static void SetDays(const char* value)
    {
        // Starts from an empty CommInfo, so a null value means that the key is absent from the
        // setting and not that it is there with an empty text.
        CommInfo settings;
        if (value)
            settings.SetValueByKey("seieldnums", QLatin1String(value));
        DbUiService::GetInstance()->PersonalConfigService()->SetUserOtherSetting(settings);
    }
    TestSupport::ScopedHome m_home;
};

TEST_F(MonitorShieldVisitorWnd, ExpiryFromTheSetting)
{
    // The setting is a number of days added to today: "7" gives the date a week ahead. A text that
    // isn't a number and a missing key both count as 0, so the date is today.
    const std::pair<const char*, int> cases[] = {{"7", 7}, {"x7", 0}, {nullptr, 0}};
    for (const auto& [value, days] : cases) {
        // The setting has to be stored before the dialog is built, because the date is expected to
        // be right straight after construction.
        SetDays(value);
        UIShieldVisitorWnd dialog;
        EXPECT_EQ(dialog.findChild<QDateEdit*>("m_dateEdit")->date(), QDate::currentDate().addDays(days))
            << (value ? value : "(none)");
    }
}

TEST_F(MonitorShieldVisitorWnd, ResultsAndRefusals)
{
    SetDays("2");
    UIShieldVisitorWnd dialog;
    // The IP is left empty on purpose, so that shielding by IP has nothing to work on.
    dialog.SetVisitorInfo("st1", "", "c1");
    QSignalSpy results(&dialog, &UIShieldVisitorWnd::S_ShieldVisitorFinished);
    QSignalSpy closed(&dialog, &UIShieldVisitorWnd::S_Closed);
    auto* date = dialog.findChild<QDateEdit*>("m_dateEdit");
    auto* error = dialog.findChild<QLabel*>("m_errorLabel");

    // By IP without an IP: refused, the dialog stays.
    dialog.findChild<QRadioButton*>("m_ipRadioBtn")->setChecked(true);
    dialog.findChild<QToolButton*>("m_okBtn")->click();
    EXPECT_EQ(results.count(), 0);
    EXPECT_FALSE(error->isHidden());

    // An expiry in the past: refused.
    dialog.findChild<QRadioButton*>("m_idRadioBtn")->setChecked(true);
    // Yesterday, so just outside the permitted range. Switching to the id first takes the missing
    // IP out of play, and the date alone is the reason for the refusal.
    date->setDate(QDate::currentDate().addDays(-1));
    dialog.findChild<QToolButton*>("m_shieldBtn")->click();
    EXPECT_EQ(results.count(), 0);
    EXPECT_EQ(closed.count(), 0);

    date->setDate(QDate(2030, 1, 5));
    dialog.findChild<QTextEdit*>("m_bakTextEdit")->setPlainText("a\nb");
    dialog.findChild<QToolButton*>("m_shieldBtn")->click();
    ASSERT_EQ(results.count(), 1);
    // Argument 2 tells what is shielded, "0" for the id and "1" for the IP. Argument 3 is the date
    // with leading zeros, so 5 January comes out as "01-05". The line break in the remark
    // survives.
    const QList<QVariant> args = results.at(0);
    EXPECT_EQ(args.at(0).toString(), QStringLiteral("st1"));
    EXPECT_EQ(args.at(2).toString(), QStringLiteral("0"));
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("2030-01-05"));
    EXPECT_EQ(args.at(4).toString(), QStringLiteral("a\nb"));
    EXPECT_EQ(args.at(5).toString(), QStringLiteral("c1"));
    EXPECT_EQ(args.at(6).toInt(), 1);
    EXPECT_EQ(closed.count(), 1);

    // The same dialog object is filled and used again after it closed, this time with an IP, so
    // the choice refused earlier now goes through.
    dialog.SetVisitorInfo("st1", "10.0.0.9", "c1");
    dialog.findChild<QRadioButton*>("m_ipRadioBtn")->setChecked(true);
    dialog.findChild<QToolButton*>("m_okBtn")->click();
    ASSERT_EQ(results.count(), 2);
    EXPECT_EQ(results.at(1).at(2).toString(), QStringLiteral("1"));
    // The last argument tells the two buttons apart: m_shieldBtn sends 1 and m_okBtn sends 0.
    EXPECT_EQ(results.at(1).at(6).toInt(), 0);

    dialog.findChild<QToolButton*>("m_cancelBtn")->click();
    EXPECT_EQ(results.count(), 2);
    // One closing for each of the two accepted results and one for the cancel; the two refusals
    // added none.
    EXPECT_EQ(closed.count(), 3);
}

// Every window opens the dialog by one function, which checks the right once,
// before the dialog: without it a tip and no dialog; with it the modal frame.
TEST_F(MonitorShieldVisitorWnd, OpensOnlyWithTheRight)
{
    // Looks for widgets by class name inside the visible top-level windows and gives one entry for
    // each found. findChildren() returns descendants, so a widget that is itself the window isn't
    // counted.
    auto shown = [](const char* className) {
        QStringList found;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (window->isVisible() && widget->inherits(className))
                    found << window->windowTitle();
            }
        }
        return found;
    };
    auto closeAll = [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->close();
        // deleteLater() normally waits for the event loop, which doesn't run here. Sending the
        // deferred deletions by hand removes closed windows now, so the tip from the refused pass
        // can't be found in the pass that expects none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    for (const bool granted : {false, true}) {
        PermissionsSetting rights;
        if (granted)
            rights.AddPermission(QStringLiteral("ShieldVisitor"));
        DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(rights);
        UIShieldVisitorWnd* shield = UIShieldVisitorWnd::Open("st1", "10.0.0.9", "c1");
        if (granted) {
            ASSERT_NE(shield, nullptr);
            // Open returns the dialog itself, and window() leads from it to the frame around it.
            // Title, modality and visibility belong to that frame.
            EXPECT_EQ(shield->window()->windowTitle(), QStringLiteral("屏蔽访客"));
            EXPECT_EQ(shield->window()->windowModality(), Qt::ApplicationModal);
            EXPECT_TRUE(shield->window()->isVisible());
            EXPECT_EQ(shield->findChild<QLineEdit*>("m_ipLineEdit")->text(), QStringLiteral("10.0.0.9"));
            EXPECT_TRUE(shown("UIMessageTip").isEmpty());
        } else {
            EXPECT_EQ(shield, nullptr);
            EXPECT_EQ(shown("UIMessageTip").size(), 1);
            EXPECT_TRUE(shown("UIShieldVisitorWnd").isEmpty());
        }
        closeAll();
    }
    // The service outlives the test, so the right granted in the last pass is taken back for the
    // tests that follow.
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(PermissionsSetting());
}

// ---- the clickable panel ------------------------------------------------------------

TEST(MonitorWidgetButtonPanel, HoverKeepsTheOwnersStyleAndClicks)
{
    WidgetButtonPanel panel;
    QSignalSpy clicks(&panel, &WidgetButtonPanel::S_OnClicked);
    // A release of the right button. It counts as a click further down, so the panel doesn't ask
    // which button it was. What decides is whether the pointer has entered: without an Enter event
    // before it, this release does nothing.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&panel, &release);
    EXPECT_EQ(clicks.count(), 0);

    const QString portrait = QStringLiteral("QWidget{border-image: url(:/Resources/Image/a_portrait.png);}");
    panel.setStyleSheet(portrait);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&panel, &enter);
    // The panel adds its own colours behind the style its owner set. Were that style overwritten,
    // the portrait would vanish on the first hover.
    EXPECT_TRUE(panel.styleSheet().startsWith(portrait));
    EXPECT_TRUE(panel.styleSheet().contains("rgb(76, 160, 217)"));
    QApplication::sendEvent(&panel, &release);
    EXPECT_EQ(clicks.count(), 1);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&panel, &leave);
    // After leaving, the hover colour is gone and the normal one stands behind the owner's style.
    // The colours are swapped and not piled up, so the style sheet doesn't grow with each pass of
    // the pointer.
    EXPECT_TRUE(panel.styleSheet().startsWith(portrait));
    EXPECT_TRUE(panel.styleSheet().contains("rgb(211, 228, 240)"));
    EXPECT_FALSE(panel.styleSheet().contains("rgb(76, 160, 217)"));
}

} // namespace
