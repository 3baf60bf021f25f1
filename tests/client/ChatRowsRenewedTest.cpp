// A chat's row that changes its state, its take-over or the visitor's first
// line shows, through any run of arrivals, ends, lines, blinks, marks,
// selections, clicks, removals and a resting pointer, what the row made
// again for the chat shows: the same rows in the same order, the same chat
// marked and open, the same blinking total and the same signals.
#include "UIChatItemData.h"
#include "UIChatListHold.h"
#include "UIChatTreePanel.h"
#include "UIPointerHold.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSChatTreePanel.h"

#include "ClientMetaTypes.h"
#include "MChatItemData.h"
#include "MWSChatItemData.h"

#include "CommInfo.h"
#include "DbUiConversationService.h"
#include "DbUiHistoryService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "TestSupport.h"
#include "UIHistoryInfo.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace RenewedRows {

// Tells a widget that the pointer came or went without moving a real one. The callers pass the
// viewport, and sendEvent delivers at once, so the hold has changed when this returns.
void Rest(QWidget* list, bool over)
{
    QEvent event(over ? QEvent::Enter : QEvent::Leave);
    QCoreApplication::sendEvent(list, &event);
}

// What the list shows and holds, entry by entry.
template <class List, class Describe>
QStringList Entries(const List& list, Describe describe)
{
    // The two lists hold different widgets, so they can be compared only by text. An entry reads
    // like "0 selected current" followed by the description of its row, and the position at the
    // front makes a changed order show as a difference.
    QStringList lines;
    for (int i = 0; i < list.count(); ++i) {
        QListWidgetItem* entry = list.item(i);
        lines << QStringLiteral("%1%2%3%4 %5")
                     .arg(i)
                     .arg(list.isRowHidden(i) ? QStringLiteral(" hidden") : QString())
                     .arg(entry->isSelected() ? QStringLiteral(" selected") : QString())
                     .arg(list.currentItem() == entry ? QStringLiteral(" current") : QString())
                     .arg(describe(list.itemWidget(entry)));
    }
    // The open chat is kept apart from the selected entry, so it gets a line of its own: equal
    // rows with different open chats must not pass.
    lines << QStringLiteral("open chat %1").arg(list.CurrentUserId());
    return lines;
}

class ChatRowsRenewed : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClientMetaTypes::Register();
        qRegisterMetaType<MChatItemData*>("MChatItemData*");
    }
    void TearDown() override
    {
        TestSupport::RunDeferredDeletes();
        DbUiService::GetInstance()->ConversationService()->ClearAllCacheChatList();
    }

    // The fixture owns the item and both lists get the same pointer. Items are never taken out, so
    // the number in a chat's id remains its position in m_items.
    MChatItemData* Item(const QString& userId, int itemType, ECHATITEMSTATE state)
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId + QStringLiteral("-name"), itemType,
                          state);
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    // The visitor has written in the chat.
    static void Wrote(const MChatItemData* item)
    {
        // The chat id is the one Item gave to the visitor, and the sender is the visitor himself,
        // so the line counts as his own in that chat.
        UIHistoryInfo line;
        line.ChatId(item->GetChatId());
        line.From(item->GetUserId());
        DbUiService::GetInstance()->HistoryService()->AddHistoryMessage(line);
    }

    // Only stores the setting; a list that already exists has to be told with
    // CHAT_SETTING_SORT_CHANGED.
    static void SetSort(const QString& sort)
    {
        CommInfo setting;
        setting.SetValueByKey(QStringLiteral("sort"), sort);
        DbUiService::GetInstance()->PersonalConfigService()->SetChatSetting(setting);
    }

    TestSupport::ScopedHome m_home;
    std::vector<std::unique_ptr<MChatItemData>> m_items;
};

// Every signal of a standard list, with the chats it names.
void HearSignals(UIChatTreePanel* list, QStringList* heard)
{
    // A signal may come without a chat, for example when nothing was open before a click; it is
    // then written as "-", as in "clicked - -> s3".
    const auto id = [](MChatItemData* item) { return item ? item->GetUserId() : QStringLiteral("-"); };
    // The lambdas copy the id helper and the pointer to the record, since both are locals of this
    // function and are gone when the signals arrive. The list as context ends the connections
    // together with it.
    QObject::connect(list, &UIChatTreePanel::S_OnRemoveChatItemData, list,
                     [=](MChatItemData* item) { *heard << QStringLiteral("removed ") + id(item); });
    QObject::connect(list, &UIChatTreePanel::S_OnAddChatItemData, list,
                     [=](MChatItemData* item) { *heard << QStringLiteral("added ") + id(item); });
    QObject::connect(list, &UIChatTreePanel::S_OnSelectedChatItemData, list,
                     [=](MChatItemData* item) { *heard << QStringLiteral("selected ") + id(item); });
    QObject::connect(list, &UIChatTreePanel::S_OnChatItemSelectChanged, list,
                     [=](MChatItemData* was, MChatItemData* now) {
                         *heard << QStringLiteral("clicked %1 -> %2").arg(id(was), id(now));
                     });
    QObject::connect(list, &UIChatTreePanel::S_ChatNumberChanged, list,
                     [=](const QString& text) { *heard << QStringLiteral("blinking ") + text; });
}

// Puts everything compared about a row into one line. A flag adds a word only when it is set, so
// two rows give the same text just when all the values read here agree.
QString DescribeStandard(QWidget* widget)
{
    auto* row = qobject_cast<UIChatItemData*>(widget);
    // A missing row becomes text as well, so it shows up as a difference between the lists instead
    // of a crash.
    if (!row)
        return QStringLiteral("(no row)");
    return QStringLiteral("%1 \"%2\" state %3%4%5%6%7 picture %8 source %9")
        .arg(row->GetUserId(), row->GetName())
        .arg(row->GetChatState())
        .arg(row->HasChatRecord() ? QStringLiteral(" wrote") : QString())
        .arg(row->IsTakeOver() ? QStringLiteral(" taken") : QString())
        .arg(row->IsTwinkling() ? QStringLiteral(" blinking") : QString())
        .arg(row->IsHighlighted() ? QStringLiteral(" marked") : QString())
        .arg(row->GetPictureStyle(), row->GetSourceStyle());
}

// The standard list's own way: the row made again, as a chat's state,
// take-over or first line asks.
void MakeAgain(UIChatTreePanel& list, MChatItemData* item)
{
    // Has to be read before the removal, because the removed chat can no longer be the open one.
    // Without selecting it again the list would be left with no chat open, or another one. The
    // false in AddChatItem sets this apart from an arrival, which passes true.
    const bool wasCurrent = item->GetUserId() == list.CurrentUserId();
    list.RemoveChatItem(item->GetUserId());
    list.AddChatItem(item, false);
    if (wasCurrent)
        list.SelectChatItem(item);
}

// Runs two lists through the same steps. The first gets each change as an update, the second has
// the row removed and added again, and after every step both must show and report the same. The
// items and services are shared, so a difference can only come from the lists.
TEST_F(ChatRowsRenewed, AStandardRowChangedInPlaceShowsWhatARowMadeAgainShows)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    UIChatTreePanel list;
    UIChatTreePanel made;
    QStringList heard;
    QStringList heardMade;
    HearSignals(&list, &heard);
    HearSignals(&made, &heardMade);
    QStringList open;
    int next = 0;
    bool resting = false;
    // Here ids count from 0, so the number is the position itself: "s17" is item 17. At least one
    // chat has to be open.
    const auto pick = [&] { return m_items.at(size_t(open.at(int(random.bounded(open.size()))).mid(1).toInt())).get(); };
    for (int step = 0; step < 600; ++step) {
        const int kind = int(random.bounded(100));
        QString what;
        // The minimum of four open chats is what lets the other branches call pick without a
        // check.
        if (kind < 22 || open.size() < 4) {
            const QString userId = QStringLiteral("s%1").arg(next++);
            // Mostly visitors' chats; some colleagues, watched chats and visitors without a chat.
            const int type = random.bounded(10) < 8 ? 2 : (random.bounded(2) ? 1 : 4);
            // Out of twenty, 0 gives a visitor without a chat, 1 to 3 a closed chat and 4 to 19 a
            // running one. Items of type 4 take state 6 whatever the roll.
            const int roll = int(random.bounded(20));
            const ECHATITEMSTATE state = type == 4 ? ECHATITEMSTATE(6)
                                         : roll == 0 ? E_CHATITEM_VISITOR
                                         : roll < 4  ? E_CHATITEM_CLOSED
                                                     : E_CHATITEM_CHAT;
            MChatItemData* item = Item(userId, type, state);
            // One chat in eight arrives already taken over, which has to be set before either list
            // builds the row.
            if (random.bounded(8) == 0) {
                item->SetTakeOver(true);
                item->SetValueByKey(QStringLiteral("CustomerId"), QStringLiteral("8001"));
            }
            if (random.bounded(3) == 0)
                Wrote(item);
            // Both lists take an arrival the same way; they part only when a row changes later.
            list.AddChatItem(item, true);
            made.AddChatItem(item, true);
            open << userId;
            what = userId + QStringLiteral(" arrives");
        } else if (kind < 42) {
            // The chat ends, opens again, or the robot hands it over.
            MChatItemData* item = pick();
            // Six in ten close the chat, three open it and one turns it into a visitor without a
            // chat. The new state may equal the old one, so updates that change nothing are
            // covered too.
            const int roll = int(random.bounded(10));
            item->SetChatState(roll < 6 ? E_CHATITEM_CLOSED : roll < 9 ? E_CHATITEM_CHAT : E_CHATITEM_VISITOR);
            const bool takeOver = random.bounded(4) == 0;
            if (takeOver)
                item->SetTakeOver(!item->IsTakeOver());
            // The state is set in either case, but the item carries one command only. When the
            // take-over flips as well, the command names that, and the list must still show both
            // changes.
            item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"),
                                takeOver ? QStringLiteral("NotifyRobotTakeOver") : QStringLiteral("VisitorChatStateChange"));
            list.UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
            MakeAgain(made, item);
            what = item->GetUserId() + QStringLiteral(" changes to state ") + QString::number(item->GetChatState());
        } else if (kind < 58) {
            // A line: the visitor's first one makes the row again.
            MChatItemData* item = pick();
            // In one step of three no line is recorded, so the list is also told of a message
            // while the visitor may not have written yet.
            if (random.bounded(3))
                Wrote(item);
            list.UpdateObject(QStringLiteral("RECEIVEMESSAGE_CHATITEM"), item);
            // The second list is rebuilt only for a type 2 row that has no record of a visitor's
            // line yet. Later lines and other types go through the ordinary update, as remaking
            // those rows would not be what a message asks for.
            UIChatItemData* row = made.RowWidget(item->GetUserId());
            if (row && (item->GetItemType() != 2 || row->HasChatRecord()))
                made.UpdateObject(QStringLiteral("RECEIVEMESSAGE_CHATITEM"), item);
            else if (row)
                MakeAgain(made, item);
            what = item->GetUserId() + QStringLiteral(" gets a line");
        } else if (kind < 66) {
            MChatItemData* item = pick();
            // This mark does not call for a new row, so both lists get the same update. It puts
            // marked rows into the mix, whose mark later changes must treat alike.
            item->SetValueByKey(QStringLiteral("UICHATTREEMODEL_CMD"), QStringLiteral("NotifyRobotAutoReplayError"));
            list.UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
            made.UpdateObject(QStringLiteral("MODIFY_CHATITEM"), item);
            what = item->GetUserId() + QStringLiteral(" marked");
        } else if (kind < 74) {
            MChatItemData* item = pick();
            list.SelectChatItem(item);
            made.SelectChatItem(item);
            what = item->GetUserId() + QStringLiteral(" opened");
        } else if (kind < 82) {
            const QString userId = pick()->GetUserId();
            // The place is looked up in the first list and used for both, which works because the
            // last step proved their orders equal. A chat that is not found gives -1 and a click
            // on no entry.
            const int at = list.RowOrder().indexOf(userId);
            // A click lands on the row shown at that place in both lists.
            list.R_ChatItemClicked(at >= 0 ? list.item(at) : nullptr);
            made.R_ChatItemClicked(at >= 0 ? made.item(at) : nullptr);
            what = userId + QStringLiteral(" clicked");
        } else if (kind < 90) {
            // The id is gone from the open ones for good, since new chats always take the next
            // number.
            const QString userId = open.takeAt(int(random.bounded(open.size())));
            list.RemoveChatItem(userId);
            made.RemoveChatItem(userId);
            what = userId + QStringLiteral(" goes");
        } else {
            // The pointer stays where it is until this branch is drawn again, so the steps in
            // between run with the list held, and the release has to bring both lists to the same
            // order.
            resting = !resting;
            Rest(list.viewport(), resting);
            Rest(made.viewport(), resting);
            what = resting ? QStringLiteral("the pointer rests") : QStringLiteral("the pointer leaves");
        }
        // The hold follows the pointer alone: no other step may take or release it.
        ASSERT_EQ(list.Hold()->Holding(), resting);
        // A row taken out goes on the next turn, and reports its blink's end then.
        TestSupport::RunDeferredDeletes();
        const QStringList shown = Entries(list, DescribeStandard);
        const QStringList shownMade = Entries(made, DescribeStandard);
        ASSERT_EQ(shown, shownMade) << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")\n"
                                    << shown.join('\n').toStdString() << "\nmade again:\n"
                                    << shownMade.join('\n').toStdString();
        // Compared only after the deferred deletes, as a removed row that was blinking counts
        // until it is gone.
        ASSERT_EQ(list.BlinkingTotal(), made.BlinkingTotal())
            << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")";
        // Within a step the made-again row's blink ends a turn later.
        heard.sort();
        heardMade.sort();
        // Sorting gives up the order within a step but keeps repeats, so a signal sent twice by
        // one list and once by the other still fails.
        ASSERT_EQ(heard, heardMade) << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")";
        // Each step is compared by itself, so a failure names the step that caused it.
        heard.clear();
        heardMade.clear();
    }
}

// Every signal of an edition-4 list, with the chats it names.
void HearSignals(UIWSChatTreePanel* list, QStringList* heard)
{
    // As for the standard list, a missing chat is written as "-".
    const auto id = [](MChatItemData* item) { return item ? item->GetUserId() : QStringLiteral("-"); };
    QObject::connect(list, &UIWSChatTreePanel::S_OnAddChatItemData, list,
                     [=](MChatItemData* item) { *heard << QStringLiteral("added ") + id(item); });
    QObject::connect(list, &UIWSChatTreePanel::S_OnSelectedChatItemData, list,
                     [=](MChatItemData* item) { *heard << QStringLiteral("selected ") + id(item); });
    QObject::connect(list, &UIWSChatTreePanel::S_OnChatItemSelectChanged, list,
                     [=](MChatItemData* was, MChatItemData* now) {
                         *heard << QStringLiteral("clicked %1 -> %2").arg(id(was), id(now));
                     });
    // The number is part of the text, so the lists must agree on the count and not only on the
    // chat it is for.
    QObject::connect(list, &UIWSChatTreePanel::S_OnChatItemUnreadNumber, list, [=](MChatItemData* item, int n) {
        *heard << QStringLiteral("unread %1 %2").arg(id(item)).arg(n);
    });
    // Both totals are recorded: two running chats among five read "counts 2/5".
    QObject::connect(list, &UIWSChatTreePanel::S_ChatListChanged, list, [=](int chatting, int all) {
        *heard << QStringLiteral("counts %1/%2").arg(chatting).arg(all);
    });
}

// Takes the list besides the row, because the list keeps a record of each chat apart from the
// widget. Describing both catches a row that looks right over a record that went stale.
QString DescribeMerchants(const UIWSChatTreePanel& list, QWidget* widget)
{
    auto* row = qobject_cast<UIWSChatTreeItemData*>(widget);
    if (!row)
        return QStringLiteral("(no row)");
    QString record = QStringLiteral("(no record)");
    // A row without a record is written as such, so that it differs from a row whose record is
    // merely empty. Times are given in milliseconds, which do not depend on the time zone.
    if (const MWSChatItemData* kept = list.Record(row->GetId()))
        record = QStringLiteral("record unread %1 \"%2\"%3 created %4")
                     .arg(kept->GetUnreadMessageNumber())
                     .arg(kept->GetMessageContent())
                     .arg(kept->IsNoReply() ? QStringLiteral(" no reply") : QString())
                     .arg(kept->GetCreateTime().toMSecsSinceEpoch());
    return QStringLiteral("%1 \"%2\" state %3 unread %4 picture %5 device %6%7 created %8; %9")
        .arg(row->GetId(), row->ShownName())
        .arg(row->GetChatState())
        .arg(row->GetUnreadNumber())
        .arg(row->ShownPicture(), row->ShownDevicePicture())
        .arg(row->ShowsNoReply() ? QStringLiteral(" no reply") : QString())
        .arg(row->GetCreateTime().toMSecsSinceEpoch())
        .arg(record);
}

// The edition-4 list's own way: the row made again from the chat and its record.
void MakeAgain(UIWSChatTreePanel& list, MChatItemData* item)
{
    // Read before the removal for the same reason as in the standard list. Arrivals and departures
    // in the test go through ADD_CHAT and REMOVE_CHAT, while this calls the methods directly and
    // leaves the chat counts to the caller.
    const bool wasCurrent = item->GetUserId() == list.CurrentUserId();
    list.RemoveChatItem(item->GetUserId(), false);
    list.AddChatItem(item, false);
    if (wasCurrent)
        list.SelectChatItem(item);
}

// The same comparison of a changed list with a rebuilt one, for rows that also carry unread
// numbers, the last message and a creation time the order depends on.
TEST_F(ChatRowsRenewed, AnEdition4RowChangedInPlaceShowsWhatARowMadeAgainShows)
{
    const unsigned seed = TestSupport::RandomSeed();
    QRandomGenerator random(seed);
    // Ordered by the times the chats carry, not by when the test runs.
    SetSort(QStringLiteral("1"));
    UIWSChatTreePanel list;
    UIWSChatTreePanel made;
    // No item goes with this message, as the setting itself lies in the shared service. Both lists
    // are told while still empty, so every row is placed by the same rule.
    list.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
    made.UpdateObject(QStringLiteral("CHAT_SETTING_SORT_CHANGED"), nullptr);
    QStringList heard;
    QStringList heardMade;
    HearSignals(&list, &heard);
    HearSignals(&made, &heardMade);
    // Entries hands over only the row widget, so the list whose record is to be read is bound in
    // beforehand.
    const auto describe = [](const UIWSChatTreePanel& of) {
        return [&of](QWidget* widget) { return DescribeMerchants(of, widget); };
    };
    QStringList open;
    int next = 0;
    bool resting = false;
    // Again position and number agree: "w5" is item 5.
    const auto pick = [&] { return m_items.at(size_t(open.at(int(random.bounded(open.size()))).mid(1).toInt())).get(); };
    // Gives one of 40 times a second apart, from 1700000000000 to 1700000039000. So few values
    // make chats with equal times common, and the lists must order those alike too. The sum needs
    // 64 bits.
    const auto created = [&] { return QString::number(1700000000000LL + qint64(random.bounded(40)) * 1000); };
    for (int step = 0; step < 600; ++step) {
        const int kind = int(random.bounded(100));
        QString what;
        // Of a hundred draws 25 add a chat, 20 change one, 15 bring a visitor's line, 8 an
        // agent's, 8 open, 8 click, 7 remove and 9 move the pointer.
        if (kind < 25 || open.size() < 4) {
            const QString userId = QStringLiteral("w%1").arg(next++);
            MChatItemData* item = Item(userId, 2, random.bounded(5) ? E_CHATITEM_CHAT : E_CHATITEM_CLOSED);
            // Set before the chat is added, because its place in the list depends on it.
            item->SetValueByKey(QStringLiteral("CreateTime"), created());
            list.UpdateObject(QStringLiteral("ADD_CHAT"), item);
            made.UpdateObject(QStringLiteral("ADD_CHAT"), item);
            open << userId;
            what = userId + QStringLiteral(" arrives");
        } else if (kind < 45) {
            // The chat ends or opens again, or its creation time is set anew.
            MChatItemData* item = pick();
            // Three times in four the state changes, otherwise the creation time. Never both in
            // one step, so the command names exactly what changed.
            const bool state = random.bounded(4) != 0;
            if (state)
                item->SetChatState(random.bounded(3) ? E_CHATITEM_CLOSED : E_CHATITEM_CHAT);
            else
                item->SetValueByKey(QStringLiteral("CreateTime"), created());
            item->SetValueByKey(QStringLiteral("UIWSCHATTREEMODEL_CMD"),
                                state ? QStringLiteral("VisitorChatStateChange") : QStringLiteral("CreateTimeChange"));
            list.UpdateObject(QStringLiteral("UPDATE_CHAT"), item);
            // A new creation time may also move the row, so the updated row must end up at the
            // place where a newly added one goes.
            MakeAgain(made, item);
            // The first list reports its counts on a state change by itself, while a rebuilt row
            // does not, so the second list is asked for them. A new creation time leaves the
            // counts alone and needs no such call.
            if (state)
                made.UpdateChatCount();
            what = item->GetUserId() + (state ? QStringLiteral(" changes state") : QStringLiteral(" changes time"));
        } else if (kind < 60) {
            MChatItemData* item = pick();
            // The step number makes each text different, so a row or record still holding an
            // earlier line is noticed.
            item->SetValueByKey(QStringLiteral("messagecontent"), QStringLiteral("在吗 %1").arg(step));
            list.UpdateObject(QStringLiteral("UPDATE_RECEIVEMESSAGECONTENT"), item);
            made.UpdateObject(QStringLiteral("UPDATE_RECEIVEMESSAGECONTENT"), item);
            what = item->GetUserId() + QStringLiteral(" gets a visitor's line");
        } else if (kind < 68) {
            MChatItemData* item = pick();
            // The agent's line goes in under its own command, so the unread number and the
            // no-reply mark are compared after lines from either side.
            item->SetValueByKey(QStringLiteral("messagecontent"), QStringLiteral("您好 %1").arg(step));
            list.UpdateObject(QStringLiteral("UPDATE_MESSAGECONTENT"), item);
            made.UpdateObject(QStringLiteral("UPDATE_MESSAGECONTENT"), item);
            what = item->GetUserId() + QStringLiteral(" gets the agent's line");
        } else if (kind < 76) {
            MChatItemData* item = pick();
            list.SelectChatItem(item);
            made.SelectChatItem(item);
            what = item->GetUserId() + QStringLiteral(" opened");
        } else if (kind < 84) {
            const QString userId = pick()->GetUserId();
            // As in the standard test, one place serves both lists, and -1 turns into a click on
            // no entry.
            const int at = list.RowOrder().indexOf(userId);
            list.R_ChatItemClicked(at >= 0 ? list.item(at) : nullptr);
            made.R_ChatItemClicked(at >= 0 ? made.item(at) : nullptr);
            what = userId + QStringLiteral(" clicked");
        } else if (kind < 91) {
            const QString userId = open.takeAt(int(random.bounded(open.size())));
            // A removal names the chat by its id alone; the item stays in m_items, so the
            // positions pick relies on do not shift.
            list.UpdateValue(QStringLiteral("REMOVE_CHAT"), userId);
            made.UpdateValue(QStringLiteral("REMOVE_CHAT"), userId);
            what = userId + QStringLiteral(" goes");
        } else {
            resting = !resting;
            Rest(list.viewport(), resting);
            Rest(made.viewport(), resting);
            what = resting ? QStringLiteral("the pointer rests") : QStringLiteral("the pointer leaves");
        }
        ASSERT_EQ(list.Hold()->Holding(), resting);
        // Removed rows are really gone before the lists are read, so nothing they do on their way
        // out falls into the next step.
        TestSupport::RunDeferredDeletes();
        const QStringList shown = Entries(list, describe(list));
        const QStringList shownMade = Entries(made, describe(made));
        ASSERT_EQ(shown, shownMade) << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")\n"
                                    << shown.join('\n').toStdString() << "\nmade again:\n"
                                    << shownMade.join('\n').toStdString();
        // Compared without sorting, unlike in the standard test: here the signals must also come
        // in the same order within a step.
        ASSERT_EQ(heard, heardMade) << "seed " << seed << ", step " << step << " (" << what.toStdString() << ")";
        heard.clear();
        heardMade.clear();
    }
}

} // namespace RenewedRows
