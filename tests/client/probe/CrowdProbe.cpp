// The client program with a hand that counts the contact tree's rows: every
// 250 ms it tells on standard error how many of the visitors "v0" to
// "v<n-1>" (n from TV_CROWD_VISITORS) are rows of the tree, and once all are,
// how many visitors had arrived by then.
#include "ProbeWidgets.h"

#include "ClientStartup.h"

#include "BaseWnd.h"
#include "IProtocolAgent.h"
#include "UIContactTreePanel.h"
#include "UIMainController.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace {

class CrowdCount : public QObject
{
public:
    explicit CrowdCount(int visitors)
        : m_visitors(visitors)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Count(); });
        m_timer.start(250);
        // Once the client has started: the protocol agent is the framework's by then.
        QTimer::singleShot(0, this, [this] {
            connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_AddMonitorVisitorList, this,
                    [this] { ++m_arrivals; });
        });
    }

private:
    void Count()
    {
        if (!m_panel) {
            BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
            m_panel = frame ? frame->findChild<UIContactTreePanel*>() : nullptr;
            if (!m_panel)
                return;
        }
        int shown = 0;
        for (int i = 0; i < m_visitors; ++i) {
            QTreeWidgetItem* row = m_panel->FindContactTreeItem(QStringLiteral("v%1").arg(i), 12);
            shown += row && row->treeWidget() == m_panel ? 1 : 0;
        }
        if (shown != m_shown)
            ProbeTell("crowd", QStringLiteral("shown %1 of %2").arg(shown).arg(m_visitors));
        if (shown == m_visitors && m_shown != m_visitors)
            ProbeTell("crowd", QStringLiteral("all %1 shown after %2 arrivals").arg(m_visitors).arg(m_arrivals));
        m_shown = shown;
    }

    const int m_visitors;
    int m_shown = -1;
    int m_arrivals = 0;
    QTimer m_timer;
    QPointer<UIContactTreePanel> m_panel;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CrowdCount count(qEnvironmentVariableIntValue("TV_CROWD_VISITORS"));
    return ClientStartup::Run(&app);
}
