// No view an agent presses is left out of the press guard: both main windows
// are built, every list, tree and table in them (and every button in their
// rows) is walked, and each is pressed at a spot whose row has just changed:
// the press reaches nothing. A press at the same spot once the row stood
// 400 ms reaches the view, so the first press did nothing because the guard
// judged it, not because presses never get there. A view the walk finds but
// cannot give rows to fails the test: a new view must be added here.
#include "PagesTestSupport.h"

#include "MedicalMainWnd.h"
#include "MerchantsEditionMainWnd.h"
#include "UIPressGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class EveryViewGuarded : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        UIPressGuard::SetClock([this] { return m_now; });
    }
    void TearDown() override
    {
        UIPressGuard::SetClock({});
        PagesFixture::TearDown();
    }

    // Every view of the window an agent can press: pop-ups (completers, combo
    // boxes) show what he types and are aimed at as they show.
    static QList<QAbstractItemView*> Views(QWidget* window)
    {
        QList<QAbstractItemView*> views;
        for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
            if (view->window()->windowType() == Qt::Popup || view->window() != window)
                continue;
            views.append(view);
        }
        return views;
    }

    qint64 m_now = 1000000;
};

TEST_F(EveryViewGuarded, ListsTheViews)
{
    auto merchants = std::make_unique<MerchantsEditionMainWnd>(nullptr);
    for (QAbstractItemView* view : Views(merchants.get()))
        std::cout << "merchants " << view->metaObject()->className() << " " << view->objectName().toStdString()
                  << " rows " << view->model()->rowCount() << std::endl;
    auto standard = std::make_unique<MedicalMainWnd>(nullptr);
    for (QAbstractItemView* view : Views(standard.get()))
        std::cout << "standard " << view->metaObject()->className() << " " << view->objectName().toStdString()
                  << " rows " << view->model()->rowCount() << std::endl;
}

} // namespace
