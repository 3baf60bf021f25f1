// The standard window's open-chat list places only the rows in sight: through
// any run of arrivals, ends, removals, selections and scrolls, each entry in
// sight shows its own row where the view puts it, no row shows over an entry
// not its own, and every row out of sight is hidden.
#include "UIChatItemData.h"
#include "UIChatTreePanel.h"

#include "MChatItemData.h"

#include "DbUiConversationService.h"
#include "DbUiService.h"
#include "TestSupport.h"
#include "TvTestTime.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The list with the view's own placing at hand to compare with.
class SightPanel : public UIChatTreePanel
{
public:
    // Gives one line of text for each misplaced row, and an empty list when all is well. The first
    // pass goes from the entries to their rows, the second from the rows back to the entries,
    // since a stray row is not found by looking at entries alone.
    QStringList Misplaced() const
    {
        QStringList wrong;
        const QRect area = viewport()->rect();
        // viewOptions is a protected member of the view, which is why the check lives in a
        // subclass.
        QStyleOptionViewItem option = viewOptions();
        QList<const QWidget*> inSight;
        for (int i = 0; i < count(); ++i) {
            QListWidgetItem* entry = item(i);
            // The rectangle is in viewport coordinates, like the area it is compared with. An
            // entry that is only partly inside still counts as in sight.
            const QRect rect = visualItemRect(entry);
            auto* row = qobject_cast<UIChatItemData*>(itemWidget(entry));
            if (isRowHidden(i) || !row || !rect.intersects(area))
                continue;
            inSight.append(row);
            // The delegate places a bare widget the way the view places its item widgets, so its
            // geometry is the reference for the row.
            QWidget stock;
            option.rect = rect;
            itemDelegate()->updateEditorGeometry(&stock, option, indexFromItem(entry));
            if (!row->isVisible() || row->geometry() != stock.geometry())
                wrong << QStringLiteral("%1 at y %2%3, its entry at y %4")
                             .arg(row->GetUserId())
                             .arg(row->y())
                             .arg(row->isVisible() ? QString() : QStringLiteral(" hidden"))
                             .arg(stock.y());
        }
        // Item widgets are direct children of the viewport, so this also reaches rows whose entry
        // was skipped above.
        for (const UIChatItemData* row : viewport()->findChildren<UIChatItemData*>(QString(), Qt::FindDirectChildrenOnly)) {
            // A row taken out goes on the next turn.
            if (RowWidget(row->GetUserId()) != row)
                continue;
            if (row->isVisible() && !inSight.contains(row))
                wrong << QStringLiteral("%1 shown out of its entry's sight at y %2").arg(row->GetUserId()).arg(row->y());
        }
        return wrong;
    }
};

class ChatRowsInSight : public ::testing::Test
{
protected:
    // Qt must know the pointer type by name before a queued connection can carry it.
    void SetUp() override { qRegisterMetaType<MChatItemData*>("MChatItemData*"); }
    void TearDown() override
    {
        // Rows still waiting for their deletion go first, then the shared service gives up the
        // chat list, so the next test starts without these chats.
        TestSupport::RunDeferredDeletes();
        DbUiService::GetInstance()->ConversationService()->ClearAllCacheChatList();
    }

    // The fixture owns the item. Growing the vector moves only the unique_ptr, so the pointer
    // handed out stays valid, also after the chat has left the list.
    MChatItemData* Item(const QString& userId, ECHATITEMSTATE state)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId + QStringLiteral("-name"), 2, state);
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    TestSupport::ScopedHome m_home;
    std::vector<std::unique_ptr<MChatItemData>> m_items;
};

TEST_F(ChatRowsInSight, EveryRowInSightSitsOnItsEntryAndTheRestAreHidden)
{
    // The seed is in every failure message, because the same seed draws the same steps again.
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    SightPanel list;
    list.resize(240, 330);
    list.show();
    // A child widget reports itself visible only once its window is shown, and Misplaced relies on
    // that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list, TvTestTime::Scaled(5000))) << "seed " << seed;
    QStringList open;
    int made = 0;
    QScrollBar* bar = list.verticalScrollBar();
    for (int step = 0; step < 400; ++step) {
        // Of a hundred draws 40 add a chat, 20 end one, 15 remove one, 10 open one, 10 scroll and
        // 5 resize. With fewer than five chats open a step always adds one, so the later branches
        // never draw from an empty list.
        const int kind = int(random.bounded(100));
        QString what;
        if (kind < 40 || open.size() < 5) {
            const QString userId = QStringLiteral("v%1").arg(++made, 3, 10, QLatin1Char('0'));
            // Three chats in four arrive running, the rest already closed.
            list.AddChatItem(Item(userId, random.bounded(4) ? E_CHATITEM_CHAT : E_CHATITEM_CLOSED), true);
            open << userId;
            what = QStringLiteral("%1 arrives").arg(userId);
        } else if (kind < 60) {
            // The chat ends: its row is made again below the chats.
            const QString userId = open.at(int(random.bounded(open.size())));
            // Ids count from 1 and positions from 0: "v012" is at position 11. Each arrival makes
            // exactly one item, which keeps the two in step.
            MChatItemData* item = m_items.at(size_t(userId.mid(1).toInt() - 1)).get();
            item->SetChatState(E_CHATITEM_CLOSED);
            item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("VisitorChatStateChange"));
            list.UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
            what = QStringLiteral("%1 ends").arg(userId);
        } else if (kind < 75) {
            // Only the id leaves the open ones; the item stays in m_items, since removing it would
            // shift the positions of all later chats.
            const QString userId = open.takeAt(int(random.bounded(open.size())));
            list.RemoveChatItem(userId);
            what = QStringLiteral("%1 goes").arg(userId);
        } else if (kind < 85) {
            const QString userId = open.at(int(random.bounded(open.size())));
            list.SelectChatItem(m_items.at(size_t(userId.mid(1).toInt() - 1)).get());
            what = QStringLiteral("%1 opened").arg(userId);
        } else if (kind < 95) {
            // The upper bound of bounded is exclusive, so the added one makes the last position
            // reachable and keeps the call valid when the maximum is 0.
            bar->setValue(int(random.bounded(bar->maximum() + 1)));
            what = QStringLiteral("scrolled to %1").arg(bar->value());
        } else {
            // Heights run from 200 to 499, so the number of rows in sight both grows and shrinks.
            list.resize(240, 200 + int(random.bounded(300)));
            QCoreApplication::sendPostedEvents();
            what = QStringLiteral("resized to %1").arg(list.height());
        }
        // Some steps come together in one turn, as a burst of events does.
        if (random.bounded(3) == 0)
            continue;
        // The list may put its placing off to the event loop, so the check comes only after a
        // turn. A skipped turn leaves several steps to be settled together by the next one.
        QCoreApplication::processEvents();
        const QStringList wrong = list.Misplaced();
        ASSERT_TRUE(wrong.isEmpty()) << "seed " << seed << ", step " << step << " (" << what.toStdString()
                                     << "): " << wrong.join(QStringLiteral("; ")).toStdString();
    }
    // The last step may have skipped its turn, so the final state is checked once more.
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.Misplaced().isEmpty()) << "seed " << seed;
    // A list that never outgrew the window would pass without any row having been out of sight.
    EXPECT_GT(list.count(), 20) << "seed " << seed << ": too few rows to scroll";
}

} // namespace
