// The client program with a hand that aims at a chat row with the real
// pointer (XTest on the client's X display) and clicks it at a delay after a
// chat arrived or ended, in the open-chat list of its window style. For each
// case named in TV_POINTER_CASES ("arrival:<ms>" or "ending:<ms>") it tells
// on standard error "pointer probe: case <name> aimed=<user id>
// opened=<user id>", then "pointer probe: all done".
//
// The scenario has visitors "v1" to "v<n>", each with the events
// "c<k>-opens", "c<k>-writes" and "c<k>-ends"; the first TV_POINTER_OPEN chats
// are opened before the cases.
#include "ProbeWidgets.h"

#include "ClientStartup.h"
#include "TvprotoTesting.h"

#include "UIChatItemData.h"
#include "UIChatTreePanel.h"
#include "UIWSChatRowBase.h"
#include "UIWSChatTreePanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace {

void Tell(const QString& text)
{
    ProbeTell("pointer", text);
}

void Fire(const QString& name)
{
    if (!TvprotoTesting::FireEvent(name))
        Tell(QStringLiteral("no event %1").arg(name));
}

// The open-chat list of either window style, seen alike.
struct ChatList
{
    QPointer<QListWidget> list;
    std::function<QStringList()> rowOrder;
    std::function<QString()> current;
    std::function<QString(QWidget*)> idOf;

    bool Find()
    {
        if (auto* standard = FindShown<UIChatTreePanel>()) {
            list = standard;
            rowOrder = [standard] { return standard->RowOrder(); };
            current = [standard] { return standard->CurrentUserId(); };
            idOf = [](QWidget* row) {
                auto* chat = qobject_cast<UIChatItemData*>(row);
                return chat ? chat->GetUserId() : QString();
            };
        } else if (auto* merchants = FindShown<UIWSChatTreePanel>()) {
            list = merchants;
            rowOrder = [merchants] { return merchants->RowOrder(); };
            current = [merchants] { return merchants->CurrentUserId(); };
            idOf = [](QWidget* row) {
                auto* chat = qobject_cast<UIWSChatRowBase*>(row);
                return chat ? chat->GetId() : QString();
            };
        }
        return list && list->isVisible();
    }
    // The middle of the row on the screen; a null point without the row.
    QPoint Spot(const QString& userId) const
    {
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            if (!list->isRowHidden(i) && idOf(list->itemWidget(item)) == userId)
                return list->viewport()->mapToGlobal(list->visualItemRect(item).center());
        }
        return QPoint();
    }
};

class PointerHand : public QObject
{
public:
    PointerHand()
        : m_display(XOpenDisplay(nullptr))
    {
        m_opened = qEnvironmentVariableIntValue("TV_POINTER_OPEN");
        m_cases = qEnvironmentVariable("TV_POINTER_CASES").split(QLatin1Char(','), Qt::SkipEmptyParts);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer.start(20);
        m_clock.start();
    }
    ~PointerHand() override
    {
        if (m_display)
            XCloseDisplay(m_display);
    }

private:
    enum class Stage { Find, Open, Aim, Settle, Clicking, Wait, Leave };

    void MoveTo(const QPoint& at)
    {
        XTestFakeMotionEvent(m_display, -1, at.x(), at.y(), CurrentTime);
        XFlush(m_display);
    }
    void Click()
    {
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }
    // Somewhere on the window, away from the list.
    QPoint Away() const
    {
        QWidget* window = m_chats.list->window();
        return window->mapToGlobal(QPoint(window->width() * 3 / 4, window->height() / 2));
    }

    void Tick()
    {
        if (!m_display) {
            Tell(QStringLiteral("no X display"));
            m_timer.stop();
            return;
        }
        switch (m_stage) {
        case Stage::Find:
            if (!m_chats.Find())
                return;
            // What the list's click opens: the chat of the row clicked.
            connect(m_chats.list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
                m_clicked = m_chats.idOf(m_chats.list->itemWidget(item));
            });
            for (int k = 1; k <= m_opened; ++k)
                Fire(QStringLiteral("c%1-opens").arg(k));
            m_stage = Stage::Open;
            return;
        case Stage::Open:
            if (m_chats.rowOrder().size() < m_opened)
                return;
            MoveTo(Away());
            m_stage = Stage::Aim;
            return;
        case Stage::Aim:
            Aim();
            return;
        case Stage::Settle:
            if (!m_chats.list->viewport()->underMouse())
                return;
            Change();
            return;
        case Stage::Clicking:
            return;
        case Stage::Wait:
            if (m_clicked.isNull() && m_clock.elapsed() < ProbeScaled(3000))
                return;
            Tell(QStringLiteral("case %1 aimed=%2 opened=%3 current=%4")
                     .arg(m_case, m_aimed, m_clicked.isNull() ? QStringLiteral("-") : m_clicked, m_chats.current()));
            MoveTo(Away());
            m_stage = Stage::Leave;
            m_clock.restart();
            return;
        case Stage::Leave:
            // The list takes what it held once the pointer has left it.
            if (m_chats.list->viewport()->underMouse() || m_clock.elapsed() < ProbeScaled(300))
                return;
            m_stage = Stage::Aim;
            return;
        }
    }

    void Aim()
    {
        if (m_cases.isEmpty()) {
            Tell(QStringLiteral("all done"));
            m_timer.stop();
            return;
        }
        m_case = m_cases.takeFirst();
        // The third row, or the fourth when the third is open already.
        const QStringList rows = m_chats.rowOrder();
        m_aimed = rows.value(2) == m_chats.current() ? rows.value(3) : rows.value(2);
        m_clicked = QString();
        MoveTo(m_chats.Spot(m_aimed));
        m_stage = Stage::Settle;
    }

    void Change()
    {
        const QStringList rows = m_chats.rowOrder();
        if (m_case.startsWith(QLatin1String("arrival"))) {
            ++m_opened;
            Fire(QStringLiteral("c%1-opens").arg(m_opened));
            Fire(QStringLiteral("c%1-writes").arg(m_opened));
        } else {
            // The top row ends: every row below it would move up.
            const QString top = rows.value(0) == m_aimed ? rows.value(1) : rows.value(0);
            Fire(QStringLiteral("c%1-ends").arg(top.mid(1)));
        }
        const int delay = m_case.section(QLatin1Char(':'), 1).toInt();
        QTimer::singleShot(delay, Qt::PreciseTimer, this, [this] {
            Click();
            m_clock.restart();
            m_stage = Stage::Wait;
        });
        m_stage = Stage::Clicking;
    }

    Display* m_display;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Stage m_stage = Stage::Find;
    ChatList m_chats;
    int m_opened = 0;
    QStringList m_cases;
    QString m_case;
    QString m_aimed;
    QString m_clicked;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PointerHand hand;
    return ClientStartup::Run(&app);
}
