// The client program with a hand, chosen by TV_PROBE_HAND; each step is told
// on standard error ("hands probe: ...") for the test to follow.
//
//   phrases    opens the phrase management window from its own button (the
//              phrase tree's "批量添加" in editions 1 to 3, the chat page's
//              phrase button in edition 4) and imports the files listed in
//              TV_PROBE_IMPORT ("kind:path;kind:path"; kind "me", "swt",
//              "kst" or "ws") through the import menu, answering the file
//              dialog and clicking the message box's OK as the agent would;
//              then clicks "保存" once for each entry of TV_PROBE_SAVE
//              ("ok", or "blocked": first a folder takes the place of the
//              phrase file TV_PROBE_PHRASE_FILE, so it cannot be written);
//              after "ok" it waits for the library's word that the phrases
//              were saved and tells how often the phrase file was written
//              since the click ("phrase file writes N").
//              TV_PROBE_DELETE (a title): before the first import the
//              hand selects the row of that title and clicks "删除" ("deleted
//              <title>"), a change it never saves.
//              TV_PROBE_IMPORT_AT ("rows,rows"): the second import (and so
//              on) starts once the one before was taken and the window's
//              tree shows that many top-level rows, its fill maybe still
//              under way. TV_PROBE_CLOSE_AT (rows): after the last import
//              was taken, the hand clicks "关闭" once the tree shows that
//              many top-level rows or its fill is over, without "保存"; then
//              it waits for the chat side's phrase tree to show each title
//              of TV_PROBE_SIDE_TITLES ("title,title"; "side tree shows
//              <title>") and, with TV_PROBE_QUIT "1", quits as the agent
//              does: the presence menu's "退出", then "确定".
//   sidetree   tells each title of TV_PROBE_SIDE_TITLES once the chat side's
//              phrase tree shows it ("side tree shows <title>"), then "done".
//   login      waits for the login to end: tells each message box (and
//              clicks its OK) or "logged in" once the main frame shows.
//   plaintext  looks at every label and tool tip while the scenario plays
//              and tells each that lays out the marker "<b>" as rich text, and
//              how many show it as plain text; it tells each label, contact
//              tree row, chat row and table cell that shows a control
//              character a font draws as a box ("control <place>"), and how
//              many names it saw that had them in the service's text
//              ("names without controls N"). It stops once the scenario has
//              played for TV_PROBE_SCAN_MS, every page has been shown and
//              looked at, and it has seen TV_PROBE_WANT_PLAIN labels with the
//              marker as text and TV_PROBE_WANT_ISOLATED isolated names; or
//              at the latest after TV_PROBE_SCAN_LIMIT_MS.
//   mobiles    looks at every text the windows hold while the scenario
//              plays (labels, tool tips, buttons, line boxes, the rows of
//              lists, trees and tables, the window titles and the web pages)
//              and tells each place that shows a whole mobile number
//              ("whole <place>: <text>") and each place that shows one masked
//              ("masked <place>: <text>"), going through the pages and tabs as
//              the plaintext hand does; it stops after TV_PROBE_SCAN_MS.
//   where      tells where on the screen the agent finds the standard window's
//              first open chat's row, its close button, the send box and the
//              summary button ("where <place> x,y,w,h"), each time one moves,
//              for a test that clicks them through the display.
#include "BaseWnd.h"
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "ShownName.h"
#include "UIChatTreePanel.h"
#include "UIContactTreeItemData.h"
#include "UIContactTreePanel.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "UICommonWordImportJob.h"
#include "FileAnswers.h"
#include "UISettingCommonWordWnd.h"
#include "UIWebView.h"
#include "UIWSChatTreeItemData.h"
#include "UtilsHelper.h"

#include "ProbeWebViews.h"

#include "FileWrites.h"
#include "IProtocolAgent.h"

#include <QAbstractItemView>
#include <QAction>
#include <QAbstractButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QWebFrame>
#include <QWebPage>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPlainTextEdit>
#include <QRect>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

void Tell(const QString& text)
{
    ProbeTell("hands", text);
}

template <class T>
T* VisibleChild(const QString& name)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (T* child : top->findChildren<T*>(name)) {
            if (child->isVisible())
                return child;
        }
    }
    return nullptr;
}

template <class T>
T* VisibleTopLevel()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* found = qobject_cast<T*>(top))
            return found;
        if (auto* inside = top->findChild<T*>())
            return inside;
    }
    return nullptr;
}

bool MainFrameShown()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame && frame->isVisible();
}

// Every window and every widget in it, hidden ones too: a tab or a chat not
// on show now is one click away.
QList<QWidget*> AllWidgets()
{
    QList<QWidget*> widgets;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        widgets << top;
        widgets << top->findChildren<QWidget*>();
    }
    return widgets;
}

// The agent goes on to the next page whose button shows, and every tab bar
// on show to its next tab.
void TurnPageAndTabs(const QStringList& pages, int* page)
{
    for (int tried = 0; tried < pages.size(); ++tried) {
        const QString name = pages.at((*page)++ % pages.size());
        if (QToolButton* button = VisibleChild<QToolButton>(name)) {
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (QTabWidget* tabs : top->findChildren<QTabWidget*>()) {
            if (tabs->isVisible() && tabs->count() > 1)
                tabs->setCurrentIndex((tabs->currentIndex() + 1) % tabs->count());
        }
    }
}

QString PathOf(const QObject* object)
{
    QStringList names;
    for (; object; object = object->parent())
        names.prepend(object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                                                     : object->objectName());
    return names.join(QLatin1Char('/'));
}

// Whether a phrase tree of the chat side (either window's) has a row of that
// title, at any depth.
bool SideTreeShows(const QString& title)
{
    for (QWidget* widget : AllWidgets()) {
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        if (!view || !view->model()
            || !(view->inherits("UICommonWordTreePanel") || view->inherits("UIWSCommonWordTreePanel")))
            continue;
        const QAbstractItemModel* model = view->model();
        QList<QModelIndex> parents{QModelIndex()};
        while (!parents.isEmpty()) {
            const QModelIndex parent = parents.takeLast();
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex index = model->index(row, 0, parent);
                if (index.data(Qt::DisplayRole).toString() == title)
                    return true;
                parents.append(index);
            }
        }
    }
    return false;
}

QStringList SideTitles()
{
    return qEnvironmentVariable("TV_PROBE_SIDE_TITLES").split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Tells each title once the side tree shows it; true once all were told.
bool TellSideTitles(QStringList* titles)
{
    for (auto it = titles->begin(); it != titles->end();) {
        if (SideTreeShows(*it)) {
            Tell(QStringLiteral("side tree shows %1").arg(*it));
            it = titles->erase(it);
        } else {
            ++it;
        }
    }
    return titles->isEmpty();
}

class PhrasesHand : public QObject
{
public:
    PhrasesHand()
    {
        for (const QString& entry : qEnvironmentVariable("TV_PROBE_IMPORT").split(QLatin1Char(';'), Qt::SkipEmptyParts))
            m_imports.append(entry);
        for (const QString& rows : qEnvironmentVariable("TV_PROBE_IMPORT_AT").split(QLatin1Char(','), Qt::SkipEmptyParts))
            m_importAt.append(rows.toInt());
        m_closeAt = qEnvironmentVariable("TV_PROBE_CLOSE_AT").toInt(&m_closing);
        m_sideTitles = SideTitles();
        m_quit = qEnvironmentVariable("TV_PROBE_QUIT") == QLatin1String("1");
        m_saves = qEnvironmentVariable("TV_PROBE_SAVE").split(QLatin1Char(','), Qt::SkipEmptyParts);
        m_deleteTitle = qEnvironmentVariable("TV_PROBE_DELETE");
        const auto answer = [this](QWidget*, const QString&, const QString&, const QString&) { return m_file; };
        FileAnswers::Save(answer);
        FileAnswers::Open(answer);
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(100);
    }

private:
    void Step()
    {
        if (!MainFrameShown())
            return;
        if (auto* box = VisibleTopLevel<UIMessageBox>()) {
            Tell(QStringLiteral("message %1").arg(box->Content()));
            box->R_OKClicked();
            m_saving = false;
            return;
        }
        if (!m_menuKey.isEmpty()) {
            ChooseInMenu();
            return;
        }
        if (EntryNotTaken())
            return;
        if (m_closed) {
            AfterClosing();
            return;
        }
        if (!m_window) {
            OpenWindow();
            return;
        }
        if (!m_deleteTitle.isEmpty()) {
            DeleteRow();
            return;
        }
        // While rows go in, the hand looks every few milliseconds, so a moment
        // of the fill is not passed over.
        m_timer.setInterval(m_filling > 0 || m_importing ? 5 : 100);
        if (m_importing || m_saving || m_writes)
            return;
        const int shown = m_window->findChild<QTreeWidget*>()->topLevelItemCount();
        if (m_filling > 0) {
            // The next import may start during this fill; a close waits for its moment.
            const int at = m_importAt.value(m_started - 1, -1);
            const bool next = !m_imports.isEmpty() && at >= 0 && shown >= at;
            const bool close = m_imports.isEmpty() && m_closing && shown >= m_closeAt;
            if (!next && !close)
                return;
        }
        if (m_imports.isEmpty() && m_closing) {
            Close(shown);
            return;
        }
        if (m_imports.isEmpty() && !m_saves.isEmpty()) {
            Save(m_saves.takeFirst());
            return;
        }
        if (m_imports.isEmpty()) {
            Tell(QStringLiteral("rows %1").arg(m_window->findChild<QTreeWidget*>()->topLevelItemCount()));
            Tell(QStringLiteral("done"));
            m_timer.stop();
            return;
        }
        static const QMap<QString, QString> keys{{"me", "import"},
                                                 {"swt", "swtimport"},
                                                 {"kst", "kstimport"},
                                                 {"ws", "wsimport"}};
        const QString entry = m_imports.takeFirst();
        m_menuKey = keys.value(entry.section(QLatin1Char(':'), 0, 0));
        m_file = entry.section(QLatin1Char(':'), 1);
        m_importing = true;
        ++m_started;
        Tell(QStringLiteral("importing %1").arg(entry));
        Tell(QStringLiteral("import %1 starts at rows %2 with %3 filling").arg(m_started).arg(shown).arg(m_filling));
        // The import button drops its menu (a modal one: the steps go on inside it).
        auto* button = m_window->findChild<QWidget*>(QStringLiteral("m_importBtn"));
        QToolButton* main = button ? button->findChild<QToolButton*>() : nullptr;
        if (!main) {
            Tell(QStringLiteral("no import button"));
            return;
        }
        DropMenu(main);
    }

    // From a timer of its own: the menu's loop must run this hand's timer,
    // which does not fire again while its own step is still running. The
    // window is made active first, as the agent's click on it would: the
    // main window may have come forward for a chat meanwhile, and a menu of
    // an inactive window can close as it opens.
    void DropMenu(QToolButton* button)
    {
        m_dropMenu = button;
        m_menuClock.start();
        QTimer::singleShot(0, button, [button] {
            button->window()->activateWindow();
            QTest::mouseClick(button, Qt::LeftButton);
        });
    }

    // The row of the title, once the tree shows it, deleted as the agent does.
    void DeleteRow()
    {
        auto* tree = m_window->findChild<QTreeWidget*>();
        const QList<QTreeWidgetItem*> rows = tree->findItems(m_deleteTitle, Qt::MatchExactly | Qt::MatchRecursive, 0);
        if (rows.isEmpty())
            return;
        tree->setCurrentItem(rows.first());
        QTest::mouseClick(m_window->findChild<QAbstractButton*>(QStringLiteral("m_deleteBtn")), Qt::LeftButton);
        Tell(QStringLiteral("deleted %1").arg(std::exchange(m_deleteTitle, QString())));
    }

    // "关闭", without "保存".
    void Close(int shown)
    {
        Tell(QStringLiteral("closing at rows %1 with %2 filling").arg(shown).arg(m_filling));
        m_closed = true;
        QTest::mouseClick(m_window->findChild<QAbstractButton*>(QStringLiteral("m_closeBtn")), Qt::LeftButton);
    }

    // The chat side's tree shows the titles; then the agent quits, or the hand is done.
    void AfterClosing()
    {
        if (!TellSideTitles(&m_sideTitles) || m_quitting)
            return;
        if (!m_quit) {
            Tell(QStringLiteral("done"));
            m_timer.stop();
            return;
        }
        if (!ChooseFromMenuButton(QStringLiteral("m_stateBtn"), QStringLiteral("退出")))
            return;
        Tell(QStringLiteral("quitting"));
        m_quitting = true;
    }

    // Drops the menu of the menu button on show of that name, to choose key
    // (an entry's data or text) in it; false while no such button shows.
    bool ChooseFromMenuButton(const QString& name, const QString& key)
    {
        QWidget* menuButton = VisibleChild<QWidget>(name);
        QToolButton* main = menuButton ? menuButton->findChild<QToolButton*>() : nullptr;
        if (!main)
            return false;
        Tell(QStringLiteral("clicking %1").arg(name));
        m_menuKey = key;
        DropMenu(main);
        return true;
    }

    void Save(const QString& how)
    {
        if (how == QLatin1String("blocked")) {
            const QString file = qEnvironmentVariable("TV_PROBE_PHRASE_FILE");
            QFile::remove(file);
            QDir().mkpath(file);
        }
        Tell(QStringLiteral("saving %1").arg(how));
        auto* button = m_window->findChild<QAbstractButton*>(QStringLiteral("m_saveLocBtn"));
        if (!button) {
            Tell(QStringLiteral("no save button"));
            return;
        }
        m_saving = true;
        if (how == QLatin1String("ok")) {
            // The window writes the file, then asks the library to save, which
            // says so once its own save is done.
            const QString file = qEnvironmentVariable("TV_PROBE_PHRASE_FILE");
            m_writes = std::make_unique<FileWrites>(QFileInfo(file).path());
            auto* agent = IProtocolAgent::GetInstance();
            auto said = std::make_shared<QMetaObject::Connection>();
            *said = connect(agent, &IProtocolAgent::S_SaveCommonWordToLocal, this, [this, said, file] {
                disconnect(*said);
                Tell(QStringLiteral("phrase file writes %1").arg(m_writes->Count(QFileInfo(file).fileName())));
                m_writes.reset();
            });
        }
        // Its answer is a modal box: clicked once this step has returned.
        QPointer<QAbstractButton> target(button);
        QTimer::singleShot(0, this, [target] {
            if (target)
                QTest::mouseClick(target, Qt::LeftButton);
        });
    }

    // The entry, chosen in the dropped menu as with the keyboard.
    void ChooseInMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            // A second click when the first dropped no menu within a second.
            if (m_menuClock.hasExpired(1000) && m_dropMenu) {
                Tell(QStringLiteral("no menu yet, clicking again"));
                DropMenu(m_dropMenu);
            }
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->data().toString() != m_menuKey && action->text() != m_menuKey)
                continue;
            WatchEntry(action);
            m_menuKey.clear();
            menu->setActiveAction(action);
            // From a timer of its own: an entry may run a modal box, which
            // this hand's steps answer.
            QPointer<QMenu> dropped(menu);
            QTimer::singleShot(0, this, [dropped] {
                if (dropped)
                    QTest::keyClick(dropped, Qt::Key_Return);
            });
            return;
        }
        Tell(QStringLiteral("no menu entry %1").arg(m_menuKey));
        m_menuKey.clear();
        menu->close();
    }

    // The menu can close between the entry's choice and its key press (its
    // window lost the focus to another that came forward): the key then
    // goes to a hidden menu and the entry never runs. Such a choice is made
    // again, as the agent would open the menu again.
    void WatchEntry(QAction* action)
    {
        m_chosenKey = m_menuKey;
        m_entryTaken = false;
        m_chosenClock.start();
        auto taken = std::make_shared<QMetaObject::Connection>();
        *taken = connect(action, &QAction::triggered, this, [this, taken] {
            disconnect(*taken);
            m_entryTaken = true;
        });
        m_entryWatch = taken;
    }

    // True while a chosen entry has not run yet (the step waits).
    bool EntryNotTaken()
    {
        if (m_chosenKey.isEmpty() || m_entryTaken)
            return false;
        if (!m_chosenClock.hasExpired(ProbeScaled(3000)) || !m_dropMenu)
            return true;
        Tell(QStringLiteral("entry %1 not taken, choosing it again").arg(m_chosenKey));
        disconnect(*m_entryWatch);
        m_menuKey = std::exchange(m_chosenKey, QString());
        DropMenu(m_dropMenu);
        return true;
    }

    void OpenWindow()
    {
        m_window = VisibleTopLevel<UISettingCommonWordWnd>();
        if (m_window) {
            Tell(QStringLiteral("window open"));
            connect(m_window.data(), &UISettingCommonWordWnd::S_ImportFinished, this, [this](bool imported) {
                Tell(QStringLiteral("imported %1").arg(imported ? "yes" : "no"));
                // A fill that ends says nothing of an import started since.
                if (imported)
                    --m_filling;
                else
                    m_importing = false;
            });
            // Taken: in the store, its rows on their way into the tree.
            connect(m_window->findChild<UICommonWordImportJob*>(), &UICommonWordImportJob::S_Read, this,
                    [this](int outcome) {
                        if (outcome != UICommonWordImporter::Read)
                            return;
                        m_importing = false;
                        ++m_filling;
                    });
            return;
        }
        if (m_clicked)
            return;
        // Edition 4: the chat page's phrase button. Editions 1 to 3: "常用语"
        // in the personal-settings menu of the navigation bar.
        if (QToolButton* button = VisibleChild<QToolButton>(QStringLiteral("m_my_chat_modifyCommonWordBtn"))) {
            Tell(QStringLiteral("clicking %1").arg(button->objectName()));
            m_clicked = true;
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        m_clicked = ChooseFromMenuButton(QStringLiteral("m_navPersonalSettingBtn"), QStringLiteral("commonword"));
    }

    QTimer m_timer;
    QPointer<UISettingCommonWordWnd> m_window;
    QStringList m_imports;
    QList<int> m_importAt; // rows shown when the second, third... import starts
    int m_started = 0;     // imports started
    int m_filling = 0;     // imports taken whose rows are still going in
    bool m_closing = false;
    int m_closeAt = 0;
    bool m_closed = false;
    QStringList m_sideTitles;
    bool m_quit = false;
    bool m_quitting = false;
    QStringList m_saves;
    QString m_deleteTitle;
    QString m_file;
    QString m_menuKey; // the entry to choose once a menu is down
    QPointer<QToolButton> m_dropMenu; // the button that drops it
    QElapsedTimer m_menuClock; // since the button was clicked
    QString m_chosenKey; // the entry last chosen in a menu
    bool m_entryTaken = false; // and whether it ran
    QElapsedTimer m_chosenClock; // since it was chosen
    std::shared_ptr<QMetaObject::Connection> m_entryWatch = std::make_shared<QMetaObject::Connection>();
    bool m_clicked = false;
    bool m_importing = false;
    bool m_saving = false;
    // Counts the phrase file's writes from "保存" until the library's save is done.
    std::unique_ptr<FileWrites> m_writes;
};

class SideTreeHand : public QObject
{
public:
    SideTreeHand()
        : m_titles(SideTitles())
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!MainFrameShown() || !TellSideTitles(&m_titles))
                return;
            Tell(QStringLiteral("done"));
            m_timer.stop();
        });
        m_timer.start(100);
    }

private:
    QStringList m_titles;
    QTimer m_timer;
};

class LoginHand : public QObject
{
public:
    LoginHand()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Step(); });
        m_timer.start(100);
    }

private:
    void Step()
    {
        if (auto* box = VisibleTopLevel<UIMessageBox>()) {
            Tell(QStringLiteral("message %1").arg(box->Content()));
            box->R_OKClicked();
        } else if (MainFrameShown()) {
            Tell(QStringLiteral("logged in"));
        } else {
            return;
        }
        Tell(QStringLiteral("done"));
        m_timer.stop();
    }

    QTimer m_timer;
};

// Whether Qt lays the text out as rich text in a label of that format.
bool LaidOutRich(Qt::TextFormat format, const QString& text)
{
    return format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
}

// A hand that looks at the windows on a timer once the main frame shows;
// its clock runs from its first look.
class ScanningHand : public QObject
{
protected:
    explicit ScanningHand(int intervalMs)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!MainFrameShown())
                return;
            if (!m_clock.isValid())
                m_clock.start();
            Scan();
        });
        m_timer.start(intervalMs);
    }

    virtual void Scan() = 0;

    QTimer m_timer;
    QElapsedTimer m_clock;
};

class PlainTextHand : public ScanningHand
{
public:
    PlainTextHand()
        : ScanningHand(200)
    {
    }

private:
    void Scan() override
    {
        static const QString kMarker = QStringLiteral("<b>");
        for (const QWidget* widget : AllWidgets()) {
            const QString path = PathOf(widget);
            if (auto* label = qobject_cast<const QLabel*>(widget); label && label->text().contains(kMarker)) {
                if (LaidOutRich(label->textFormat(), label->text()))
                    Note(&m_rich, QStringLiteral("rich label %1").arg(path));
                else
                    m_plain.insert(path);
                CheckDirection(label, path);
            }
            CheckControls(widget, path);
            if (widget->toolTip().contains(kMarker) && Qt::mightBeRichText(widget->toolTip()))
                Note(&m_rich, QStringLiteral("rich tool tip %1").arg(path));
        }
        // A box that came up is read like any label, then answered.
        if (auto* box = VisibleTopLevel<UIMessageBox>())
            QTimer::singleShot(0, box, &UIMessageBox::R_OKClicked);
        // This scan looked at the page the last visit of the round showed.
        const bool roundSeen = m_page >= kPages.size();
        // The agent goes through the pages and tabs, so their rows and labels
        // are made; from a timer of its own, in case one opens a modal window.
        if (++m_scans % 3 == 0)
            QTimer::singleShot(0, this, [this] { VisitNextPage(); });
        if (SeenEnough(roundSeen) || m_clock.elapsed() >= qEnvironmentVariableIntValue("TV_PROBE_SCAN_LIMIT_MS")) {
            Tell(QStringLiteral("plain labels %1").arg(m_plain.size()));
            Tell(QStringLiteral("isolated names %1").arg(m_isolated.size()));
            Tell(QStringLiteral("names without controls %1").arg(m_cleaned.size()));
            Tell(QStringLiteral("done"));
            m_timer.stop();
        }
    }

    // The scenario's events come on the stand-in's own clock: the hand looks
    // for as long as they take to play, then for as long as what they show
    // takes to come, on a slow build too.
    bool SeenEnough(bool roundSeen) const
    {
        return roundSeen && m_clock.elapsed() >= qEnvironmentVariableIntValue("TV_PROBE_SCAN_MS")
               && m_plain.size() >= qEnvironmentVariableIntValue("TV_PROBE_WANT_PLAIN")
               && m_isolated.size() >= qEnvironmentVariableIntValue("TV_PROBE_WANT_ISOLATED")
               && m_cleaned.size() >= qEnvironmentVariableIntValue("TV_PROBE_WANT_CLEANED");
    }

    void VisitNextPage()
    {
        TurnPageAndTabs(kPages, &m_page);
        // A chat row chosen, so the chat's own labels fill in.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
                const QModelIndex first = view->model() ? view->model()->index(0, 0) : QModelIndex();
                if (view->isVisible() && first.isValid() && !view->currentIndex().isValid())
                    view->setCurrentIndex(first);
            }
        }
    }

    // The texts the widget draws: a label's, the contact tree's rows, the
    // open-chat rows' names and the cells of lists and tables.
    static QStringList DrawnTexts(const QWidget* widget)
    {
        QStringList texts;
        if (auto* label = qobject_cast<const QLabel*>(widget))
            texts << label->text();
        if (auto* row = qobject_cast<const UIWSChatTreeItemData*>(widget))
            texts << row->ShownName();
        if (auto* tree = qobject_cast<const UIContactTreePanel*>(widget)) {
            for (QTreeWidgetItemIterator it(const_cast<UIContactTreePanel*>(tree)); *it; ++it) {
                if (const UIContactTreeItemData* row = tree->RowOf(*it))
                    texts << row->ShownText();
            }
        } else if (auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount() && row < 500; ++row) {
                for (int column = 0; column < model->columnCount(); ++column)
                    texts << model->index(row, column).data(Qt::DisplayRole).toString();
            }
        }
        return texts;
    }

    // No drawn text holds a control character a font has no picture for;
    // the names that had them in the service's text are counted.
    void CheckControls(const QWidget* widget, const QString& path)
    {
        for (const QString& text : DrawnTexts(widget)) {
            if (std::any_of(text.cbegin(), text.cend(), ShownName::IsHiddenControl))
                Note(&m_rich, QStringLiteral("control %1: %2").arg(path, text.left(60)));
            else if (text.contains(kControlMarker) && !m_cleaned.contains(path))
                NoteClean(path);
        }
    }

    // A name's override must sit inside an isolate that closes before the
    // text beside it; its line separator must be gone.
    void CheckDirection(const QLabel* label, const QString& path)
    {
        const QString text = label->text();
        if (text.contains(QChar(0x2028)) || text.contains(QChar(0x2029)))
            Note(&m_rich, QStringLiteral("rich two-line name %1").arg(path));
        if (!text.contains(QChar(0x202e)))
            return;
        int isolates = 0;
        bool leaks = false;
        for (const QChar c : text) {
            if (c.unicode() >= 0x2066 && c.unicode() <= 0x2068)
                ++isolates;
            else if (c.unicode() == 0x2069 && isolates > 0)
                --isolates;
            else if (c.unicode() == 0x202e && isolates == 0)
                leaks = true;
        }
        if (leaks || isolates != 0)
            Note(&m_rich, QStringLiteral("rich name not isolated %1").arg(path));
        else
            m_isolated.insert(path);
    }

    static void Note(QSet<QString>* seen, const QString& text)
    {
        if (seen->contains(text))
            return;
        seen->insert(text);
        Tell(text);
    }
    // A place that drew a name without the controls it had.
    void NoteClean(const QString& path)
    {
        m_cleaned.insert(path);
        Tell(QStringLiteral("clean ") + path);
    }

    const QStringList kPages = {"m_chatBtn",      "m_chatListBtn",       "m_recentListBtn",
                                "m_monitorChatBtn", "m_monitorVisitorBtn", "m_monitorCustomerBtn"};
    // The letters beside the control characters the scenario puts into names.
    const QString kControlMarker = QStringLiteral("甲乙");
    QSet<QString> m_rich;
    QSet<QString> m_plain;
    QSet<QString> m_isolated;
    QSet<QString> m_cleaned;
    int m_scans = 0;
    int m_page = 0;
};

// The texts a widget puts on the screen, its tool tip among them.
QStringList ShownTexts(const QWidget* widget)
{
    QStringList texts{widget->toolTip()};
    if (widget->isWindow())
        texts << widget->windowTitle();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        texts << label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        texts << button->text();
    else if (auto* line = qobject_cast<const QLineEdit*>(widget))
        texts << line->text();
    // Edition 4's open-chat row draws its texts.
    if (auto* row = qobject_cast<const UIWSChatTreeItemData*>(widget))
        texts << row->ShownName() << row->ShownTime() << row->ShownMessage() << row->NameTip()
              << row->MessageTip();
    if (auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
        // Rows and their children, as far as a look at the screen goes.
        QList<QModelIndex> parents{QModelIndex()};
        int looked = 0;
        while (!parents.isEmpty() && looked < 2000) {
            const QModelIndex parent = parents.takeFirst();
            const QAbstractItemModel* model = view->model();
            for (int row = 0; row < model->rowCount(parent) && looked < 2000; ++row) {
                for (int column = 0; column < model->columnCount(parent); ++column, ++looked) {
                    const QModelIndex index = model->index(row, column, parent);
                    texts << index.data(Qt::DisplayRole).toString() << index.data(Qt::ToolTipRole).toString();
                    if (column == 0 && model->hasChildren(index))
                        parents.append(index);
                }
            }
        }
    }
    if (auto* web = qobject_cast<const UIWebView*>(widget)) {
        if (QWebView* engine = EngineOf(web))
            texts << engine->page()->mainFrame()->toPlainText();
    }
    return texts;
}

class MobilesHand : public ScanningHand
{
public:
    MobilesHand()
        : ScanningHand(300)
    {
    }

private:
    void Scan() override
    {
        static const QRegularExpression kMasked(QStringLiteral("1[3-9]\\d\\*{4}\\d{4}"));
        for (const QWidget* widget : AllWidgets()) {
            for (const QString& text : ShownTexts(widget)) {
                if (text.isEmpty())
                    continue;
                const QString number = UtilsHelper::FindMobileNumber(text);
                if (!number.isEmpty())
                    Note(QStringLiteral("whole %1: %2").arg(PathOf(widget), Around(text, text.indexOf(number))));
                for (auto it = kMasked.globalMatch(text); it.hasNext();)
                    Note(QStringLiteral("masked %1: %2").arg(PathOf(widget), Around(text, it.next().capturedStart())));
            }
        }
        if (auto* box = VisibleTopLevel<UIMessageBox>())
            QTimer::singleShot(0, box, &UIMessageBox::R_OKClicked);
        if (++m_scans % 3 == 0)
            QTimer::singleShot(0, this, [this] { VisitNextPage(); });
        if (m_clock.elapsed() >= qEnvironmentVariableIntValue("TV_PROBE_SCAN_MS")) {
            Tell(QStringLiteral("done"));
            m_timer.stop();
        }
    }

    // Through the pages and tabs, each chat row chosen in turn, so every
    // chat's own labels and page fill in.
    void VisitNextPage()
    {
        TurnPageAndTabs(kPages, &m_page);
        ++m_row;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAbstractItemView* view : top->findChildren<QAbstractItemView*>()) {
                const int rows = view->model() ? view->model()->rowCount() : 0;
                if (view->isVisible() && rows > 0)
                    view->setCurrentIndex(view->model()->index(m_row % rows, 0));
            }
        }
        // The chat lists open a chat on its row's click.
        for (const char* name : {"m_chatListView", "m_currentChatPage"}) {
            auto* list = VisibleChild<QListWidget>(QString::fromLatin1(name));
            if (list && list->count() > 0)
                emit list->itemClicked(list->item(m_row % list->count()));
        }
    }

    // The text about a place in it, on one line.
    static QString Around(const QString& text, int at)
    {
        const int from = qMax(0, at - 30);
        return text.mid(from, 80).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }

    void Note(const QString& text)
    {
        if (m_told.contains(text))
            return;
        m_told.insert(text);
        Tell(text);
    }

    const QStringList kPages = {"m_chatBtn",      "m_chatListBtn",       "m_recentListBtn",
                                "m_monitorChatBtn", "m_monitorVisitorBtn", "m_monitorCustomerBtn"};
    QSet<QString> m_told;
    int m_scans = 0;
    int m_page = 0;
    int m_row = 0;
};

class WhereHand : public QObject
{
public:
    WhereHand()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        m_timer.start(100);
    }

private:
    void Look()
    {
        if (!MainFrameShown())
            return;
        QWidget* row = nullptr;
        if (auto* list = VisibleChild<UIChatTreePanel>(QString()); list && list->count() > 0)
            row = list->itemWidget(list->item(0));
        TellPlace(QStringLiteral("row"), row);
        TellPlace(QStringLiteral("close"), row ? row->findChild<QToolButton*>(QStringLiteral("m_closeBtn")) : nullptr);
        TellPlace(QStringLiteral("send"), VisibleChild<QPlainTextEdit>(QStringLiteral("m_conversationEdit")));
        QToolButton* summary = VisibleChild<QToolButton>(QStringLiteral("m_btn_aa_summary"));
        TellPlace(QStringLiteral("summary"),
                  summary ? summary : VisibleChild<QToolButton>(QStringLiteral("m_chatSummaryBtn")));
    }

    // The widget's rectangle on the screen, told when it changed.
    void TellPlace(const QString& place, const QWidget* widget)
    {
        if (!widget)
            return;
        const QRect rect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (m_told.value(place) == rect)
            return;
        m_told.insert(place, rect);
        Tell(QStringLiteral("where %1 %2,%3,%4,%5").arg(place).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
    }

    QTimer m_timer;
    QHash<QString, QRect> m_told;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QByteArray hand = qgetenv("TV_PROBE_HAND");
    std::unique_ptr<QObject> probe;
    if (hand == "phrases")
        probe = std::make_unique<PhrasesHand>();
    else if (hand == "login")
        probe = std::make_unique<LoginHand>();
    else if (hand == "sidetree")
        probe = std::make_unique<SideTreeHand>();
    else if (hand == "plaintext")
        probe = std::make_unique<PlainTextHand>();
    else if (hand == "mobiles")
        probe = std::make_unique<MobilesHand>();
    else if (hand == "where")
        probe = std::make_unique<WhereHand>();
    return ClientStartup::Run(&app);
}
