// The client program with a hand that uses the chat tools as an agent does,
// in the window of the edition its folder names: it selects the visitor's
// chat, reads the first line of a chat it had open before the visitor wrote,
// picks an emoticon and sends it, captures the screen, double-clicks a
// phrase, writes the chat summary, picks the card's summary tag, creates a
// work order and teaches the robot (standard window), or sends a picture and
// reads a chat's unread count (edition 4), and last leaves a dialog open while
// a visitor's message brings the main window forward. Each step is told on
// standard error ("chattools probe: <step> ok", or "FAILED" with what was
// seen) for the test to follow; the test reads the window stacking itself.
#include "BaseWnd.h"
#include "ProbeCapture.h"
#include "ProbeStepHand.h"
#include "ClientStartup.h"
#include "CommonSignalController.h"
#include "ExtendToolBtn.h"
#include "FaceLabel.h"
#include "GToviraFramework.h"
#include "MedicalMainWnd.h"
#include "TvprotoTesting.h"
#include "UICardItemData.h"
#include "UIChatSummaryWnd.h"
#include "UIChatTreePanel.h"
#include "UIContactTreePanel.h"
#include "UIChatItemData.h"
#include "UIWSChatRowBase.h"
#include "UIChatItemData.h"
#include "UICommonWordTreePanel.h"
#include "UICommUtilsHelper.h"
#include "UIMessageTip.h"
#include "UISettingsOpener.h"
#include "UITextOnlyPaste.h"
#include "UIWSCommonWordTreePanel.h"
#include "GlobalConstants.h"
#include "UIEmotionWnd.h"
#include "UIMainController.h"
#include "UIMessageBox.h"
#include "FileAnswers.h"
#include "UIOrderInfoWnd.h"
#include "UIRadioItem.h"
#include "UISingleton.h"
#include "UI_SummaryTag_ComboBox.h"
#include "UI_SummaryTag_ListViewItem_Widget.h"
#include "UtilsHelper.h"
#include "fullScreenWidget.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "PermissionsSetting.h"
#include "WindowAnswerer.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QFontInfo>
#include <QStandardItemModel>
#include <QTextLayout>
#include <QToolTip>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMovie>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebFrame>
#include <QWebView>
#include <QWheelEvent>

#include <cstdio>
#include <functional>

namespace {

// How long a step waits for what it expects before it tells what it saw: only
// a hand that never gets it waits that long, whatever the machine's load.
const int kLongestWaitMs = ProbeScaled(20000);

const QString kChatA = QStringLiteral("v6001");
const QString kChatB = QStringLiteral("v6002");
const QString kHeldChat = QStringLiteral("v6003");
const QString kFirstLineChat = QStringLiteral("v6004");
const QString kPhrase = QStringLiteral("支持七天无理由退货。");
// The agent's day: a chat the service ends while its row stays, a chat that
// arrives under the pointer, and a second phrase of the company's.
const QString kEndedChat = QStringLiteral("v7001");
const QString kPhraseB = QStringLiteral("支持换货。");

// A picture the probe sends, in the data folder the test gave the client,
// which the test removes with its own folder.
QString ProbePicture(const QString& name)
{
    const QString folder = UtilsHelper::GetAppDataDir() + QStringLiteral("/probe-pictures");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}


template <class T>
T* Visible(const QString& name = QString())
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto* self = qobject_cast<T*>(top); self && (name.isEmpty() || self->objectName() == name))
            return self;
        for (T* child : top->findChildren<T*>(name)) {
            if (child->isVisible())
                return child;
        }
    }
    return nullptr;
}

QWidget* Frame()
{
    return UIMainController::GetInstance()->GetMainFrame();
}

template <class T>
T* InFrame(const QString& name)
{
    return ProbeShownIn<T>(Frame(), name);
}

void Click(QWidget* widget, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
}

int Count(const QString& command, const QString& part = QString())
{
    int count = 0;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
        if (one.name == command && TvprotoTesting::LogLine(one).contains(part))
            ++count;
    }
    return count;
}

QString LastLine(const QString& command)
{
    QString line;
    for (const TvprotoTesting::Command& one : TvprotoTesting::Commands()) {
        if (one.name == command)
            line = TvprotoTesting::LogLine(one);
    }
    return line;
}

// The transcript page on show.
QWebView* ChatPage()
{
    QWidget* frame = Frame();
    if (!frame)
        return nullptr;
    for (QWebView* view : frame->findChildren<QWebView*>()) {
        if (view->isVisible() && view->url().path().endsWith(QLatin1String("chat.html")))
            return view;
    }
    return nullptr;
}

QString PageEval(const QString& script)
{
    QWebView* view = ChatPage();
    return view ? view->page()->mainFrame()->evaluateJavaScript(script).toString() : QString();
}

// The agent's last line holds a picture that loaded: "src" of it, else empty.
QString LastOwnPicture(const QString& className)
{
    return PageEval(QStringLiteral(
                        "(function(){var lines=document.querySelectorAll('.line.customer');"
                        "if(!lines.length)return '';var img=lines[lines.length-1].querySelector('img%1');"
                        "return img&&img.complete&&img.naturalWidth>0?img.getAttribute('src'):'';})()")
                        .arg(className));
}

class ChatToolsHand : public ProbeStepHand
{
public:
    ChatToolsHand()
        : ProbeStepHand("chattools")
    {
    }

private:
    bool Edition4() const { return UISingleton<GToviraFramework>::GetInstance()->GetEdition() == 4; }

    QPlainTextEdit* SendBox() const
    {
        return InFrame<QPlainTextEdit>(Edition4() ? QStringLiteral("m_my_chat_conversationEdit")
                                                  : QStringLiteral("m_conversationEdit"));
    }

    QListWidget* ChatList() const { return ProbeChatList(Frame()); }
    // The list row of a visitor's chat.
    QListWidgetItem* ChatRow(const QString& vid) const { return ProbeChatRow(Frame(), vid); }
    bool ClickChat(const QString& vid) { return ProbeClickChat(Frame(), vid); }

    // Clicks the tab of that caption, as the agent does to reach a panel.
    static void OpenTab(const QString& caption)
    {
        for (QTabBar* bar : Frame()->findChildren<QTabBar*>()) {
            for (int i = 0; bar->isVisible() && i < bar->count(); ++i) {
                if (bar->tabText(i) == caption && bar->currentIndex() != i)
                    Click(bar, bar->tabRect(i).center());
            }
        }
    }

    // Clicks the widget the agent would use and goes on to the step's next
    // phase; without the widget the step waits, telling what is missing.
    bool Press(QWidget* widget, const QString& missing)
    {
        if (!widget) {
            m_seen = missing;
            return false;
        }
        Click(widget);
        ++m_phase;
        return false;
    }

    bool PageShows(const QString& text) const
    {
        return PageEval(QStringLiteral("document.body.textContent")).contains(text);
    }

    void TypeAndSend(const QString& text)
    {
        QPlainTextEdit* box = SendBox();
        box->setFocus();
        TypeText(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    QList<Step> Steps() override
    {
        QList<Step> steps;
        steps << Step{QStringLiteral("chat"),
                      [this] {
                          m_seen = QStringLiteral("rows %1 %2, page '%3'")
                                       .arg(ChatRow(kChatA) != nullptr)
                                       .arg(ChatRow(kChatB) != nullptr)
                                       .arg(PageEval(QStringLiteral("document.body.textContent")).left(80));
                          if (!ChatRow(kChatA) || !ChatRow(kChatB))
                              return false;
                          if (m_tries++ % 20 == 0)
                              ClickChat(kChatA);
                          if (!PageShows(QStringLiteral("请问有货吗")))
                              return false;
                          Tell(QStringLiteral("chat style ") + PageEval(QStringLiteral("document.body.className")));
                          return true;
                      },
                      90000};
        steps << Step{QStringLiteral("held"), [this] { return HeldChat(); }};
        steps << Step{QStringLiteral("firstline"), [this] { return FirstLine(); }};
        steps << Step{QStringLiteral("scroll"), [this] { return ScrollBack(); }};
        if (Edition4())
            steps << Step{QStringLiteral("listbutton"), [this] { return ChatListButton(); }};
        steps << Step{QStringLiteral("emoticon"), [this] { return Emoticon(); }};
        steps << Step{QStringLiteral("capture"), [this] { return Capture(); }};
        if (Edition4())
            steps << Step{QStringLiteral("picture"), [this] { return PictureButton(); }};
        steps << Step{QStringLiteral("phrase"), [this] { return DoubleClickPhrase(); }};
        steps << Step{QStringLiteral("summary"), [this] { return Summary(); }};
        steps << Step{QStringLiteral("tag"), [this] { return CardTag(); }};
        if (Edition4()) {
            steps << Step{QStringLiteral("unread"), [this] { return Unread(); }};
        } else {
            steps << Step{QStringLiteral("workorder"), [this] { return WorkOrder(); }};
            steps << Step{QStringLiteral("order-leave"), [this] { return LeaveWorkOrder(); }};
            steps << Step{QStringLiteral("question"), [this] { return Question(); }};
            steps << Step{QStringLiteral("more-workorder"), [this] { return MoreWorkOrder(); }};
        }
        steps += DaySteps();
        if (Edition4())
            steps << Step{QStringLiteral("file-gone"), [this] { return FileIntoAChatThatLeft(); }};
        steps << Step{QStringLiteral("picker"), [this] { return PickerStaysOpen(); }};
        steps << Step{QStringLiteral("raised"), [this] { return RaisedOverDialog(); }};
        return steps;
    }

    // The chat the service held open at login: the visitor wrote three lines
    // at login, before the chat list reached the client; opening it shows
    // each of them once. Then back to chat A.
    bool HeldChat()
    {
        static const QStringList lines = {QStringLiteral("我一早就在等"), QStringLiteral("等了好久了"),
                                          QStringLiteral("有人在吗")};
        switch (m_phase) {
        case 0:
        case 1:
            m_seen = QStringLiteral("no row of the held chat");
            if (!ChatRow(kHeldChat))
                return false;
            m_phase = 2;
            return false;
        case 2: {
            if (m_tries++ % 20 == 0)
                ClickChat(kHeldChat);
            const QString page = PageEval(QStringLiteral("document.body.textContent"));
            QStringList counts;
            bool once = true;
            for (const QString& line : lines) {
                counts << QString::number(page.count(line));
                once = once && page.count(line) == 1;
            }
            m_seen = QStringLiteral("lines shown %1 times: page '%2'").arg(counts.join(QLatin1Char(',')), page.left(160));
            if (!once)
                return false;
            m_tries = 0;
            ++m_phase;
            return false;
        }
        default:
            return BackToChatA(lines.first());
        }
    }

    // Opens chat A again for the tools after a step: its page shows A's
    // first message, no longer the chat the step left open.
    bool BackToChatA(const QString& leftChatText)
    {
        if (m_tries++ % 20 == 0)
            ClickChat(kChatA);
        m_seen = QStringLiteral("back to chat A: page '%1'").arg(PageEval(QStringLiteral("document.body.textContent")).left(120));
        return PageShows(QStringLiteral("请问有货吗")) && !PageShows(leftChatText);
    }

    // The text of the head rows (name and time) of the page's first two
    // lines: each as "left,top,width,height" in view coordinates.
    static QStringList HeadRects()
    {
        const QString rects = PageEval(QStringLiteral(
            "(function(){var h=document.querySelectorAll('#records .line .head'),r=[];"
            "for(var i=0;i<h.length&&i<2;++i){var g=document.createRange();g.selectNodeContents(h[i]);"
            "var b=g.getBoundingClientRect();r.push([b.left,b.top,b.width,b.height].map(Math.round).join(','));}"
            "return r.join(';');})()"));
        return rects.isEmpty() ? QStringList() : rects.split(QLatin1Char(';'));
    }

    // The rows of a head's area on the screen that show any of its text: the
    // count of rows between the first and the last inked one, 0 for none.
    static int InkedRows(QWebView* view, const QString& rect)
    {
        const QStringList parts = rect.split(QLatin1Char(','));
        if (parts.size() != 4)
            return 0;
        const QRect inView = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) & view->rect();
        if (inView.isEmpty())
            return 0;
        const QRect area(view->mapToGlobal(inView.topLeft()), inView.size());
        // What the display shows there, not what the page would paint now.
        const QImage shown = view->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        int first = -1;
        int last = -1;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (qGray(shown.pixel(x, y)) < 200) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
        return first < 0 ? 0 : last - first + 1;
    }

    // A chat shown before its visitor has written: the first line that
    // arrives shows its name and time whole, as the next line does, both in
    // the page's layout and on the screen.
    bool FirstLine()
    {
        switch (m_phase) {
        case 0:
            TvprotoTesting::FireEvent(QStringLiteral("d-opens"));
            ++m_phase;
            return false;
        case 1:
            m_seen = QStringLiteral("no row of the new chat, or its page not shown");
            if (m_tries++ % 20 == 0)
                ClickChat(kFirstLineChat);
            if (PageEval(QStringLiteral("document.body.getAttribute('data-chatuserid')")) != kFirstLineChat)
                return false;
            m_tries = 0;
            TvprotoTesting::FireEvent(QStringLiteral("d-writes"));
            ++m_phase;
            return false;
        case 2:
            m_seen = QStringLiteral("the first line did not show");
            if (!PageShows(QStringLiteral("第一句话")))
                return false;
            m_waited.start();
            ++m_phase;
            return false;
        case 3:
            // The first line stays alone on show a moment, as the agent reads it.
            if (m_waited.elapsed() < ProbeScaled(500))
                return false;
            m_firstInk = InkedRows(ChatPage(), HeadRects().value(0));
            TvprotoTesting::FireEvent(QStringLiteral("d-writes-again"));
            ++m_phase;
            return false;
        case 4: {
            const QStringList heads = HeadRects();
            QWebView* view = ChatPage();
            const int secondInk = heads.size() == 2 && view ? InkedRows(view, heads[1]) : 0;
            const auto height = [](const QString& rect) { return rect.section(QLatin1Char(','), 3, 3).toInt(); };
            m_seen = QStringLiteral("heads [%1], inked rows alone %2, then %3 and %4")
                         .arg(heads.join(QStringLiteral("; ")))
                         .arg(m_firstInk)
                         .arg(heads.isEmpty() || !view ? 0 : InkedRows(view, heads[0]))
                         .arg(secondInk);
            if (heads.size() != 2 || secondInk == 0)
                return false;
            const int firstInk = InkedRows(view, heads[0]);
            // The times may differ in a digit: a row of antialiasing at most.
            const auto same = [secondInk](int ink) { return qAbs(ink - secondInk) <= 1; };
            if (height(heads[0]) != height(heads[1]) || height(heads[0]) <= 0 || !same(m_firstInk) || !same(firstInk))
                return false;
            Tell(QStringLiteral("first line head whole: height %1, inked rows %2").arg(height(heads[0])).arg(secondInk));
            m_tries = 0;
            ++m_phase;
            return false;
        }
        default:
            return BackToChatA(QStringLiteral("第一句话"));
        }
    }

    int PageOffset() const { return PageEval(QStringLiteral("String(window.pageYOffset)")).toInt(); }

    // A chat longer than its view is read back to its first lines: by the
    // wheel, the keys and a selection dragged past the top edge.
    bool ScrollBack()
    {
        QWebView* view = ChatPage();
        if (!view)
            return false;
        const QPoint middle = view->rect().center();
        switch (m_phase) {
        case 0:
            for (int i = 1; i <= 30; ++i)
                TypeAndSend(QStringLiteral("第%1行").arg(i));
            ++m_phase;
            return false;
        case 1:
            m_seen = QStringLiteral("offset %1, page height %2")
                         .arg(PageOffset())
                         .arg(PageEval(QStringLiteral("String(document.body.scrollHeight)")));
            // The page follows the newest line.
            if (!PageShows(QStringLiteral("第30行")) || PageOffset() <= 0)
                return false;
            ++m_phase;
            return false;
        case 2: {
            m_scrollEnd = PageOffset();
            QWheelEvent wheel(QPointF(middle), QPointF(view->mapToGlobal(middle)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
            const int afterWheel = PageOffset();
            QTest::keyClick(view, Qt::Key_Home);
            const int afterHome = PageOffset();
            QTest::keyClick(view, Qt::Key_End);
            const int afterEnd = PageOffset();
            QTest::keyClick(view, Qt::Key_PageUp);
            const int afterPageUp = PageOffset();
            QTest::keyClick(view, Qt::Key_End);
            m_scrollSeen = QStringLiteral("scroll from %1: wheel %2, home %3, end %4, page up %5")
                               .arg(m_scrollEnd)
                               .arg(afterWheel < m_scrollEnd ? QStringLiteral("up") : QStringLiteral("stays"))
                               .arg(afterHome == 0 ? QStringLiteral("top") : QString::number(afterHome))
                               .arg(afterEnd == m_scrollEnd ? QStringLiteral("end") : QString::number(afterEnd))
                               .arg(afterPageUp < m_scrollEnd ? QStringLiteral("up") : QStringLiteral("stays"));
            // A selection from the middle dragged above the view.
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, middle);
            const QPoint above(middle.x(), -30);
            QMouseEvent move(QEvent::MouseMove, QPointF(above), QPointF(view->mapToGlobal(above)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view, &move);
            m_dragging.start();
            ++m_phase;
            return false;
        }
        default: {
            // The drag scrolls on while the pointer stays above the view.
            const bool moved = PageOffset() < m_scrollEnd;
            if (!moved && m_dragging.elapsed() < kLongestWaitMs)
                return false;
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(middle.x(), 1));
            const bool barOff = view->page()->mainFrame()->scrollBarPolicy(Qt::Vertical) == Qt::ScrollBarAlwaysOff;
            Tell(m_scrollSeen + QStringLiteral(", drag %1, bar %2")
                                    .arg(moved ? QStringLiteral("up") : QStringLiteral("stays"))
                                    .arg(barOff ? QStringLiteral("hidden") : QStringLiteral("shown")));
            QTest::keyClick(view, Qt::Key_End);
            return true;
        }
        }
    }

    // Edition 4's open-chat button shows its blue image through both parts.
    bool ChatListButton()
    {
        QWidget* button = InFrame<QWidget>(QStringLiteral("m_chatListBtn"));
        if (!button)
            return false;
        // Its two buttons, in the picture of the whole button (the corners of
        // the rounded image show the page behind).
        const QImage picture = button->grab().toImage();
        int white = 0;
        for (QToolButton* part : button->findChildren<QToolButton*>()) {
            const QRect area(part->mapTo(button, QPoint(0, 0)), part->size());
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    white += picture.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        Tell(QStringLiteral("chat list button white pixels %1").arg(white));
        return true;
    }

    // The picker's first cell, chosen, puts its key into the box; the sent
    // line shows the emoticon's picture.
    bool Emoticon()
    {
        switch (m_phase) {
        case 0:
            return Press(InFrame<QToolButton>(QStringLiteral("m_emotionBtn")), QStringLiteral("no emoticon button"));
        case 1: {
            auto* picker = Visible<UIEmotionWnd>();
            FaceLabel* cell = picker ? picker->CellAt(0, 0) : nullptr;
            m_seen = QStringLiteral("no picker cell");
            if (!cell || !cell->movie() || cell->movie()->currentPixmap().isNull())
                return false;
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(cell, &enter);
            Click(cell);
            m_key = cell->TagName();
            m_seen = QStringLiteral("box: ") + SendBox()->toPlainText();
            if (SendBox()->toPlainText() != m_key || picker->isVisible())
                return false;
            QTest::keyClick(SendBox(), Qt::Key_Return);
            ++m_phase;
            return false;
        }
        default:
            m_seen = QStringLiteral("sent %1, page picture '%2'").arg(Count("DoExecSendMsgCmd", m_key)).arg(LastOwnPicture(QString()));
            return Count("DoExecSendMsgCmd", m_key) == 1 && LastOwnPicture(QString()).contains(QLatin1String("/Emotion/"));
        }
    }

    // A selection in the overlay, finished by a double click, is sent and
    // shown as a picture in the agent's transcript.
    bool Capture()
    {
        switch (m_phase) {
        case 0: {
            auto* button = InFrame<QWidget>(QStringLiteral("m_screenShotBtn"));
            return Press(button ? button->findChild<QToolButton*>(QStringLiteral("m_mainbtn")) : nullptr,
                         QStringLiteral("no capture button"));
        }
        case 1: {
            auto* overlay = Visible<fullScreenWidget>();
            m_seen = QStringLiteral("no overlay");
            if (!overlay)
                return false;
            // Edition 4 asks before sending, in a loop of its own: the
            // selection is made once this step has returned.
            QPointer<fullScreenWidget> target(overlay);
            QTimer::singleShot(0, this, [target] {
                if (target)
                    ProbeFinishCapture(target);
            });
            ++m_phase;
            return false;
        }
        default: {
            if (auto* box = Visible<UIMessageBox>()) {
                Tell(QStringLiteral("capture question ") + box->Content());
                box->R_OKClicked();
                return false;
            }
            const QString src = LastOwnPicture(QStringLiteral(".picture"));
            m_seen = QStringLiteral("uploads %1, page picture '%2'").arg(Count("DoUploadFile", "screenShots")).arg(src);
            if (!src.startsWith(QLatin1String("file://")) || !src.contains(QLatin1String("/screen/screen_")))
                return false;
            Tell(QStringLiteral("capture shown from ") + QUrl(src).toLocalFile());
            return true;
        }
        }
    }

    // Edition 4's picture button sends a chosen picture, shown in the transcript.
    bool PictureButton()
    {
        if (m_phase == 0) {
            const QString file = ProbePicture(QStringLiteral("chattools-probe.png"));
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            image.save(file);
            m_picture = file;
            FileAnswers::Open([file](QWidget*, const QString&, const QString&, const QString&) { return file; });
            auto* button = InFrame<QToolButton>(QStringLiteral("m_pictureBtn"));
            if (!button)
                return false;
            Click(button);
            FileAnswers::Open({});
            ++m_phase;
            return false;
        }
        const QString src = LastOwnPicture(QStringLiteral(".picture"));
        m_seen = QStringLiteral("page picture '%1'").arg(src);
        return QUrl(src).toLocalFile() == m_picture;
    }

    // A phrase found by search and double-clicked: sent at once in edition 3
    // and gone from the box, so Return sends nothing more; put into the box
    // in the other editions.
    bool DoubleClickPhrase()
    {
        auto* search = InFrame<QLineEdit>(Edition4() ? QStringLiteral("m_my_chat_searchLineEdit")
                                                     : QStringLiteral("m_searchLineEdit"));
        if (m_phase == 0) {
            m_seen = QStringLiteral("no phrase search box");
            if (!search) {
                OpenTab(QStringLiteral("常用语"));
                return false;
            }
            search->setFocus();
            TypeText(search, QStringLiteral("退货"));
            ++m_phase;
            return false;
        }
        if (m_phase == 1) {
            QListWidget* list = nullptr;
            for (QListWidget* one : Frame()->findChildren<QListWidget*>()) {
                if (one->isVisible() && qstrcmp(one->metaObject()->className(), "UICommonWordListPanel") == 0)
                    list = one;
            }
            m_seen = QStringLiteral("no phrase in the search list");
            if (!list || list->count() == 0)
                return false;
            m_sentBefore = Count("DoExecSendMsgCmd", kPhrase);
            const QPoint at = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            const int edition = UISingleton<GToviraFramework>::GetInstance()->GetEdition();
            const int sent = Count("DoExecSendMsgCmd", kPhrase) - m_sentBefore;
            const QString box = SendBox()->toPlainText();
            QTest::keyClick(SendBox(), Qt::Key_Return);
            const int afterReturn = Count("DoExecSendMsgCmd", kPhrase) - m_sentBefore;
            Tell(QStringLiteral("phrase edition %1: sent %2, box '%3', after Return %4").arg(edition).arg(sent).arg(box).arg(afterReturn));
            search->clear();
            return true;
        }
        return false;
    }

    // The summary dialog over the main window lists the company's categories;
    // OK saves the chosen one and the dialog closes on the service's answer.
    bool Summary()
    {
        switch (m_phase) {
        case 0: {
            // The tool bar's summary button (the standard window's old action row stays hidden).
            auto* button = InFrame<QToolButton>(QStringLiteral("m_btn_aa_summary"));
            return Press(button ? button : InFrame<QToolButton>(QStringLiteral("m_chatSummaryBtn")),
                         QStringLiteral("no visible summary button"));
        }
        case 1: {
            auto* dialog = Visible<UIChatSummaryWnd>();
            if (!dialog)
                return false;
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("m_treeView"));
            QStringList titles;
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                if (UIRadioItem* row = dialog->RowOf(tree->topLevelItem(i)))
                    titles << row->GetText();
            }
            const QRect frame = Frame()->frameGeometry();
            const QRect shown = dialog->frameGeometry();
            Tell(QStringLiteral("summary categories %1, header %2, inside the frame %3")
                     .arg(titles.join(QLatin1Char(',')))
                     .arg(tree->isHeaderHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"))
                     .arg(frame.contains(shown.center()) && shown.topLeft() != QPoint(0, 0) ? QStringLiteral("yes")
                                                                                             : QStringLiteral("no")));
            Click(dialog->findChild<QToolButton*>(QStringLiteral("m_okBtn")));
            ++m_phase;
            return false;
        }
        default:
            m_seen = LastLine("DoSaveSummary");
            return !Visible<UIChatSummaryWnd>() && m_seen.contains(QLatin1String("summary=1,11"))
                   && m_seen.contains(QLatin1String("chatId=c6001"));
        }
    }

    // The card's summary-tag picker offers the company's tags; the chosen one
    // is saved with the card.
    bool CardTag()
    {
        UICardItemData* row = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (UICardItemData* one : top->findChildren<UICardItemData*>()) {
                if (one->isVisible() && one->GetColName() == QLatin1String("ntag"))
                    row = one;
            }
        }
        m_seen = QStringLiteral("no visible tag row on the card");
        if (!row) {
            OpenTab(QStringLiteral("名片"));
            return false;
        }
        auto* picker = row->findChild<UI_SummaryTag_ComboBox*>();
        if (m_phase == 0) {
            m_seen = QStringLiteral("no visible tag picker");
            if (!picker->isVisible())
                return false;
            // The agent opens the picker's list...
            Click(picker, QPoint(picker->width() / 3, picker->height() / 2));
            ++m_phase;
            return false;
        }
        if (m_phase == 1) {
            // ... and clicks the tag in it.
            QAbstractItemView* view = picker->view();
            QModelIndex chosen;
            QStringList offered;
            for (int i = 0; i < picker->model()->rowCount(); ++i) {
                const QModelIndex index = picker->model()->index(i, 0);
                if (auto* tag = qobject_cast<UI_SummaryTag_ListViewItem_Widget*>(view->indexWidget(index))) {
                    offered << tag->GetName();
                    if (tag->GetName() == QStringLiteral("售后回访"))
                        chosen = index;
                }
            }
            m_seen = QStringLiteral("list shown %1, tags offered: %2").arg(view->isVisible()).arg(offered.join(QLatin1Char(',')));
            if (!view->isVisible() || !chosen.isValid())
                return false;
            Tell(QStringLiteral("tags offered ") + offered.join(QLatin1Char(',')));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(chosen).center());
            if (picker->GetCurrentTag().Id != QLatin1String("t1")) {
                m_seen = QStringLiteral("chosen '%1'").arg(picker->GetCurrentTag().Id);
                return false;
            }
            QWidget* panel = row->parentWidget();
            while (panel && qstrcmp(panel->metaObject()->className(), "UICardDataWidgetPanel") != 0)
                panel = panel->parentWidget();
            auto* save = panel ? panel->findChild<QToolButton*>(QStringLiteral("m_saveBtn")) : nullptr;
            if (!save)
                return false;
            m_sentBefore = Count("SaveVisitorInfo");
            Click(save);
            ++m_phase;
            return false;
        }
        m_seen = LastLine("SaveVisitorInfo");
        return Count("SaveVisitorInfo") > m_sentBefore && m_seen.contains(QLatin1String("ntag=t1&"));
    }

    // The standard window's work-order button: the form is filled from the
    // company's order columns, saved, and the answer is shown.
    // The work order can be left without posting one: by the close button of
    // its own title bar (no window manager draws one here) and by Escape.
    bool LeaveWorkOrder()
    {
        const int step = m_phase / 2;
        if (step >= 2) {
            Tell(QStringLiteral("order leave: %1").arg(m_keysSeen));
            return true;
        }
        if (m_phase % 2 == 0) {
            ExtendToolBtn* button = nullptr;
            for (ExtendToolBtn* one : Frame()->findChildren<ExtendToolBtn*>()) {
                if (one->isVisible() && one->GetKey() == QLatin1String("order_item"))
                    button = one;
            }
            if (step == 0)
                m_keysSeen.clear();
            m_arrived = false; // not yet acted on the form
            return Press(button, QStringLiteral("no work-order button"));
        }
        if (!m_arrived) {
            auto* order = Visible<UIOrderInfoWnd>();
            m_seen = QStringLiteral("no work-order form");
            if (!order)
                return false;
            m_dialog = order;
            m_arrived = true;
            if (step == 0) {
                auto* bar = order->findChild<QWidget*>(QStringLiteral("UIWindowLeaveTitleBar"));
                auto* close = bar && bar->isVisible() ? bar->findChild<QPushButton*>() : nullptr;
                m_keysSeen = QStringLiteral("title bar %1").arg(close ? QStringLiteral("yes") : QStringLiteral("no"));
                if (close)
                    Click(close);
                else
                    order->close();
            } else {
                KeyTo(order, Qt::Key_Escape);
            }
            return false;
        }
        m_seen = QStringLiteral("the work order stays open");
        if (m_dialog && m_dialog->isVisible())
            return false;
        m_keysSeen += step == 0 ? QStringLiteral(", close closed") : QStringLiteral(", escape closed");
        m_dialog.clear();
        ++m_phase;
        return false;
    }

    bool WorkOrder()
    {
        switch (m_phase) {
        case 0: {
            ExtendToolBtn* button = nullptr;
            for (ExtendToolBtn* one : Frame()->findChildren<ExtendToolBtn*>()) {
                if (one->isVisible() && one->GetKey() == QLatin1String("order_item"))
                    button = one;
            }
            return Press(button, QStringLiteral("no work-order button"));
        }
        case 1: {
            auto* order = Visible<UIOrderInfoWnd>();
            m_seen = QStringLiteral("no work-order form");
            if (!order)
                return false;
            const QMap<QString, OrderColumnEditor> editors = order->ColumnEditors();
            auto* title = qobject_cast<QLineEdit*>(editors.value(QStringLiteral("title")).Editor.data());
            auto* contact = qobject_cast<QLineEdit*>(editors.value(QStringLiteral("contact")).Editor.data());
            if (!title || !contact)
                return false;
            Tell(QStringLiteral("work order columns %1, contact '%2'").arg(editors.size()).arg(contact->text()));
            title->setFocus();
            TypeText(title, QStringLiteral("退款"));
            Click(order->findChild<QAbstractButton*>(QStringLiteral("m_saveBtn")));
            ++m_phase;
            return false;
        }
        case 2: {
            auto* box = Visible<UIMessageBox>();
            m_seen = LastLine("PostHttpOrderExtendData");
            if (!box || !m_seen.contains(QLatin1String("title=%E9%80%80%E6%AC%BE")))
                return false;
            Tell(QStringLiteral("work order answer ") + box->Content());
            auto* cancel = box->findChild<QToolButton*>(QStringLiteral("m_btnCancel"));
            Tell(QStringLiteral("work order answer cancel %1")
                     .arg(cancel && cancel->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden")));
            box->R_OKClicked();
            ++m_phase;
            return false;
        }
        default:
            return !Visible<UIOrderInfoWnd>();
        }
    }

    // With the robot on, "提交问答" opens the question dialog, whose question
    // and answer go to the robot service.
    bool Question()
    {
        switch (m_phase) {
        case 0: {
            DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
            CommInfo other(*settings->GetUserOtherSetting());
            other.SetValueByKey(QStringLiteral("isautoreply"), QStringLiteral("1"));
            settings->SetUserOtherSetting(other);
            if (auto* window = Frame()->findChild<MedicalMainWnd*>())
                window->OtherSettingChanged();
            ++m_phase;
            return false;
        }
        case 1:
            return Press(InFrame<QToolButton>(QStringLiteral("m_commitQuestionBtn")),
                         QStringLiteral("no visible question button"));
        case 2: {
            QWidget* dialog = Visible<QWidget>(QStringLiteral("UICommitQuestionWnd"));
            m_seen = QStringLiteral("no question dialog");
            if (!dialog)
                return false;
            auto* question = dialog->findChild<QTextEdit*>(QStringLiteral("m_questionTextEdit"));
            auto* answer = dialog->findChild<QTextEdit*>(QStringLiteral("m_answer_textEdit"));
            question->setFocus();
            TypeText(question, QStringLiteral("能开发票吗"));
            answer->setFocus();
            TypeText(answer, QStringLiteral("可以开具电子发票。"));
            Click(dialog->findChild<QWidget*>(QStringLiteral("m_commitBtn")));
            ++m_phase;
            return false;
        }
        default:
            m_seen = LastLine("AddRobotQuestion");
            return m_seen.contains(QStringLiteral("能开发票吗")) && m_seen.contains(QStringLiteral("可以开具电子发票。"))
                   && !Visible<QWidget>(QStringLiteral("UICommitQuestionWnd"));
        }
    }

    // 更多 → 工单 opens the company's work-order page; the test reads the
    // request on the process line.
    bool MoreWorkOrder()
    {
        if (m_phase == 0) {
            auto* more = InFrame<QWidget>(QStringLiteral("m_moreBtn"));
            auto* main = more ? more->findChild<QToolButton*>(QStringLiteral("m_mainbtn")) : nullptr;
            m_seen = QStringLiteral("no more button");
            if (!main)
                return false;
            // The menu runs its own event loop: clicked once this step has returned.
            QPointer<QToolButton> target(main);
            QTimer::singleShot(0, this, [target] {
                if (target)
                    Click(target);
            });
            ++m_phase;
            return false;
        }
        QMenu* menu = Visible<QMenu>();
        m_seen = QStringLiteral("no more menu");
        if (!menu)
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("工单")) {
                menu->hide();
                action->trigger();
                return true;
            }
        }
        m_seen = QStringLiteral("no 工单 entry");
        return false;
    }

    // Edition 4: a message for another chat counts as unread there; opening
    // that chat, whose lines are all in sight, shows no count (a badge over
    // lines in sight would stay there), and the answer leaves none.
    bool Unread()
    {
        const QString shown = QStringLiteral(
            "(function(){var b=document.getElementById('unread');return b&&b.className==='shown'?b.textContent:'';})()");
        switch (m_phase) {
        case 0:
            TvprotoTesting::FireEvent(QStringLiteral("b-writes-again"));
            ++m_phase;
            return false;
        case 1: {
            if (m_tries++ % 20 == 0)
                ClickChat(kChatB);
            m_seen = QStringLiteral("badge '%1'").arg(PageEval(shown));
            if (!PageShows(QStringLiteral("还在吗")))
                return false;
            // A few more turns of the page after the line, for the count to come.
            if (!PageEval(shown).isEmpty() || ++m_settled < 10) {
                if (!PageEval(shown).isEmpty())
                    m_badge = PageEval(shown);
                return false;
            }
            Tell(QStringLiteral("unread badge ") + (m_badge.isEmpty() ? QStringLiteral("none") : m_badge));
            TypeAndSend(QStringLiteral("在的"));
            ++m_phase;
            return false;
        }
        default:
            m_seen = QStringLiteral("badge after the answer '%1'").arg(PageEval(shown));
            return Count("DoExecSendMsgCmd", QStringLiteral("在的")) == 1 && PageEval(shown).isEmpty();
        }
    }

    // The picker the agent is using keeps the keyboard when a visitor's
    // message brings the main window forward, so it does not close.
    bool PickerStaysOpen()
    {
        auto* picker = Visible<UIEmotionWnd>();
        switch (m_phase) {
        case 0:
            return Press(InFrame<QToolButton>(QStringLiteral("m_emotionBtn")), QStringLiteral("no emoticon button"));
        case 1:
            m_seen = QStringLiteral("the picker is not the active window");
            if (!picker || QApplication::activeWindow() != picker)
                return false;
            m_arrived = false;
            connect(CommonSignalController::GetInstance(), &CommonSignalController::S_ReceiveMessage, this,
                    [this] { m_arrived = true; });
            TvprotoTesting::FireEvent(QStringLiteral("b-writes-late"));
            ++m_phase;
            return false;
        case 2:
            m_seen = QStringLiteral("the message did not arrive");
            if (!m_arrived)
                return false;
            m_waited.start();
            ++m_phase;
            return false;
        default:
            // The window system tells of a change of the active window soon
            // after; a closed picker is seen then.
            if (picker && QApplication::activeWindow() == picker && m_waited.elapsed() < ProbeScaled(1500))
                return false;
            Tell(QStringLiteral("picker after the message: %1").arg(picker ? QStringLiteral("shown") : QStringLiteral("closed")));
            if (picker)
                picker->hide();
            return true;
        }
    }

    // A dialog stays open while a visitor's message brings the main window
    // forward; the test then looks at the window stacking.
    bool RaisedOverDialog()
    {
        switch (m_phase) {
        case 0: {
            if (!Edition4()) {
                ClickChat(kChatA);
                if (ExtendToolBtn* button = Frame()->findChild<ExtendToolBtn*>())
                    Click(button);
            } else {
                if (auto* summary = InFrame<QToolButton>(QStringLiteral("m_btn_aa_summary")))
                    Click(summary);
            }
            ++m_phase;
            return false;
        }
        case 1: {
            QWidget* dialog = Edition4() ? static_cast<QWidget*>(Visible<UIChatSummaryWnd>())
                                         : static_cast<QWidget*>(Visible<UIOrderInfoWnd>());
            if (!dialog)
                return false;
            Tell(QStringLiteral("dialog open: ") + dialog->windowTitle());
            // The bus hears of a message after the main window has acted on it.
            m_arrived = false;
            connect(CommonSignalController::GetInstance(), &CommonSignalController::S_ReceiveMessage, this,
                    [this] { m_arrived = true; });
            TvprotoTesting::FireEvent(QStringLiteral("a-writes-again"));
            ++m_phase;
            return false;
        }
        default:
            m_seen = QStringLiteral("the message did not arrive");
            return m_arrived;
        }
    }

    // ---- The agent's day: nothing vanishes without a word, a click lands
    // where it was aimed, dialogs answer the keyboard. ----

    QList<Step> DaySteps()
    {
        return {Step{QStringLiteral("phrase-tree"), [this] { return PhraseTreeDoubleClick(); }},
                Step{QStringLiteral("paste"), [this] { return PastePicture(); }},
                Step{QStringLiteral("dialog-keys"), [this] { return DialogKeys(); }},
                Step{QStringLiteral("shield"), [this] { return ShieldRefusedFirst(); }},
                Step{QStringLiteral("watched-summary"), [this] { return WatchedChatSummaryRefused(); }},
                Step{QStringLiteral("files-refused"), [this] { return FilesRefusedFirst(); }},
                Step{QStringLiteral("moving"), [this] { return RowMovesUnderTheClick(); }},
                Step{QStringLiteral("ended"), [this] { return FilesIntoEndedChat(); }},
                Step{QStringLiteral("close-ended"), [this] { return CloseEndedChat(); }},
                Step{QStringLiteral("close-refused"), [this] { return CloseRefused(); }},
                Step{QStringLiteral("page-font"), [this] { return Fonts(); }}};
    }

    static UIMessageTip* ShownTip() { return Visible<UIMessageTip>(); }

    // Answers a tip on show; its text, or "" without one.
    static QString TakeTip()
    {
        UIMessageTip* tip = ShownTip();
        if (!tip)
            return QString();
        const QString text = tip->Content();
        tip->R_OKClicked();
        return text;
    }

    // A key where the agent's keyboard goes: the focus of that window.
    static void KeyTo(QWidget* window, Qt::Key key)
    {
        QWidget* target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key);
    }

    QTreeView* PhraseTree() const
    {
        return InFrame<QTreeView>(Edition4() ? QStringLiteral("m_my_chat_commonWordTreeWidget")
                                             : QStringLiteral("m_commonWordTreeView"));
    }

    static QRect PhraseRect(QTreeView* tree, const QString& id)
    {
        if (auto* standard = qobject_cast<UICommonWordTreePanel*>(tree)) {
            QStandardItem* item = standard->FindItem(id);
            return item ? tree->visualRect(item->index()) : QRect();
        }
        auto* merchants = qobject_cast<UIWSCommonWordTreePanel*>(tree);
        QTreeWidgetItem* item = merchants ? merchants->FindItem(id) : nullptr;
        return item ? merchants->visualItemRect(item) : QRect();
    }

    // A phrase of the tree clicked, then another double-clicked: edition 3
    // sends the second at once and leaves the box empty, whatever the first
    // click put there; edition 4 puts the second into the box in its place.
    bool PhraseTreeDoubleClick()
    {
        QTreeView* tree = PhraseTree();
        m_seen = QStringLiteral("no phrase tree");
        if (!tree) {
            OpenTab(QStringLiteral("常用语"));
            return false;
        }
        tree->expandAll();
        const QRect first = PhraseRect(tree, QStringLiteral("p1"));
        const QRect second = PhraseRect(tree, QStringLiteral("p2"));
        m_seen = QStringLiteral("phrase rows %1 %2").arg(first.isValid()).arg(second.isValid());
        if (!first.isValid() || !second.isValid())
            return false;
        switch (m_phase) {
        case 0:
            SendBox()->clear();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
            ++m_phase;
            return false;
        case 1:
            m_seen = QStringLiteral("box after the click '%1'").arg(SendBox()->toPlainText());
            if (SendBox()->toPlainText() != kPhrase)
                return false;
            m_sentBefore = Count("DoExecSendMsgCmd", kPhraseB);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
            m_waited.start();
            ++m_phase;
            return false;
        default: {
            const int sent = Count("DoExecSendMsgCmd", kPhraseB) - m_sentBefore;
            const QString box = SendBox()->toPlainText();
            // The double click is told once its interval is over.
            if (sent == 0 && box != kPhraseB && m_waited.elapsed() < kLongestWaitMs)
                return false;
            Tell(QStringLiteral("phrase tree: sent %1, box '%2'").arg(sent).arg(box));
            SendBox()->clear();
            return true;
        }
        }
    }

    // A picture pasted into the send box, which takes text only: the box
    // stays as it was and a tip says why.
    bool PastePicture()
    {
        QPlainTextEdit* box = SendBox();
        m_seen = QStringLiteral("no send box");
        if (!box)
            return false;
        if (m_phase == 0) {
            QImage picture(32, 24, QImage::Format_RGB32);
            picture.fill(Qt::darkBlue);
            QApplication::clipboard()->setImage(picture);
            ++m_phase;
            return false;
        }
        const QMimeData* held = QApplication::clipboard()->mimeData();
        m_seen = QStringLiteral("the clipboard holds no picture");
        if (!held || !held->hasImage())
            return false;
        box->clear();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        Tell(QStringLiteral("paste: box '%1', tip '%2'")
                 .arg(box->toPlainText(), QToolTip::isVisible() ? QToolTip::text() : QString()));
        QToolTip::hideText();
        return true;
    }

    // Escape closes the summary dialog, 本地设置 and a message tip; Return
    // answers a message tip, which has the keyboard once shown.
    bool DialogKeys()
    {
        auto state = [](QWidget* window) {
            return window && window->isVisible() ? QStringLiteral("open") : QStringLiteral("closed");
        };
        switch (m_phase) {
        case 0: {
            auto* button = InFrame<QToolButton>(QStringLiteral("m_btn_aa_summary"));
            return Press(button ? button : InFrame<QToolButton>(QStringLiteral("m_chatSummaryBtn")),
                         QStringLiteral("no visible summary button"));
        }
        case 1: {
            auto* summary = Visible<UIChatSummaryWnd>();
            m_seen = QStringLiteral("no summary dialog");
            if (!summary)
                return false;
            m_dialog = summary->window();
            KeyTo(m_dialog, Qt::Key_Escape);
            ++m_phase;
            return false;
        }
        case 2:
            m_keysSeen = QStringLiteral("summary ") + state(m_dialog);
            if (m_dialog && m_dialog->isVisible())
                m_dialog->close();
            m_dialog = UISettingsOpener::OpenByKey(GlobalConst::SettingLocal);
            ++m_phase;
            return false;
        case 3:
            m_seen = QStringLiteral("no 本地设置");
            if (!m_dialog || !m_dialog->isVisible())
                return false;
            KeyTo(m_dialog, Qt::Key_Escape);
            ++m_phase;
            return false;
        case 4:
        case 7:
            if (m_phase == 4) {
                m_keysSeen += QStringLiteral(", 本地设置 ") + state(m_dialog);
                if (m_dialog && m_dialog->isVisible())
                    m_dialog->close();
            }
            UICommUtilsHelper::ShowMessageTip(QStringLiteral("提示"), QStringLiteral("按键试一试"));
            m_waited.start();
            ++m_phase;
            return false;
        case 5:
        case 8: {
            UIMessageTip* tip = ShownTip();
            m_seen = QStringLiteral("no tip");
            if (!tip)
                return false;
            // The window system makes the shown tip active soon after.
            const bool active = QApplication::activeWindow() == tip->window();
            if (!active && m_waited.elapsed() < kLongestWaitMs)
                return false;
            m_keysSeen += QStringLiteral(", tip %1").arg(active ? QStringLiteral("active") : QStringLiteral("inactive"));
            m_dialog = tip->window();
            KeyTo(m_dialog, m_phase == 5 ? Qt::Key_Escape : Qt::Key_Return);
            ++m_phase;
            return false;
        }
        default:
            m_keysSeen += QStringLiteral(", %1 ").arg(m_phase == 6 ? QStringLiteral("escape") : QStringLiteral("return"))
                + state(m_dialog);
            if (m_dialog && m_dialog->isVisible())
                m_dialog->close();
            if (m_phase == 6) {
                ++m_phase;
                return false;
            }
            Tell(QStringLiteral("dialog keys: ") + m_keysSeen);
            return true;
        }
    }

    // Without the right to block visitors the block button says so at once,
    // instead of opening a dialog that refuses only after 确定.
    bool ShieldRefusedFirst()
    {
        switch (m_phase) {
        case 0:
            if (m_tries++ % 20 == 0)
                ClickChat(kChatA);
            m_seen = QStringLiteral("chat A not open");
            if (!PageShows(QStringLiteral("请问有货吗")))
                return false;
            ++m_phase;
            return false;
        case 1: {
            auto* button = InFrame<QToolButton>(QStringLiteral("m_btn_aa_shield"));
            return Press(button ? button : InFrame<QToolButton>(QStringLiteral("m_shield_visitorBtn")),
                         QStringLiteral("no visible block button"));
        }
        default: {
            QWidget* dialog = Visible<QWidget>(QStringLiteral("UIShieldVisitorWnd"));
            const QString tip = TakeTip();
            m_seen = QStringLiteral("neither a tip nor a dialog");
            if (tip.isEmpty() && !dialog)
                return false;
            Tell(QStringLiteral("shield: dialog %1, tip '%2'").arg(dialog ? QStringLiteral("shown") : QStringLiteral("none"), tip));
            if (dialog)
                dialog->window()->close();
            return true;
        }
        }
    }

    // A colleague's chat under "监控对话", chosen by a right click on its row:
    // without the right to watch it, its summary is refused too. The window
    // of editions 1 to 3 has the tree.
    bool WatchedChatSummaryRefused()
    {
        if (Edition4())
            return true;
        auto* tree = InFrame<UIContactTreePanel>(QString());
        switch (m_phase) {
        case 0:
            TvprotoTesting::FireEvent(QStringLiteral("colleague-chat-opens"));
            ++m_phase;
            return false;
        case 1: {
            QTreeWidgetItem* row = tree ? tree->FindContactTreeItem(QStringLiteral("v8101"), 5) : nullptr;
            m_seen = QStringLiteral("no row of the colleague's chat");
            if (!row)
                return false;
            tree->scrollToItem(row);
            const QPoint at = tree->visualItemRect(row).center();
            QAction* summary = nullptr;
            WindowAnswerer<QMenu> agent([&summary](QMenu* menu) {
                for (QAction* action : menu->actions()) {
                    if (action->text() == QStringLiteral("对话总结"))
                        summary = action;
                }
            });
            QTest::mousePress(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
            QContextMenuEvent menuAsked(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
            QApplication::sendEvent(tree->viewport(), &menuAsked);
            QTest::mouseRelease(tree->viewport(), Qt::RightButton, Qt::NoModifier, at);
            m_seen = QStringLiteral("no 对话总结 in the row's menu");
            if (!summary)
                return false;
            summary->trigger();
            ++m_phase;
            return false;
        }
        default: {
            QWidget* dialog = Visible<UIChatSummaryWnd>();
            const QString tip = TakeTip();
            m_seen = QStringLiteral("neither a tip nor a summary");
            if (tip.isEmpty() && !dialog)
                return false;
            Tell(QStringLiteral("watched summary: dialog %1, tip '%2'")
                     .arg(dialog ? QStringLiteral("shown") : QStringLiteral("none"), tip));
            if (dialog)
                dialog->window()->close();
            return true;
        }
        }
    }

    // Without the right to send files the file, picture and capture buttons
    // say so at once: no file dialog opens and the desktop is not cut.
    bool FilesRefusedFirst()
    {
        DbUiPersonalConfigService* settings = DbUiService::GetInstance()->PersonalConfigService();
        QStringList buttons = {QStringLiteral("m_fileBtn")};
        if (Edition4())
            buttons << QStringLiteral("m_pictureBtn");
        buttons << QStringLiteral("m_screenShotBtn");
        if (m_phase == 0) {
            if (m_tries++ % 20 == 0)
                ClickChat(kChatA);
            m_seen = QStringLiteral("chat A not open");
            if (!PageShows(QStringLiteral("请问有货吗")))
                return false;
            PermissionsSetting withoutFiles;
            for (const char* right : {"AcceptChat", "TransChat", "InviteChat", "WORK_ORDER"})
                withoutFiles.AddPermission(QLatin1String(right));
            settings->SetPermissionsSetting(withoutFiles);
            m_filesAsked = 0;
            FileAnswers::Open([this](QWidget*, const QString&, const QString&, const QString&) {
                ++m_filesAsked;
                return QString();
            });
            m_keysSeen.clear();
            ++m_phase;
            return false;
        }
        const int index = (m_phase - 1) / 2;
        if (index < buttons.size()) {
            const QString name = buttons.at(index);
            auto* button = InFrame<QWidget>(name);
            if (button && name == QLatin1String("m_screenShotBtn"))
                button = button->findChild<QToolButton*>(QStringLiteral("m_mainbtn"));
            if ((m_phase - 1) % 2 == 0) {
                m_seen = name + QStringLiteral(" missing");
                if (!button)
                    return false;
                Click(button);
                ++m_phase;
                return false;
            }
            const QString tip = TakeTip();
            auto* overlay = Visible<fullScreenWidget>();
            m_seen = name + QStringLiteral(": no tip");
            if (tip.isEmpty() && !overlay && m_filesAsked == 0)
                return false;
            m_keysSeen += QStringLiteral("%1%2 '%3'").arg(m_keysSeen.isEmpty() ? QString() : QStringLiteral(", "),
                                                        name.mid(2), tip);
            if (overlay) {
                m_keysSeen += QStringLiteral(" cut");
                overlay->hide();
            }
            ++m_phase;
            return false;
        }
        FileAnswers::Open({});
        PermissionsSetting all;
        for (const char* right : {"AcceptChat", "TransChat", "InviteChat", "SendFile", "WORK_ORDER"})
            all.AddPermission(QLatin1String(right));
        settings->SetPermissionsSetting(all);
        Tell(QStringLiteral("files refused: %1, file dialogs %2").arg(m_keysSeen).arg(m_filesAsked));
        return true;
    }

    QListWidgetItem* OpenChatRow() const
    {
        QListWidget* list = ChatList();
        return list ? list->currentItem() : nullptr;
    }

    // A press on one chat's row, a chat arriving that moves the rows, the
    // release where the pointer stayed: no chat opens, the open chat keeps
    // its mark.
    bool RowMovesUnderTheClick()
    {
        QListWidget* list = ChatList();
        m_seen = QStringLiteral("no chat list");
        if (!list)
            return false;
        switch (m_phase) {
        case 0:
            if (m_tries++ % 20 == 0)
                ClickChat(kChatA);
            m_seen = QStringLiteral("chat A not open");
            if (!PageShows(QStringLiteral("请问有货吗")) || OpenChatRow() != ChatRow(kChatA))
                return false;
            m_tries = 0;
            ++m_phase;
            return false;
        case 1: {
            // The row of a chat without messages yet: the new chat's row
            // comes in above it in both styles.
            QListWidgetItem* row = ChatRow(kEndedChat);
            m_seen = QStringLiteral("no row of the quiet chat");
            if (!row)
                return false;
            m_pressedAt = list->visualItemRect(row).center();
            m_pressedRow = row;
            QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, m_pressedAt);
            // A new chat's row comes in (edition 4), its visitor's first
            // message lifts it among the chats (the standard window).
            TvprotoTesting::FireEvent(QStringLiteral("c7002-opens"));
            TvprotoTesting::FireEvent(QStringLiteral("c7002-writes"));
            m_waited.start();
            ++m_phase;
            return false;
        }
        case 2:
            m_seen = QStringLiteral("the rows did not move");
            // The new chat's row has come and the pressed one moved away.
            if (!ChatRow(QStringLiteral("v7002")) || list->itemAt(m_pressedAt) == m_pressedRow)
                return m_waited.elapsed() > ProbeScaled(20000) ? ReleaseAndTell(list, false) : false;
            return ReleaseAndTell(list, true);
        default: {
            // A click opens its chat soon after; none may.
            const QString page = PageEval(QStringLiteral("document.body.textContent"));
            if (m_waited.elapsed() < ProbeScaled(1000) && page.contains(QStringLiteral("请问有货吗")))
                return false;
            Tell(QStringLiteral("moving: rows moved %1, chat A open %2, mark on chat A %3")
                     .arg(m_rowsMoved ? QStringLiteral("yes") : QStringLiteral("no"))
                     .arg(page.contains(QStringLiteral("请问有货吗")) ? QStringLiteral("yes") : QStringLiteral("no"))
                     .arg(OpenChatRow() && OpenChatRow() == ChatRow(kChatA) ? QStringLiteral("yes") : QStringLiteral("no")));
            return true;
        }
        }
    }

    bool ReleaseAndTell(QListWidget* list, bool moved)
    {
        m_rowsMoved = moved;
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, m_pressedAt);
        m_waited.start();
        ++m_phase;
        return false;
    }

    QToolButton* FileButton() const { return InFrame<QToolButton>(QStringLiteral("m_fileBtn")); }

    // A file (and in edition 4 a picture) sent into a chat the service ended
    // gets the tip that the chat takes no messages; nothing is uploaded.
    bool FilesIntoEndedChat()
    {
        switch (m_phase) {
        case 0:
            m_seen = QStringLiteral("no row of the chat to end");
            if (!ChatRow(kEndedChat))
                return false;
            m_arrived = false;
            connect(CommonSignalController::GetInstance(), &CommonSignalController::S_ReceiveChatCloseMsg, this,
                    [this](QString chatId) { m_arrived = m_arrived || chatId == QLatin1String("c7001"); });
            TvprotoTesting::FireEvent(QStringLiteral("c7001-ends"));
            ++m_phase;
            return false;
        case 1:
            m_seen = QStringLiteral("the chat did not end");
            if (!m_arrived)
                return false;
            m_tries = 0;
            ++m_phase;
            return false;
        case 2:
            if (m_tries++ % 20 == 0)
                ClickChat(kEndedChat);
            m_seen = QStringLiteral("the ended chat is not open");
            if (OpenChatRow() != ChatRow(kEndedChat) || PageShows(QStringLiteral("请问有货吗")))
                return false;
            ++m_phase;
            return false;
        default: {
            m_picture = ProbePicture(QStringLiteral("chattools-probe-ended.png"));
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::darkRed);
            image.save(m_picture);
            const QString file = m_picture;
            // Where each file dialog would open: the agent's own folder, or
            // the one a file was last chosen from (this probe's pictures).
            QStringList folders;
            FileAnswers::Open([file, &folders](QWidget*, const QString&, const QString& folder, const QString&) {
                folders << (folder == QDir::homePath()                       ? QStringLiteral("home")
                                : folder == QFileInfo(file).absolutePath() ? QStringLiteral("last")
                                                                           : folder);
                return file;
            });
            const int uploads = Count("DoUploadFile");
            QStringList told;
            const QStringList buttons = Edition4() ? QStringList{"m_fileBtn", "m_pictureBtn"} : QStringList{"m_fileBtn"};
            for (const QString& name : buttons) {
                auto* button = InFrame<QToolButton>(name);
                if (!button) {
                    told << name + QStringLiteral(" missing");
                    continue;
                }
                Click(button);
                told << QStringLiteral("%1 '%2'").arg(name == QLatin1String("m_fileBtn") ? QStringLiteral("file") : QStringLiteral("picture"), TakeTip());
            }
            FileAnswers::Open({});
            QFile::remove(m_picture);
            Tell(QStringLiteral("ended: %1, uploads %2").arg(told.join(QStringLiteral(", "))).arg(Count("DoUploadFile") - uploads));
            Tell(QStringLiteral("file dialogs open in ") + folders.join(QLatin1Char(',')));
            return true;
        }
        }
    }

    // The ✕ of a row, as the agent's pointer comes over it first; false
    // without the row or its button.
    bool ClickRowClose(const QString& vid)
    {
        QListWidgetItem* item = ChatRow(vid);
        m_seen = QStringLiteral("no row of the chat to close");
        if (!item)
            return false;
        QWidget* row = ChatList()->itemWidget(item);
        auto* close = row ? row->findChild<QToolButton*>(QStringLiteral("m_closeBtn")) : nullptr;
        m_seen = QStringLiteral("no close button on the row");
        if (!close)
            return false;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(row, &enter);
        Click(close);
        return true;
    }

    // Closing may first ask for the summary: the agent says no. False while
    // the question was on show.
    bool NoSummaryAsked()
    {
        auto* box = Visible<UIMessageBox>();
        if (!box)
            return true;
        m_keysSeen += QStringLiteral(" asked '%1'").arg(box->Content());
        box->R_CancelClicked();
        return false;
    }

    // The ✕ of the held chat, still open, without the right to end chats:
    // the refusal is shown, and the row and its chat stay as they were.
    bool CloseRefused()
    {
        switch (m_phase) {
        case 0:
            m_sentBefore = Count("DoExecCommChatMessageCmd", QStringLiteral("chatId=c6003, action=1"))
                + Count("DoSaveSummary");
            // An agent who writes a summary on every close is refused before it.
            DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(E_SUMMARIZE_SHOW);
            m_summaryShown = false;
            if (!ClickRowClose(kHeldChat))
                return false;
            m_keysSeen = TakeTip();
            ++m_phase;
            return false;
        case 1:
            if (auto* summary = Visible<UIChatSummaryWnd>()) {
                m_summaryShown = true;
                summary->window()->close();
            }
            if (!NoSummaryAsked())
                return false;
            if (m_keysSeen.isEmpty())
                m_keysSeen = TakeTip();
            // The list has acted on the ✕ by the time the refusal shows.
            m_seen = QStringLiteral("no refusal shown");
            if (m_keysSeen.isEmpty())
                return false;
            m_tries = 0;
            ++m_phase;
            return false;
        case 2: {
            const bool rowStays = ChatRow(kHeldChat) != nullptr;
            if (rowStays && m_tries++ % 20 == 0)
                ClickChat(kHeldChat);
            // Opened again, the chat shows its visitor's message.
            const bool open = rowStays && OpenChatRow() == ChatRow(kHeldChat) && PageShows(QStringLiteral("我一早就在等"));
            m_seen = QStringLiteral("the held chat does not open again");
            if (rowStays && !open)
                return false;
            DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus(E_SUMMARIZE_NONE);
            Tell(QStringLiteral("close refused: summary %1, row %2, tip '%3', chat open %4, end commands %5")
                     .arg(m_summaryShown ? QStringLiteral("asked") : QStringLiteral("none"),
                          rowStays ? QStringLiteral("stays") : QStringLiteral("gone"), m_keysSeen.trimmed(),
                          open ? QStringLiteral("yes") : QStringLiteral("no"))
                     .arg(Count("DoExecCommChatMessageCmd", QStringLiteral("chatId=c6003, action=1"))
                          + Count("DoSaveSummary") - m_sentBefore));
            m_tries = 0;
            ++m_phase;
            return false;
        }
        default:
            return BackToChatA(QStringLiteral("我一早就在等"));
        }
    }

    // The ✕ of the chat the service ended, without the right to end chats:
    // the row goes, without a refusal beside it.
    bool CloseEndedChat()
    {
        switch (m_phase) {
        case 0:
            if (!ClickRowClose(kEndedChat))
                return false;
            m_keysSeen = TakeTip();
            m_waited.start();
            ++m_phase;
            return false;
        default: {
            if (!NoSummaryAsked())
                return false;
            if (m_keysSeen.isEmpty())
                m_keysSeen = TakeTip();
            const bool rowGone = !ChatRow(kEndedChat);
            if (!rowGone && m_waited.elapsed() < kLongestWaitMs)
                return false;
            Tell(QStringLiteral("close ended: row %1, tip '%2'")
                     .arg(rowGone ? QStringLiteral("gone") : QStringLiteral("stays"), m_keysSeen));
            return true;
        }
        }
    }

    // Edition 4's list set to clear ended chats ("自动关闭"); the chat on show
    // ends while the agent picks a file, and the list shows another chat:
    // the file goes to none, with the tip.
    bool FileIntoAChatThatLeft()
    {
        const QString chatE = QStringLiteral("v6005");
        switch (m_phase) {
        case 0:
            m_seen = QStringLiteral("no menu entry 自动关闭");
            if (!TriggerMenuEntry(QStringLiteral("自动关闭")))
                return false;
            TvprotoTesting::FireEvent(QStringLiteral("e-opens"));
            TvprotoTesting::FireEvent(QStringLiteral("e-writes"));
            m_tries = 0;
            ++m_phase;
            return false;
        case 1:
            m_seen = QStringLiteral("chat E not open");
            if (!ChatRow(chatE))
                return false;
            if (m_tries++ % 20 == 0)
                ClickChat(chatE);
            if (OpenChatRow() != ChatRow(chatE) || !PageShows(QStringLiteral("我要发图")))
                return false;
            ++m_phase;
            return false;
        default: {
            m_seen = QStringLiteral("no file button");
            QToolButton* button = FileButton();
            if (!button)
                return false;
            m_picture = ProbePicture(QStringLiteral("chattools-probe-gone.png"));
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::darkBlue);
            image.save(m_picture);
            const QString file = m_picture;
            bool gone = false;
            FileAnswers::Open([&](QWidget*, const QString&, const QString&, const QString&) {
                // The agent takes his time: the chat ends and its row goes meanwhile.
                TvprotoTesting::FireEvent(QStringLiteral("e-ends"));
                QElapsedTimer waited;
                waited.start();
                while (ChatRow(chatE) && waited.elapsed() < ProbeScaled(10000))
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                gone = !ChatRow(chatE);
                return file;
            });
            const int uploads = Count("DoUploadFile");
            Click(button);
            FileAnswers::Open({});
            QFile::remove(m_picture);
            Tell(QStringLiteral("file gone: row gone %1, another chat on show %2, uploads %3, tip '%4'")
                     .arg(gone ? QStringLiteral("yes") : QStringLiteral("no"),
                          OpenChatRow() ? QStringLiteral("yes") : QStringLiteral("no"))
                     .arg(Count("DoUploadFile") - uploads)
                     .arg(TakeTip()));
            // Back to the list's usual way with ended chats.
            TriggerMenuEntry(QStringLiteral("自动置后"));
            return true;
        }
        }
    }

    // Latin letters and digits of the pages and widgets fall back to a sans
    // family where the named one is missing, never to a serif.
    bool Fonts()
    {
        m_seen = QStringLiteral("no chat page");
        if (!ChatPage())
            return false;
        // Widths of one Latin text: outside the body's fonts (the page's
        // standard family), in the generic sans and in the generic serif.
        const QString widths = PageEval(QStringLiteral(
            "(function(){function w(f){var s=document.createElement('span');"
            "if(f)s.style.fontFamily=f;s.style.fontSize='40px';s.textContent='Tovira 2026 iIlWmw';"
            "document.documentElement.appendChild(s);var r=s.offsetWidth;"
            "document.documentElement.removeChild(s);return r;}"
            "return w('')+','+w('sans-serif')+','+w('serif');})()"));
        const QStringList parts = widths.split(QLatin1Char(','));
        m_seen = QStringLiteral("widths '%1'").arg(widths);
        if (parts.size() != 3)
            return false;
        const QString serif = QFontInfo(QFont(QStringLiteral("serif"))).family();
        const QString widgets = QFontInfo(QApplication::font()).family();
        // Where 微软雅黑 is missing, the installed Chinese font draws its lines whole.
        const int yahei = FontsOfLine(QFont(QStringLiteral("微软雅黑")), QStringLiteral("登录 Tovira 2026"));
        Tell(QStringLiteral("fonts: page %1, widgets %2, 微软雅黑 in %3 font(s)")
                 .arg(parts.at(0) == parts.at(1) && parts.at(0) != parts.at(2) ? QStringLiteral("sans") : QStringLiteral("not sans (") + widths + QLatin1Char(')'))
                 .arg(widgets != serif ? QStringLiteral("sans") : QStringLiteral("serif ") + widgets)
                 .arg(yahei));
        return true;
    }

    // A run of glyphs a font.
    static int FontsOfLine(const QFont& font, const QString& text)
    {
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        return layout.glyphRuns().size();
    }

    QElapsedTimer m_dragging;
    int m_scrollEnd = 0;
    int m_firstInk = 0;
    QString m_scrollSeen;
    QElapsedTimer m_waited;
    // The unread step: turns seen without a count, and a count once seen.
    int m_settled = 0;
    QString m_badge;
    int m_sentBefore = 0;
    bool m_arrived = false;
    QString m_key;
    QString m_picture;
    // The agent's day steps.
    QPointer<QWidget> m_dialog;
    QString m_keysSeen;
    int m_filesAsked = 0;
    bool m_summaryShown = false;
    QPoint m_pressedAt;
    QListWidgetItem* m_pressedRow = nullptr;
    bool m_rowsMoved = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ChatToolsHand hand;
    return ClientStartup::Run(&app);
}
