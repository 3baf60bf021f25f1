// No view an agent presses is left out of the press guard. Both main windows
// are built with every page, every list, tree and table in them is found
// and given rows, and each is walked: the first row in sight goes, the rows
// below move up, and a press at once on the spot the second row left, and
// on every button in the rows, reaches nothing. The same press once the rows
// stood 400 ms reaches the view or the button, so the first did nothing
// because the guard judged it. A view the walk finds but cannot give rows
// to fails the test: a new view gets rows here.
#include "ContactNodesForTests.h"
#include "PagesTestSupport.h"
#include "ViewModelsTestSupport.h"
#include "VisitorChatsForTests.h"

#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "UIChatTreePanel.h"
#include "UIContactTreePanel.h"
#include "UIDeferredBuilder.h"
#include "UILaterTurns.h"
#include "UIMessageBox.h"
#include "UIMonitorChatTableView.h"
#include "UIMonitorVisitorTableView.h"
#include "UIPressGuard.h"
#include "UIVisitorInfo.h"
#include "UIWSChatListPanelBase.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorVisitorTableModel.h"

#include "TvTestClock.h"
#include "TvTestTime.h"
#include "WindowAnswerer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QListWidget>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr int kWalkRows = 6;

// Counts the presses that reach a view's viewport or anything in it: the
// guard takes a refused press where the window system hands it over, so
// none of these widgets sees it.
class PressCount : public QObject
{
public:
    void WatchAll(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* child : root->findChildren<QWidget*>())
            child->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            ++count;
        return false;
    }
};

class EveryViewGuarded : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        // A row's button may ask something of the agent: the question is closed once it is up.
        AnswerWindows<UIMessageBox>([](UIMessageBox*) {});
    }
    void TearDown() override
    {
        AnswerWindows<UIMessageBox>(nullptr);
        PagesFixture::TearDown();
    }

    // Every view of the window the agent presses rows of: pop-ups (completers,
    // combo boxes) show what he types and are aimed at as they show; headers
    // sort, they hold no rows.
    static QList<QAbstractItemView*> Views(QWidget* window)
    {
        QList<QAbstractItemView*> views;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (view->window()->windowType() == Qt::Popup || view->window() != window
                || qobject_cast<QHeaderView*>(view))
                continue;
            views.append(view);
        }
        return views;
    }

    // Rows for that view through its own operations; false for a view the
    // walk does not know.
    bool GiveRows(QAbstractItemView* view)
    {
        const QString tag = view->objectName() + QString::number(++m_filled) + QLatin1Char('-');
        if (auto* list = qobject_cast<UIChatTreePanel*>(view)) {
            for (int k = 0; k < kWalkRows; ++k)
                list->AddChatItem(MakeVisitorChat(m_chats, tag + QString::number(k), 1000 + k), true);
            return true;
        }
        if (auto* list = qobject_cast<UIWSChatListPanelBase*>(view)) {
            for (int k = 0; k < kWalkRows; ++k)
                list->AddChatItem(MakeVisitorChat(m_chats, tag + QString::number(k), 1000 + k), true);
            return true;
        }
        if (auto* tree = qobject_cast<UIContactTreePanel*>(view)) {
            for (int k = 0; k < kWalkRows; ++k)
                tree->AppendContactItem(tree->invisibleRootItem(),
                                        MakeContactNode(m_nodes, tag + QString::number(k), E_UI_MODEL_QUEUE_VISITOR));
            return true;
        }
        if (qobject_cast<UIMonitorVisitorTableView*>(view)) {
            for (int k = 0; k < kWalkRows; ++k) {
                UIVisitorInfo visitor;
                visitor.Vid(QStringLiteral("w%1").arg(k));
                visitor.VisitorStatus(E_VISITOR_STATUS_BROWSE);
                UIWSMonitorVisitorTableModel::GetInstance()->R_AddVisitor(visitor);
            }
            return true;
        }
        if (qobject_cast<UIMonitorChatTableView*>(view)) {
            for (int k = 0; k < kWalkRows; ++k) {
                std::unique_ptr<UIChatInfo> chat(ViewModelsTest::MakeChat(
                    QStringLiteral("mc%1").arg(k), QStringLiteral("8002"), QStringLiteral("m%1").arg(k)));
                UIWSMonitorChatTableModel::GetInstance()->R_AddChat(*chat);
            }
            return true;
        }
        // Views of plain rows (phrases, the robot's answers) take them as
        // their own would come.
        if (auto* list = qobject_cast<QListWidget*>(view)) {
            for (int k = 0; k < kWalkRows; ++k)
                list->addItem(tag + QString::number(k));
            return true;
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(view)) {
            for (int k = 0; k < kWalkRows; ++k)
                tree->addTopLevelItem(new QTreeWidgetItem(QStringList(tag + QString::number(k))));
            return true;
        }
        if (auto* model = qobject_cast<QStandardItemModel*>(view->model())) {
            for (int k = 0; k < kWalkRows; ++k)
                model->appendRow(new QStandardItem(tag + QString::number(k)));
            return true;
        }
        return false;
    }

    // Brings the view's page to the front, in every stack above it.
    static void ShowPageOf(QWidget* view)
    {
        for (QWidget* child = view; child && !child->isWindow(); child = child->parentWidget()) {
            if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
                stack->setCurrentWidget(child);
        }
        for (QWidget* child = view; child && !child->isWindow(); child = child->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(child->parentWidget()))
                tabs->setCurrentWidget(child);
            child->show();
        }
    }

    void Draw(QAbstractItemView* view)
    {
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        UIPressGuard::Look(view);
    }

    // Presses and releases at that point of the viewport; how many widgets of
    // the view the press reached.
    int PressAt(QAbstractItemView* view, const QPoint& inViewport)
    {
        PressCount count;
        count.WatchAll(view->viewport());
        QWidget* window = view->window();
        const QPoint at = view->viewport()->mapTo(window, inViewport);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        CloseWhatThePressOpened();
        return count.count;
    }

    // A row's press may open a window or a menu that would take the next
    // presses: it goes.
    static void CloseWhatThePressOpened()
    {
        QCoreApplication::processEvents();
        for (int i = 0; i < 8; ++i) {
            QWidget* open = QApplication::activePopupWidget();
            if (!open)
                open = QApplication::activeModalWidget();
            if (!open)
                break;
            open->close();
            QCoreApplication::processEvents();
        }
    }

    // The spots of the view that its change just moved: every button of the
    // rows in sight, then the first row's own spot (a press on a row may lay
    // the rows out again, without their buttons until they are drawn).
    static QList<QPoint> Spots(QAbstractItemView* view, QStringList* names)
    {
        QList<QPoint> spots;
        for (QAbstractButton* button : view->viewport()->findChildren<QAbstractButton*>()) {
            const QRect inViewport(button->mapTo(view->viewport(), QPoint(0, 0)), button->size());
            if (!button->isVisible() || !button->isEnabled() || !view->viewport()->rect().contains(inViewport.center()))
                continue;
            spots << inViewport.center();
            names->append(button->objectName());
        }
        const QModelIndex first = view->indexAt(QPoint(5, 1));
        spots << QPoint(5, view->visualRect(first).center().y());
        names->append(QStringLiteral("row"));
        return spots;
    }

    // The first row in sight goes (every row below moves up), or comes back.
    static void SetFirstRowHidden(QAbstractItemView* view, const QPersistentModelIndex& first, bool hidden)
    {
        if (auto* tree = qobject_cast<QTreeView*>(view))
            tree->setRowHidden(first.row(), first.parent(), hidden);
        else if (auto* table = qobject_cast<QTableView*>(view))
            table->setRowHidden(first.row(), hidden);
        else if (auto* list = qobject_cast<QListView*>(view))
            list->setRowHidden(first.row(), hidden);
    }

    // The rows stand a while, then the first goes: every spot it and the rows
    // below it drew changes now.
    void ChangeRows(QAbstractItemView* view, const QPersistentModelIndex& first)
    {
        SetFirstRowHidden(view, first, false);
        Draw(view);
        m_clock.Advance(1000);
        Draw(view);
        SetFirstRowHidden(view, first, true);
        Draw(view);
    }

    // Walks the views of one window; the names of those walked.
    QStringList Walk(QWidget* window)
    {
        QStringList walked;
        window->resize(1400, 900);
        window->show();
        for (QAbstractItemView* view : Views(window)) {
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(view->metaObject()->className()),
                                                             view->objectName());
            SCOPED_TRACE(name.toStdString());
            if (!GiveRows(view)) {
                ADD_FAILURE() << "the walk cannot give rows to " << name.toStdString();
                continue;
            }
            ShowPageOf(view);
            // The buttons in a table's last column show as the agent scrolls there.
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
            EXPECT_TRUE(TvTestTime::WaitFor([&] {
                QCoreApplication::processEvents();
                return view->isVisible() && view->model()->rowCount() >= 2 && view->indexAt(QPoint(5, 1)).isValid();
            })) << "no rows shown";
            walked << name + QStringLiteral(" (%1)").arg(WalkOne(view).join(QStringLiteral(" ")));
        }
        return walked;
    }

    // Each spot is tried on rows laid out anew: a press that reached a row's
    // button may have closed its chat. The spots walked.
    QStringList WalkOne(QAbstractItemView* view)
    {
        QStringList walked;
        QStringList names;
        // As many spots as the changed rows show.
        const QPersistentModelIndex top = view->indexAt(QPoint(5, 1));
        ChangeRows(view, top);
        const int count = Spots(view, &names).size();
        SetFirstRowHidden(view, top, false);
        for (int i = 0; i < count; ++i) {
            if (view->model()->rowCount() < kWalkRows) {
                GiveRows(view);
                QCoreApplication::processEvents();
            }
            const QPersistentModelIndex first = view->indexAt(QPoint(5, 1));
            ChangeRows(view, first);
            names.clear();
            const QList<QPoint> spots = Spots(view, &names);
            // The row's own spot comes last.
            const int at = i == count - 1 ? spots.size() - 1 : i;
            if (i < count - 1 && at >= spots.size() - 1) {
                ADD_FAILURE() << "the rows lost a button of theirs";
                break;
            }
            const std::string name = names[at].toStdString();
            m_clock.Advance(100);
            EXPECT_EQ(PressAt(view, spots[at]), 0) << name << ": a press on a spot that just changed";
            // Once the rows stood, the same press reaches the view: the walk
            // presses where the agent would.
            m_clock.Advance(UIPressGuard::kSettleMs);
            EXPECT_GT(PressAt(view, spots[at]), 0) << name << ": a press on rows that stood";
            SetFirstRowHidden(view, first, false);
            walked << names[at];
        }
        return walked;
    }

    TvTestClock m_clock;
    int m_filled = 0;
    std::vector<std::unique_ptr<MChatItemData>> m_chats;
    std::vector<std::unique_ptr<MContactItemData>> m_nodes;
};

TEST_F(EveryViewGuarded, EveryListTreeAndTableOfBothWindows)
{
    auto merchants = std::make_unique<MerchantsEditionMainWnd>(nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return merchants->PageBuilder()->IsDone(); }, 10000));
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    const QStringList merchantsViews = Walk(merchants.get());
    std::cout << "edition 4: " << merchantsViews.join(QStringLiteral(", ")).toStdString() << std::endl;
    merchants.reset();

    auto standard = std::make_unique<MedicalMainWnd>(nullptr);
    ASSERT_TRUE(TvTestTime::WaitFor([] { return UILaterTurns::GetInstance()->Pending() == 0; }));
    const QStringList standardViews = Walk(standard.get());
    std::cout << "standard: " << standardViews.join(QStringLiteral(", ")).toStdString() << std::endl;

    // The views the agent clicks every day are among those walked.
    for (const char* name : {"UIWSChatTreePanel", "UIWSRecentChatTreePanel", "UIMonitorVisitorTableView",
                             "UIMonitorChatTableView"})
        EXPECT_FALSE(merchantsViews.filter(QLatin1String(name)).isEmpty()) << name;
    for (const char* name : {"UIChatTreePanel", "UIContactTreePanel"})
        EXPECT_FALSE(standardViews.filter(QLatin1String(name)).isEmpty()) << name;
}

} // namespace
