// A modal box of the program's own opening while the pointer rests on a list:
// the window system tells the list the pointer left, though the hand is still
// there. The list keeps its rows under the hand until the hand really moves
// off it, with the box open or after it went.
#include "TvTestTime.h"
#include "UIModalHand.h"
#include "UIPointerHold.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// What the hand does once the box is open.
enum class Hand { Stays, LeavesWhileOpen, LeavesAfterItWent, StaysOverTheBox };

struct ModalCase
{
    const char* name;
    Hand hand;
    bool overWhileOpen; // the list holds its rows while the box stands
    bool overAtEnd;     // and after the box went and the hand did what it does
};

void PrintTo(const ModalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModalHand : public ::testing::TestWithParam<ModalCase>
{
protected:
    void SetUp() override
    {
        UIModalHand::Install();
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(40, 40, 400, 400);
        auto* layout = new QVBoxLayout(m_window.get());
        m_list = new QListWidget(m_window.get());
        for (int i = 0; i < 20; ++i)
            m_list->addItem(QStringLiteral("visitor %1").arg(i));
        m_other = new QWidget(m_window.get());
        m_other->setFixedHeight(80);
        layout->addWidget(m_list);
        layout->addWidget(m_other);
        m_hold = new UIPointerHold(m_list);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get(), TvTestTime::Scaled(5000)));
    }

    void TearDown() override
    {
        delete m_box;
        m_window.reset();
        QCursor::setPos(QPoint(790, 590));
        QApplication::processEvents();
    }

    void MoveTo(const QPoint& global)
    {
        QCursor::setPos(global);
        QApplication::processEvents();
    }

    QPoint OnTheList() const { return m_list->viewport()->mapToGlobal(QPoint(30, 45)); }
    QPoint OffTheList() const { return m_other->mapToGlobal(QPoint(30, 30)); }

    void OpenBox()
    {
        m_box = new QDialog();
        m_box->setWindowModality(Qt::ApplicationModal);
        // Beside the list, or over the spot the hand rests on.
        m_box->setGeometry(GetParam().hand == Hand::StaysOverTheBox ? QRect(OnTheList() - QPoint(20, 20), QSize(120, 80))
                                                                     : QRect(500, 420, 120, 80));
        m_box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_box, TvTestTime::Scaled(5000)));
        QApplication::processEvents();
    }

    void CloseBox()
    {
        m_box->hide();
        delete m_box;
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_window;
    QListWidget* m_list = nullptr;
    QWidget* m_other = nullptr;
    UIPointerHold* m_hold = nullptr;
    QPointer<QDialog> m_box;
};

TEST_P(ModalHand, TheRowsKeepTheHandUntilItLeaves)
{
    const ModalCase& c = GetParam();
    MoveTo(OnTheList());
    TV_TRY_ASSERT_TRUE(m_hold->Over(), TvTestTime::Scaled(5000));

    OpenBox();
    if (c.hand == Hand::StaysOverTheBox)
        MoveTo(OnTheList() + QPoint(3, 0));
    EXPECT_EQ(m_hold->Over(), c.overWhileOpen);

    if (c.hand == Hand::LeavesWhileOpen) {
        MoveTo(OffTheList());
        // Told at the next look for the pointer.
        TV_TRY_ASSERT_EQ(m_hold->Over(), false, TvTestTime::Scaled(5000));
    }
    CloseBox();
    if (c.hand == Hand::LeavesAfterItWent)
        MoveTo(OffTheList());
    if (c.overAtEnd) {
        EXPECT_TRUE(m_hold->Over());
        // The hand moves off as usual afterwards.
        MoveTo(OffTheList());
    }
    TV_TRY_ASSERT_EQ(m_hold->Over(), false, TvTestTime::Scaled(5000));
}

INSTANTIATE_TEST_SUITE_P(, ModalHand,
                         ::testing::Values(ModalCase{"HandStays", Hand::Stays, true, true},
                                           ModalCase{"HandStaysOverTheBox", Hand::StaysOverTheBox, true, true},
                                           ModalCase{"HandLeavesWhileTheBoxStands", Hand::LeavesWhileOpen, true, false},
                                           ModalCase{"HandLeavesAfterTheBoxWent", Hand::LeavesAfterItWent, true, false}),
                         [](const ::testing::TestParamInfo<ModalCase>& info) { return std::string(info.param.name); });

} // namespace
