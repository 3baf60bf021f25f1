/*
 * Runs a queue of timed steps against the phrase tree and the phrase window, one after another.
 * Plan fills the queue and Next takes one step from it, after closing a window left by the step
 * before. Measure starts the clocks and sets off a save; the save's signal reaches Announced,
 * which reports and calls Next. Opening the window is timed by polling instead, and its callback
 * then starts the save in the same step. The name, clocks and stall probe are shared, so one
 * measurement must end before another begins.
 */
#include "PhraseSaveWatch.h"

#include "ProbeApplication.h"

#include "CommonSignalController.h"
#include "GlobalConstants.h"
#include "UICommonWordGroupRead.h"
#include "UICommonWordTreeItemData.h"
#include "UICommonWordTreePanel.h"
#include "UIMessageBox.h"
#include "UIPhraseTreeFill.h"
#include "UISettingCommonWordWnd.h"
#include "UISingleton.h"
#include "UIWSCommonWordTreePanel.h"

#include "DbUiCommonWordService.h"
#include "DbUiService.h"
#include "UICommonWordInfo.h"
#include "WindowAnswerer.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>

#include <cstdio>

namespace {

constexpr int kFolderSize = 1000;
// The add step creates the phrase under this id, and the modify and delete steps find it by the
// same id, so their order matters.
const QString kNewId = QStringLiteral("bench-new");

// The steps address folder 0 by this name, so it has to match the ids that GiveThePhrases hands
// out.
QString FolderId(int folder)
{
    return QStringLiteral("folder-%1").arg(folder);
}

} // namespace

PhraseSaveWatch::PhraseSaveWatch()
{
    // The message boxes ("保存常用语成功！") are answered at once, as the agent would.
    AnswerWindows<UIMessageBox>([](UIMessageBox* box) {
        box->R_OKClicked();
    });
    connect(UISingleton<CommonSignalController>::GetInstance(), &CommonSignalController::S_SaveCommonWordToLocal,
            this, &PhraseSaveWatch::Announced);
    m_clock.StartAtLogin([this] { QTimer::singleShot(1000, this, [this] { Plan(); }); });
}

// Searched afresh on each call, so a panel created or replaced in between is found. Null means
// that the tree, if there is one, is of the kind StandardTree looks for.
UIWSCommonWordTreePanel* PhraseSaveWatch::Tree() const
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* tree = top->findChild<UIWSCommonWordTreePanel*>())
            return tree;
    }
    return nullptr;
}

UICommonWordTreePanel* PhraseSaveWatch::StandardTree() const
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* tree = top->findChild<UICommonWordTreePanel*>())
            return tree;
    }
    return nullptr;
}

// The address serves as an identity: it is compared and tested for null, but never followed. Null
// means no tree or no such item in it.
const void* PhraseSaveWatch::PersonalRoot() const
{
    if (UIWSCommonWordTreePanel* tree = Tree())
        return tree->FindItem(QStringLiteral("personal"));
    if (UICommonWordTreePanel* tree = StandardTree())
        return tree->FindItem(QStringLiteral("personal"));
    return nullptr;
}

void PhraseSaveWatch::Plan()
{
    const QStringList counts =
        qEnvironmentVariable("TV_BENCH_PHRASE_COUNTS", QStringLiteral("65535")).split(QLatin1Char(','));
    // An unset or non-numeric variable reads as 0, which becomes one run.
    const int runs = qMax(1, qEnvironmentVariableIntValue("TV_BENCH_RUNS"));
    for (const QString& text : counts) {
        const int count = text.toInt();
        // The phrases are set once per count, as each run deletes the one it added. Two counts
        // with two runs make 2 * (1 + 2 * 4) = 18 steps.
        m_steps.push_back([this, count] { GiveThePhrases(count); });
        for (int run = 0; run < runs; ++run) {
            m_steps.push_back([this, count] {
                // The window fills its tree before "保存" is pressed.
                MeasureOpen(QStringLiteral("open/%1").arg(count), [this, count] {
                    // Started from the callback, so filling the window is not counted in the
                    // save's time.
                    Measure(QStringLiteral("save/%1").arg(count), [this] {
                        m_window->findChild<QToolButton*>(QStringLiteral("m_saveLocBtn"))->click();
                    });
                });
            });
            m_steps.push_back([this, count] {
                // What "逐条添加" on a folder hands over once its dialog is filled in.
                Measure(QStringLiteral("add/%1").arg(count), [this] {
                    // The word lives on the stack, and its address is good just for the duration
                    // of the call below.
                    UICommonWordInfo word;
                    word.Id(kNewId);
                    word.Title(QStringLiteral("新的常用语"));
                    word.Content(QStringLiteral("您好，这是新加的一条。"));
                    if (Tree())
                        QMetaObject::invokeMethod(Tree()->FindRow(FolderId(0)), "R_OnAddCommonWord",
                                                  Q_ARG(UICommonWordInfo*, &word));
                    else
                        emit UISingleton<CommonSignalController>::GetInstance()->S_OnAddCommonWord(FolderId(0),
                                                                                                  &word);
                });
            });
            m_steps.push_back([this, count] {
                // What "编辑" hands over once its dialog is closed with a change.
                Measure(QStringLiteral("modify/%1").arg(count), [this] {
                    // No folder is passed here: the phrase is known by its id alone.
                    UICommonWordInfo word;
                    word.Id(kNewId);
                    word.Title(QStringLiteral("改过的常用语"));
                    word.Content(QStringLiteral("您好，这一条改过了。"));
                    word.HotKey(QStringLiteral("Ctrl + Alt + Shift + B"));
                    if (Tree())
                        QMetaObject::invokeMethod(Tree()->FindRow(kNewId), "R_OnModifyCommonWord",
                                                  Q_ARG(UICommonWordInfo*, &word));
                    else
                        emit UISingleton<CommonSignalController>::GetInstance()->S_OnModifyCommonWord(&word);
                });
            });
            m_steps.push_back([this, count] {
                // What "删除" does once its question is answered "确定".
                Measure(QStringLiteral("delete/%1").arg(count), [this] {
                    // This enters after the confirmation, with true as the answer, so no question
                    // box is part of the time.
                    if (Tree())
                        QMetaObject::invokeMethod(Tree()->FindRow(kNewId), "R_OnDeleteResultOK", Q_ARG(bool, true));
                    else
                        emit UISingleton<CommonSignalController>::GetInstance()->S_OnDeleteCommonWord(FolderId(0),
                                                                                                     kNewId);
                });
            });
        }
    }
    Next();
}

void PhraseSaveWatch::Next()
{
    if (m_window) {
        // Freeing the window's rows is the closing's work, not the next step's:
        // the next step waits until the window is gone.
        connect(m_window, &QObject::destroyed, this, [this] {
            m_window = nullptr;
            Next();
        });
        // Connected before closing, so the signal is caught even if the window goes during the
        // call. The queue continues only once the window is destroyed; being hidden is not enough.
        m_window->close();
        return;
    }
    if (m_steps.empty()) {
        std::printf("phrasesave probe: done\n");
        std::fflush(stdout);
        return;
    }
    // Copied, because pop_front destroys the queue's own. The timer also lets the current signal
    // or callback return first, so steps don't nest inside each other.
    const std::function<void()> step = m_steps.front();
    m_steps.pop_front();
    // What the last step released goes first.
    QTimer::singleShot(200, this, step);
}

void PhraseSaveWatch::GiveThePhrases(int count)
{
    UICommonWordInfo root;
    // For 65,535 phrases this makes 66 folders: 65 full ones and a last one with 535, from p65000
    // to p65534.
    for (int folder = 0; folder * kFolderSize < count; ++folder) {
        auto* node = new UICommonWordInfo;
        node->Id(FolderId(folder));
        node->Title(QStringLiteral("目录%1").arg(folder));
        node->IsDir(true);
        for (int i = folder * kFolderSize; i < qMin(count, (folder + 1) * kFolderSize); ++i) {
            auto* phrase = new UICommonWordInfo;
            phrase->Id(QStringLiteral("p%1").arg(i));
            phrase->Title(QStringLiteral("常用语%1").arg(i));
            phrase->Content(QStringLiteral("您好，这是第%1条常用语，请问有什么可以帮您？").arg(i));
            node->AddChild(phrase);
        }
        root.AddChild(node);
    }
    DbUiService::GetInstance()->CommonWordService()->SetCommonWordInfo(root, GlobalConst::OwnPhraseGroup);
    // Shown as after a save made elsewhere: the tree is built again.
    m_name.clear();
    // Announced hears the signal sent below as well. With the flag down it ignores it; otherwise
    // it would print a report for this setup and call Next a second time.
    m_waiting = false;
    emit UISingleton<CommonSignalController>::GetInstance()->S_SaveCommonWordToLocal();
    if (!PersonalRoot()) {
        std::printf("phrasesave probe: no phrase tree with the phrases\n");
        std::fflush(stdout);
        // With the queue emptied, the call to Next below prints the closing line instead of timing
        // saves on a missing tree.
        m_steps.clear();
    }
    Next();
}

void PhraseSaveWatch::Measure(const QString& name, const std::function<void()>& start)
{
    m_name = name;
    // Set before start runs, as the save may be announced while it is still running. The old root
    // is also taken beforehand, so that Announced can tell whether it was replaced.
    m_waiting = true;
    m_root = PersonalRoot();
    ProbeApplication::Mark(name, "begins");
    m_stall.Start();
    m_took.start();
    start();
}

// The waiting flag stays down here: the end is found by polling, and a save announced meanwhile is
// not taken for it.
void PhraseSaveWatch::MeasureOpen(const QString& name, const std::function<void()>& then)
{
    QAction* entry = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QAction* action : top->findChildren<QAction*>()) {
            if (action->data().toString() == QLatin1String("commonword"))
                entry = action;
        }
    }
    if (!entry) {
        std::printf("phrasesave probe: no menu entry 常用语\n");
        std::fflush(stdout);
        return;
    }
    m_name = name;
    ProbeApplication::Mark(name, "begins");
    m_stall.Start();
    m_took.start();
    entry->trigger();
    // Looked for right after the trigger, so the menu entry has to create the window within that
    // call. Keeping it in m_window is what makes Next close it later.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<UISettingCommonWordWnd*>(top))
            m_window = window;
    }
    if (!m_window) {
        std::printf("phrasesave probe: 常用语 opened no window\n");
        std::fflush(stdout);
        return;
    }
    // Looked at between the window's own turns.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll, then] {
        const auto* read = m_window ? m_window->findChild<UICommonWordGroupRead*>() : nullptr;
        const auto* fill = m_window ? m_window->findChild<UIPhraseTreeFill*>() : nullptr;
        // A reader or filler that doesn't exist yet counts as not ready. With a poll every 2 ms,
        // the time can come out slightly long.
        if (!read || !fill || read->IsReading() || fill->IsFilling())
            return;
        // The timer is still emitting its signal, so it can't be deleted on the spot; stopping it
        // prevents another round before it goes.
        poll->deleteLater();
        poll->stop();
        const double ms = m_took.nsecsElapsed() / 1e6;
        // Reported before the callback, which gives m_name and both clocks to the next
        // measurement.
        Report(ms, m_stall.Stop(), false);
        then();
    });
    poll->start(2);
}

void PhraseSaveWatch::Announced()
{
    // The tree model heard it first: a rebuild has happened by now.
    if (!m_waiting)
        return;
    // Lowered at once, so a second announcement of the same save can't end the step after it.
    m_waiting = false;
    // Read first, so that neither stopping the stall probe nor searching for the tree adds to it.
    const double ms = m_took.nsecsElapsed() / 1e6;
    Report(ms, m_stall.Stop(), PersonalRoot() != m_root);
    Next();
}

void PhraseSaveWatch::Report(double ms, double stallMs, bool rebuilt)
{
    ProbeApplication::Mark(m_name, "ends");
    // Derived from the step's name: "open/65535" gives 0, while "add/65535" gives 1, as that
    // report follows an announced save.
    const bool saved = !m_name.startsWith(QLatin1String("open/"));
    std::printf("phrasesave probe: report name=%s ms=%.1f stall_ms=%.1f saved=%d rebuilt=%d\n", qPrintable(m_name), ms,
                stallMs, saved ? 1 : 0, rebuilt ? 1 : 0);
    std::fflush(stdout);
}
