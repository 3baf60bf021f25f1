#include "TvTestTime.h"
#include "UIDeferredBuilder.h"
#include "UILaterTurns.h"
#include "UIWebView.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Work runs in the order posted, work posted next before what is waiting,
// and work whose owner went is dropped.
TEST(UILaterTurns, RunsInOrderWithTheNextOneFirstAndNothingOfAnOwnerGone)
{
    UILaterTurns* turns = UILaterTurns::GetInstance();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    QObject owner;
    auto gone = std::make_unique<QObject>();
    QStringList ran;
    turns->Post(&owner, [&] { ran << "first"; });
    turns->Post(gone.get(), [&] { ran << "gone"; });
    turns->Post(&owner, [&] { ran << "second"; });
    turns->PostNext(&owner, [&] { ran << "next"; });
    gone.reset();
    EXPECT_TRUE(ran.isEmpty()) << "nothing on the spot";

    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    EXPECT_EQ(ran, (QStringList{"next", "first", "second"}));
}

// A step that runs a loop of its own (a message box) holds up none of the
// work waiting behind it while its loop runs.
TEST(UILaterTurns, AStepRunningALoopOfItsOwnHoldsUpNothingBehindIt)
{
    UILaterTurns* turns = UILaterTurns::GetInstance();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    QObject owner;
    QEventLoop box;
    bool boxTimedOut = false;
    QStringList ran;
    turns->Post(&owner, [&] {
        ran << "box opens";
        QTimer::singleShot(TvTestTime::Scaled(5000), &box, [&] {
            boxTimedOut = true;
            box.quit();
        });
        box.exec();
        ran << "box closes";
    });
    turns->Post(&owner, [&] {
        ran << "behind";
        box.quit();
    });
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return ran.size() == 3; }, 10000));
    EXPECT_FALSE(boxTimedOut);
    EXPECT_EQ(ran, (QStringList{"box opens", "behind", "box closes"}));
}

// Counts the widgets styled in each timer turn.
class PolishesPerTurn : public QObject
{
public:
    QList<int> counts{0};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(watched))
            counts.append(0);
        else if (event->type() == QEvent::Polish && watched->isWidgetType())
            ++counts.last();
        return false;
    }
};

// A built window is styled a part a turn, each part within its size, all of
// it before the work that was waiting.
TEST(UILaterTurns, AWindowIsStyledAPartATurnBeforeTheWorkWaiting)
{
    UILaterTurns* turns = UILaterTurns::GetInstance();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    QWidget root;
    root.setStyleSheet(QStringLiteral("QLabel { color: #336699; }"));
    auto* rows = new QVBoxLayout(&root);
    for (int g = 0; g < 6; ++g) {
        auto* group = new QWidget(&root);
        auto* layout = new QVBoxLayout(group);
        for (int i = 0; i < 10; ++i)
            layout->addWidget(new QLabel(QStringLiteral("%1.%2").arg(g).arg(i), group));
        rows->addWidget(group);
    }
    // As the window's build does: its own turns style it instead.
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    const auto allPolished = [&root] {
        for (QWidget* widget : root.findChildren<QWidget*>()) {
            if (!widget->testAttribute(Qt::WA_WState_Polished))
                return false;
        }
        return root.testAttribute(Qt::WA_WState_Polished);
    };
    QObject owner;
    bool waitingRan = false;
    bool polishedBeforeWaiting = false;
    turns->Post(&owner, [&] {
        waitingRan = true;
        polishedBeforeWaiting = allPolished();
    });
    PolishesPerTurn perTurn;
    qApp->installEventFilter(&perTurn);
    turns->PostPolishNext(&root, 16);
    EXPECT_FALSE(root.findChild<QLabel*>()->testAttribute(Qt::WA_WState_Polished)) << "nothing on the spot";
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return waitingRan; }));
    qApp->removeEventFilter(&perTurn);
    EXPECT_TRUE(polishedBeforeWaiting);
    EXPECT_EQ(root.findChild<QLabel*>()->palette().color(QPalette::WindowText), QColor(0x33, 0x66, 0x99));
    int turnsWithPolish = 0;
    for (int count : perTurn.counts) {
        EXPECT_LE(count, 16);
        turnsWithPolish += count > 0 ? 1 : 0;
    }
    EXPECT_GE(turnsWithPolish, 6);
}

// A window styled before some of its parts were put in (made on later
// turns): styling it a part a turn styles those parts too, before the work
// that was waiting, and not on the spot.
TEST(UILaterTurns, PartsPutInAStyledWindowAreStyledOnTheirTurns)
{
    UILaterTurns* turns = UILaterTurns::GetInstance();
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return turns->Pending() == 0; }));
    QWidget root;
    root.setStyleSheet(QStringLiteral("QLabel { color: #336699; }"));
    auto* rows = new QVBoxLayout(&root);
    auto* page = new QWidget(&root);
    rows->addWidget(page);
    root.ensurePolished();
    ASSERT_TRUE(page->testAttribute(Qt::WA_WState_Polished));
    auto* layout = new QVBoxLayout(page);
    auto* part = new QWidget(page);
    layout->addWidget(part);
    auto* partRows = new QVBoxLayout(part);
    for (int i = 0; i < 20; ++i)
        partRows->addWidget(new QLabel(QString::number(i), part));
    QCoreApplication::removePostedEvents(nullptr, QEvent::PolishRequest);
    QObject owner;
    bool waitingRan = false;
    int styledBeforeWaiting = 0;
    turns->Post(&owner, [&] {
        waitingRan = true;
        for (QLabel* label : part->findChildren<QLabel*>())
            styledBeforeWaiting += label->testAttribute(Qt::WA_WState_Polished) ? 1 : 0;
    });
    turns->PostPolishNext(&root, 64);
    EXPECT_FALSE(part->testAttribute(Qt::WA_WState_Polished)) << "nothing on the spot";
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return waitingRan; }));
    EXPECT_EQ(styledBeforeWaiting, 20);
    EXPECT_TRUE(part->testAttribute(Qt::WA_WState_Polished));
    EXPECT_EQ(part->findChild<QLabel*>()->palette().color(QPalette::WindowText), QColor(0x33, 0x66, 0x99));
}

// A part built on its later turn makes its web views on turns of their own;
// a part needed at once makes them at once.
TEST(UIDeferredBuilder, APartBuiltOnItsTurnPutsOffItsWebViews)
{
    QWidget holder;
    UIDeferredBuilder parts;
    QPointer<UIWebView> onItsTurn;
    QPointer<UIWebView> needed;
    parts.Add(1, [&] { onItsTurn = new UIWebView(&holder); });
    parts.Add(2, [&] { needed = new UIWebView(&holder); });
    parts.Start();
    parts.Ensure(2);
    ASSERT_TRUE(needed);
    EXPECT_FALSE(needed->IsWaiting());
    ASSERT_TRUE(TvTestTime::WaitFor([&] { return parts.IsDone(); }));
    ASSERT_TRUE(onItsTurn);
    EXPECT_TRUE(onItsTurn->IsWaiting());
    QSignalSpy made(onItsTurn.data(), &UIWebView::S_EngineViewMade);
    ASSERT_TRUE(made.wait(TvTestTime::Scaled(10000)));
    // Views made afterwards are made at once again.
    UIWebView later(&holder);
    EXPECT_FALSE(later.IsWaiting());
}

TEST(UIDeferredBuilder, APartNeededBuildsWhatItNeedsFirstWhicheverWayItComes)
{
    // Parts 1 and 2 need part 0; part 3 stands for all of them and builds nothing.
    for (const bool onTurns : {false, true}) {
        UIDeferredBuilder parts;
        QList<int> order;
        parts.Add(0, [&] { order.append(0); });
        parts.Add(1, {0}, [&] { order.append(1); });
        parts.Add(2, {0, 1}, [&] { order.append(2); });
        parts.Add(3, {1, 2}, [] {});
        if (onTurns) {
            parts.Start();
            ASSERT_TRUE(TvTestTime::WaitFor([&] { return parts.IsDone(); }));
        } else {
            parts.Ensure(3);
            EXPECT_TRUE(parts.IsDone());
        }
        EXPECT_EQ(order, QList<int>({0, 1, 2})) << (onTurns ? "on turns" : "needed");
        parts.Ensure(2); // built once only
        EXPECT_EQ(order.size(), 3);
    }
}

TEST(UIDeferredBuilder, FormsSetUpByAPartLiveAsLongAsTheBuilder)
{
    // A form stand-in that counts how many are alive.
    struct Form
    {
        static int& Alive()
        {
            static int alive = 0;
            return alive;
        }
        Form() { ++Alive(); }
        ~Form() { --Alive(); }
        void setupUi(QWidget* on) { label = new QLabel(QStringLiteral("form"), on); }
        QLabel* label = nullptr;
    };
    QWidget holder;
    {
        UIDeferredBuilder parts;
        Form* form = parts.SetUp<Form>(&holder);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->label->parentWidget(), &holder);
        EXPECT_EQ(Form::Alive(), 1);
    }
    EXPECT_EQ(Form::Alive(), 0);
    EXPECT_NE(holder.findChild<QLabel*>(), nullptr); // the widgets are the holder's
}

} // namespace
