// A press acts only on a row that stood at the pressed spot of the screen,
// unmoved, for the last 400 ms: in a list whose rows are widgets, a tree and
// a table with buttons in its rows, seeded random rows come, go, move, are
// renamed and scrolled between presses, left, right and double, at random
// moments; every press is checked against what was drawn under it: none acts
// on a row other than the one that stood there.
#include "TvTestClock.h"
#include "UIPressGuard.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

namespace {

constexpr int kSpotRowHeight = 24;

// One of the views under test, with what the hand saw each press do.
class SpotRows
{
public:
    virtual ~SpotRows() = default;
    virtual QAbstractItemView* View() const = 0;
    virtual int Count() const = 0;
    virtual QString NameAt(int row) const = 0;
    virtual void Insert(int row, const QString& name) = 0;
    virtual void Remove(int row) = 0;
    virtual void Rename(int row, const QString& name) = 0;
    // The name of the row at that point of the viewport, empty below the rows.
    virtual QString NameAtPoint(const QPoint& point) const
    {
        const QModelIndex index = View()->indexAt(point);
        return index.isValid() ? index.sibling(index.row(), 0).data().toString() : QString();
    }
    // What the presses acted on, in order ("press r3", "menu r3", "double r3").
    QStringList acted;

protected:
    void WatchMenus()
    {
        // A press on a row half in sight would scroll it in: a change of its own.
        View()->setAutoScroll(false);
        // An editor in a row would be a change of its own too.
        View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
        View()->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(View(), &QWidget::customContextMenuRequested, View(), [this](const QPoint& point) {
            const QString name = NameAtPoint(point);
            if (!name.isEmpty())
                acted << QStringLiteral("menu ") + name;
        });
    }
};

// SpotRows drawn by widgets of their own, as the chat lists draw theirs.
class SpotListRows : public SpotRows
{
public:
    explicit SpotListRows(QWidget* parent)
        : m_list(new QListWidget(parent))
    {
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        QObject::connect(m_list, &QListWidget::itemPressed, m_list,
                         [this](QListWidgetItem* item) { acted << QStringLiteral("press ") + item->text(); });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list,
                         [this](QListWidgetItem* item) { acted << QStringLiteral("double ") + item->text(); });
        WatchMenus();
    }
    QAbstractItemView* View() const override { return m_list; }
    int Count() const override { return m_list->count(); }
    QString NameAt(int row) const override { return m_list->item(row)->text(); }
    void Insert(int row, const QString& name) override
    {
        auto* item = new QListWidgetItem(name);
        item->setSizeHint(QSize(100, kSpotRowHeight));
        m_list->insertItem(row, item);
        auto* label = new QLabel(name);
        label->setObjectName(name);
        m_list->setItemWidget(item, label);
    }
    void Remove(int row) override { delete m_list->takeItem(row); }
    void Rename(int row, const QString& name) override
    {
        m_list->item(row)->setText(name);
        static_cast<QLabel*>(m_list->itemWidget(m_list->item(row)))->setText(name);
    }

private:
    QListWidget* m_list;
};

// Visitors under a group, as in the contact tree.
class SpotTreeRows : public SpotRows
{
public:
    explicit SpotTreeRows(QWidget* parent)
        : m_tree(new QTreeWidget(parent))
    {
        m_tree->setHeaderHidden(true);
        m_tree->setExpandsOnDoubleClick(false);
        m_group = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("group")));
        m_group->setExpanded(true);
        QObject::connect(m_tree, &QTreeWidget::itemPressed, m_tree, [this](QTreeWidgetItem* item) {
            acted << QStringLiteral("press ") + item->text(0);
        });
        QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this](QTreeWidgetItem* item) {
            acted << QStringLiteral("double ") + item->text(0);
        });
        WatchMenus();
    }
    QAbstractItemView* View() const override { return m_tree; }
    int Count() const override { return m_group->childCount(); }
    QString NameAt(int row) const override { return m_group->child(row)->text(0); }
    void Insert(int row, const QString& name) override
    {
        m_group->insertChild(row, new QTreeWidgetItem(QStringList(name)));
    }
    void Remove(int row) override { delete m_group->takeChild(row); }
    void Rename(int row, const QString& name) override { m_group->child(row)->setText(0, name); }

private:
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_group;
};

// Visitors with an invite button in their row, as in the visitor tables; a
// button may serve another visitor once the rows changed.
class SpotTableRows : public SpotRows
{
public:
    explicit SpotTableRows(QWidget* parent)
        : m_table(new QTableWidget(0, 2, parent))
    {
        m_table->verticalHeader()->hide();
        m_table->verticalHeader()->setDefaultSectionSize(kSpotRowHeight);
        m_table->horizontalHeader()->setDefaultSectionSize(120);
        // Every press across the row lands on one of its cells.
        m_table->horizontalHeader()->setStretchLastSection(true);
        QObject::connect(m_table, &QTableWidget::cellPressed, m_table, [this](int row, int) {
            acted << QStringLiteral("press ") + NameAt(row);
        });
        QObject::connect(m_table, &QTableWidget::cellDoubleClicked, m_table, [this](int row, int) {
            acted << QStringLiteral("double ") + NameAt(row);
        });
        WatchMenus();
    }
    QAbstractItemView* View() const override { return m_table; }
    int Count() const override { return m_table->rowCount(); }
    QString NameAt(int row) const override { return m_table->item(row, 0)->text(); }
    void Insert(int row, const QString& name) override
    {
        m_table->insertRow(row);
        m_table->setItem(row, 0, new QTableWidgetItem(name));
        auto* invite = new QPushButton(QStringLiteral("邀请"));
        QObject::connect(invite, &QPushButton::pressed, m_table, [this, invite] {
            // The button tells the visitor of the row it stands in now.
            const QModelIndex index = m_table->indexAt(invite->geometry().center());
            acted << QStringLiteral("press ") + index.sibling(index.row(), 0).data().toString();
        });
        m_table->setCellWidget(row, 1, invite);
    }
    void Remove(int row) override { m_table->removeRow(row); }
    void Rename(int row, const QString& name) override { m_table->item(row, 0)->setText(name); }

private:
    QTableWidget* m_table;
};

enum class SpotKind
{
    List,
    Tree,
    Table
};

void PrintTo(SpotKind kind, std::ostream* os)
{
    *os << (kind == SpotKind::List ? "List" : kind == SpotKind::Tree ? "Tree" : "Table");
}

// What was drawn at one height of the viewport: the row's name and its top.
using SpotDrawn = QMap<int, QString>;

class RowSpotGuardProperty : public ::testing::TestWithParam<SpotKind>
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 12 * kSpotRowHeight);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        switch (GetParam()) {
        case SpotKind::List:
            m_rows = std::make_unique<SpotListRows>(m_window.get());
            break;
        case SpotKind::Tree:
            m_rows = std::make_unique<SpotTreeRows>(m_window.get());
            break;
        case SpotKind::Table:
            m_rows = std::make_unique<SpotTableRows>(m_window.get());
            break;
        }
        layout->addWidget(m_rows->View());
    }
    void TearDown() override
    {
        m_rows.reset();
        m_window.reset();
    }

    QWidget* Viewport() const { return m_rows->View()->viewport(); }

    // Draws the view as the window system would now, and notes what stood where.
    void Draw()
    {
        QCoreApplication::processEvents();
        Viewport()->repaint();
        UIPressGuard::Look(m_rows->View());
        SpotDrawn drawn;
        for (int y = 0; y < Viewport()->height(); ++y) {
            const QModelIndex index = m_rows->View()->indexAt(QPoint(1, y));
            if (index.isValid())
                drawn[y] = m_rows->NameAtPoint(QPoint(1, y)) + QLatin1Char('@')
                           + QString::number(m_rows->View()->visualRect(index).top());
        }
        m_history.append({TvTestClock::NowMs(), drawn});
    }

    // The row that stood at that height unmoved for the settling time, or
    // empty when it changed within it.
    QString Settled(int y) const
    {
        QString standing;
        bool first = true;
        for (auto it = m_history.crbegin(); it != m_history.crend(); ++it) {
            const QString here = it->second.value(y);
            if (first)
                standing = here;
            else if (here != standing)
                return QString();
            first = false;
            if (it->first <= TvTestClock::NowMs() - UIPressGuard::kSettleMs)
                return standing.section(QLatin1Char('@'), 0, 0);
        }
        // Shown for the first time: nothing was aimed at before.
        return standing.section(QLatin1Char('@'), 0, 0);
    }

    void Churn(QRandomGenerator& random)
    {
        const int count = m_rows->Count();
        switch (random.bounded(5)) {
        case 0:
        case 1:
            m_rows->Insert(random.bounded(count + 1), QStringLiteral("r%1").arg(++m_named));
            break;
        case 2:
            if (count > 4)
                m_rows->Remove(random.bounded(count));
            break;
        case 3:
            if (count > 0)
                m_rows->Rename(random.bounded(count), QStringLiteral("r%1").arg(++m_named));
            break;
        default: {
            QScrollBar* bar = m_rows->View()->verticalScrollBar();
            bar->setValue(bar->minimum() + random.bounded(bar->maximum() - bar->minimum() + 1));
            break;
        }
        }
    }

    // Presses at that height and says what the press ought to act on.
    void Press(QRandomGenerator& random, int y, QString* kind, QString* expected)
    {
        QWindow* window = m_window->windowHandle();
        const int x = 10 + random.bounded(m_rows->View()->viewport()->width() - 20);
        const QPoint spot = Viewport()->mapTo(m_window.get(), QPoint(x, y));
        const QString settled = Settled(y);
        switch (random.bounded(3)) {
        case 0:
            *kind = QStringLiteral("press");
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, spot);
            break;
        case 1:
            // On the row's first cell: a button in the row has no menu.
            *kind = QStringLiteral("menu");
            QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                              Viewport()->mapTo(m_window.get(), QPoint(10 + x % 90, y)));
            break;
        default:
            *kind = QStringLiteral("double");
            QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, spot);
            break;
        }
        *expected = settled;
    }

    TvTestClock m_clock;
    int m_named = 0;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<SpotRows> m_rows;
    QList<std::pair<qint64, SpotDrawn>> m_history;
};

TEST_P(RowSpotGuardProperty, APressActsOnlyOnTheRowThatStoodUnderIt)
{
    // TV_TEST_SEED repeats a failed run.
    const quint32 seed = qEnvironmentVariableIsSet("TV_TEST_SEED")
                             ? quint32(qEnvironmentVariable("TV_TEST_SEED").toUInt())
                             : quint32(QDateTime::currentMSecsSinceEpoch());
    std::cout << "seed " << seed << std::endl;
    QRandomGenerator random(seed);
    for (int i = 0; i < 30; ++i)
        m_rows->Insert(i, QStringLiteral("r%1").arg(++m_named));
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Draw();

    int refused = 0;
    int spared = 0;
    int acted = 0;
    for (int step = 0; step < 400; ++step) {
        // A change of the rows, then a press at a moment after it.
        Churn(random);
        Draw();
        m_clock.Advance(random.bounded(UIPressGuard::kSettleMs * 2));
        const int y = random.bounded(Viewport()->height());
        QString kind;
        QString expected;
        const int before = m_rows->acted.size();
        Press(random, y, &kind, &expected);
        const QStringList did = m_rows->acted.mid(before);
        const QString trace = QStringLiteral("seed %1 step %2 %3 at y=%4, settled row '%5', acted on: %6")
                                  .arg(seed)
                                  .arg(step)
                                  .arg(kind)
                                  .arg(y)
                                  .arg(expected, did.join(QLatin1Char(',')));
        for (const QString& one : did)
            ASSERT_EQ(one.section(QLatin1Char(' '), 1), expected) << trace.toStdString();
        if (expected.isEmpty()) {
            ASSERT_TRUE(did.isEmpty()) << trace.toStdString();
            ++refused;
        } else if (did.isEmpty()) {
            // Harmless: a press that does nothing; told, not failed.
            ++spared;
        } else {
            ++acted;
        }
        // What the press itself changed is drawn at once.
        Draw();
        m_clock.Advance(random.bounded(UIPressGuard::kSettleMs * 2));
        Draw();
    }
    std::cout << "presses on moved rows " << refused << " (none acted), on still rows " << acted
              << " acted and " << spared << " did nothing" << std::endl;
}

// A press on the blank place below the rows does nothing: the row chosen
// before stays chosen, and no row, menu or double-click hears of it.
TEST_P(RowSpotGuardProperty, APressOnTheBlankPlaceBelowTheRowsDoesNothing)
{
    for (int i = 0; i < 3; ++i)
        m_rows->Insert(i, QStringLiteral("r%1").arg(++m_named));
    m_window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    Draw();
    m_clock.Advance(UIPressGuard::kSettleMs * 2);
    Draw();
    QAbstractItemView* view = m_rows->View();
    view->setCurrentIndex(view->model()->index(1, 0));
    const QModelIndex chosen = view->currentIndex();
    const QRect last = view->visualRect(view->model()->index(m_rows->Count() - 1, 0));
    const QPoint blank(10, (last.bottom() + Viewport()->height()) / 2);
    ASSERT_FALSE(view->indexAt(blank).isValid());
    QWindow* window = m_window->windowHandle();
    const QPoint spot = Viewport()->mapTo(m_window.get(), blank);
    QSignalSpy menus(view, &QWidget::customContextMenuRequested);
    QSignalSpy presses(view, &QAbstractItemView::pressed);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, spot);
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, spot);
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, spot);
    EXPECT_EQ(view->currentIndex(), chosen);
    EXPECT_TRUE(view->selectionModel()->selectedIndexes().isEmpty() || view->selectionModel()->isSelected(chosen));
    EXPECT_EQ(menus.count(), 0);
    EXPECT_EQ(presses.count(), 0);
    EXPECT_TRUE(m_rows->acted.isEmpty()) << m_rows->acted.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Views, RowSpotGuardProperty, ::testing::Values(SpotKind::List, SpotKind::Tree, SpotKind::Table),
                         [](const ::testing::TestParamInfo<SpotKind>& info) {
                             return std::string(info.param == SpotKind::List   ? "List"
                                                : info.param == SpotKind::Tree ? "Tree"
                                                                           : "Table");
                         });

} // namespace
