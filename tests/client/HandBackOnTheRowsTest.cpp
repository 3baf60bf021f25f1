// The window system does not always tell a list that the hand is on its rows:
// a scroll bar showing under a resting hand tells the rows the pointer left,
// and when the bar goes or the hand moves back from it the rows may hear
// nothing. A list that believed the hand gone would let rows move under it.
// Before rows move the list looks for the pointer where it is: on its rows,
// it holds them; elsewhere, or under another window, it does not. The cases
// run on a real X display, in a child of their own.
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UIChatListHold.h"
#include "UIPointerHold.h"
#include "X11Native.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

const char kHandCaseVariable[] = "TV_HAND_BACK_CASE";

// Where the hand is when the list, told wrongly that it left, has a change.
enum class HandAt
{
    // Still on the rows.
    OnTheRows,
    // Moved off to another part of the window, the move not yet taken.
    Elsewhere,
    // On the rows' spot, under another window of the program.
    UnderAnotherWindow,
};

struct HandCase
{
    const char* name;
    HandAt at;
    bool holds;
};

const HandCase kHandCases[] = {
    {"the hand still on the rows", HandAt::OnTheRows, true},
    {"the hand gone elsewhere", HandAt::Elsewhere, false},
    {"another window over the rows", HandAt::UnderAnotherWindow, false},
};

// A chat list as the program makes one: its rows move through the hold.
class HandBackRows
{
public:
    HandBackRows()
    {
        m_window.setGeometry(60, 60, 360, 420);
        auto* layout = new QVBoxLayout(&m_window);
        m_list = new QListWidget(&m_window);
        m_other = new QLabel(QStringLiteral("聊天"), &m_window);
        m_other->setFixedHeight(80);
        layout->addWidget(m_list);
        layout->addWidget(m_other);
        m_hold = new UIChatListHold(m_list, [](const QWidget* moving, const QWidget* existing) {
            return moving->objectName() < existing->objectName();
        });
        for (const char* name : {"b", "c", "d", "e"})
            Add(QString::fromLatin1(name));
    }

    bool Show()
    {
        m_window.show();
        return QTest::qWaitForWindowExposed(&m_window, TvTestTime::Scaled(5000));
    }

    // A new chat's row where the order puts it: above every row here.
    QListWidgetItem* Add(const QString& name)
    {
        auto* row = new QLabel(name);
        row->setObjectName(name);
        auto* item = new QListWidgetItem();
        item->setSizeHint(QSize(300, 40));
        m_hold->Insert(m_hold->PlaceOf(row), item, row);
        return item;
    }

    QString RowAt(const QPoint& global) const
    {
        QListWidgetItem* item = m_list->itemAt(m_list->viewport()->mapFromGlobal(global));
        QWidget* row = item && m_hold->IsShown(item) ? m_list->itemWidget(item) : nullptr;
        return row ? row->objectName() : QString();
    }

    QPoint OnTheRows() const { return m_list->viewport()->mapToGlobal(QPoint(40, 60)); }
    QPoint Elsewhere() const { return m_other->mapToGlobal(QPoint(20, 20)); }
    QListWidget* List() const { return m_list; }
    UIChatListHold* Hold() const { return m_hold; }

private:
    QWidget m_window;
    QListWidget* m_list = nullptr;
    QLabel* m_other = nullptr;
    UIChatListHold* m_hold = nullptr;
};

// Runs in a child on the X display (QT_QPA_PLATFORM=xcb).
TEST(HandBackOnTheRowsChild, DISABLED_OneCase)
{
    const int which = qEnvironmentVariableIntValue(kHandCaseVariable);
    ASSERT_TRUE(which >= 0 && which < int(std::size(kHandCases)));
    ASSERT_TRUE(X11Native::IsPlatformX11()) << "runs on an X display only";
    const HandCase& one = kHandCases[which];
    HandBackRows rows;
    ASSERT_TRUE(rows.Show());
    QCursor::setPos(rows.OnTheRows());
    TV_TRY_ASSERT_TRUE(rows.Hold()->Pointer()->Over(), TvTestTime::Scaled(5000));
    const QString rested = rows.RowAt(rows.OnTheRows());
    ASSERT_EQ(rested.toStdString(), "c");

    // Told the pointer left, as when a bar showed under it; no word follows.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rows.List()->viewport(), &leave);
    std::unique_ptr<QWidget> over;
    if (one.at == HandAt::Elsewhere) {
        QCursor::setPos(rows.Elsewhere());
    } else if (one.at == HandAt::UnderAnotherWindow) {
        over = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint);
        over->setGeometry(QRect(rows.OnTheRows() - QPoint(30, 30), QSize(80, 80)));
        over->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(over.get(), TvTestTime::Scaled(5000)));
    }

    // A new chat comes above the rows.
    rows.Add(QStringLiteral("a"));
    EXPECT_EQ(rows.Hold()->Holding(), one.holds);
    const QString now = rows.RowAt(rows.OnTheRows());
    if (one.holds) {
        EXPECT_EQ(now.toStdString(), rested.toStdString()) << "a row moved under the hand";
        // Every watcher of the rows was told the hand is there.
        EXPECT_TRUE(rows.List()->viewport()->underMouse());
    } else {
        EXPECT_EQ(now.toStdString(), "b") << "the rows did not move for the new chat";
    }
}

class HandBackOnTheRows : public ::testing::TestWithParam<int>
{
};

TEST_P(HandBackOnTheRows, TheListFindsTheHandBeforeRowsMove)
{
    const QString display = TestSupport::XvfbDisplay();
    if (display.isEmpty())
        GTEST_SKIP() << "TV_XVFB_DISPLAY is not set";
    QString log;
    EXPECT_TRUE(TestSupport::RunChildTestOnDisplay(display, QStringLiteral("HandBackOnTheRowsChild.DISABLED_OneCase"),
                                                   QString::fromLatin1(kHandCaseVariable), QString::number(GetParam()),
                                                   &log))
        << kHandCases[GetParam()].name << "\n"
        << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, HandBackOnTheRows, ::testing::Range(0, int(std::size(kHandCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return TestSupport::CaseName(kHandCases[info.param].name);
                         });

} // namespace
