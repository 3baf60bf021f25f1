// The open-chat and recent-chat rows of edition 4: label texts, order,
// unread badge, no-reply marker, automatic clearing and the close flow.
#include "ClientSingletons.h"
#include "UIChatSummaryWnd.h"
#include "UIMessageBox.h"
#include "UIWSChatTreeItemData.h"
#include "UIWSRecentChatTreeItemData.h"
#include "UIWSRowPicture.h"
#include "UIPlainText.h"

#include "MChatItemData.h"

#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "IProtocolAgent.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Starts from an empty set, so each call drops the keys written before it. A test that needs two
// keys at once cannot call this twice.
void SetOther(const QString& key, const QString& value)
{
    CommInfo setting;
    setting.SetValueByKey(key, value);
    Personal()->SetUserOtherSetting(setting);
}

// The fixture owns the items and each test owns its rows. A test's locals are gone before the
// fixture's members, so a row does not outlive the item it shows.
class WsChatRows : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Replaces the answer a test may have set. In the close test that answer refers to a local
        // variable of the test, which no longer exists at this point.
        AnswerWindows<UIMessageBox>(nullptr);
        TvprotoTesting::Reset();
        Personal()->SummarizeStatus(E_SUMMARIZE_NONE);
        Personal()->SetUserOtherSetting(CommInfo());
        // topLevelWidgets returns its own list, so deleting a window does not disturb the loop.
        // The windows are removed here because no test owns them.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<UIChatSummaryWnd*>(widget))
                delete widget;
        }
        // No event loop runs between tests, so objects waiting for deferred deletion are removed
        // here and do not turn up in the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The visitor count is set only when one is given; otherwise the key stays absent, as for a
    // visitor without a count. The returned pointer stays valid when the vector grows.
    MChatItemData* Item(const QString& userId, ECHATITEMSTATE state, const QString& visitorCount = QString())
    {
        auto item = std::make_unique<MChatItemData>();
        item->SetBaseInfo(userId, userId, QStringLiteral("c-") + userId, userId + QStringLiteral("-name"), 2, state);
        if (!visitorCount.isEmpty())
            item->SetValueByKey(QStringLiteral("visitorCount"), visitorCount);
        m_items.push_back(std::move(item));
        return m_items.back().get();
    }

    // Serves both row classes. Each call makes a fresh item, even for an id used before, so rows
    // never share state through their item.
    template <class Row>
    std::unique_ptr<Row> MakeRow(const QString& userId, ECHATITEMSTATE state)
    {
        auto row = std::make_unique<Row>();
        row->SetChatItemData(Item(userId, state));
        return row;
    }

    TestSupport::ScopedHome m_home;
    std::vector<std::unique_ptr<MChatItemData>> m_items;
};

TEST_F(WsChatRows, LabelTexts)
{
    // Thirty characters are the longest name shown whole. Thirty-one are cut to 28 plus three
    // dots. The "[熟]" marker is added on top and does not count towards the limit, and a single
    // earlier visit is enough to get it.
    const QString thirty(30, QLatin1Char('n'));
    const QString thirtyOne(31, QLatin1Char('n'));
    EXPECT_EQ(UIWSChatRowBase::NameText(thirty, 0), thirty);
    EXPECT_EQ(UIWSChatRowBase::NameText(thirtyOne, 0), QString(28, QLatin1Char('n')) + "...");
    EXPECT_EQ(UIWSChatRowBase::NameText(thirtyOne, 2), "[熟]" + QString(28, QLatin1Char('n')) + "...");
    EXPECT_EQ(UIWSChatRowBase::NameText(QStringLiteral("张三"), 1), QStringLiteral("[熟]张三"));

    // Messages are cut differently from names: ten characters fit, and an eleventh leaves the
    // first ten with the dots after them.
    EXPECT_EQ(UIWSChatTreeItemData::MessageText(QStringLiteral("0123456789")), QStringLiteral("0123456789"));
    EXPECT_EQ(UIWSChatTreeItemData::MessageText(QStringLiteral("0123456789a")), QStringLiteral("0123456789..."));

    const struct
    {
        int n;
        const char* text;
    } badges[] = {{1, "1"}, {9, "9"}, {10, "9+"}, {11, "9+"}};
    for (const auto& badge : badges)
        EXPECT_EQ(UIWSChatTreeItemData::UnreadText(badge.n), QString::fromUtf8(badge.text)) << badge.n;

    // The current time is passed in, so the results do not depend on the clock of the machine.
    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    const QDateTime earlyNow(QDate(2026, 12, 12), QTime(1, 0));
    const struct
    {
        QDateTime time;
        QDateTime now;
        const char* text;
    } times[] = {
        {now.addSecs(-600), now, "09:50"},
        {now.addSecs(-3600), now, "09:00"},
        {now.addSecs(-3601), now, "1小时前"},
        {QDateTime(QDate(2026, 12, 11), QTime(23, 0)), earlyNow, "2小时前"},
        {now.addDays(-3), now, "3天前"},
        {now.addSecs(600), now, "10:10"},
    };
    // Exactly 3600 seconds still show the clock time, and one second more gives "1小时前". 23:00 seen
    // at 01:00 the next day is two hours ago, so elapsed time counts and not the calendar day. A
    // time ahead of now shows as a clock time.
    for (const auto& time : times)
        EXPECT_EQ(UIWSChatRowBase::TimeText(time.time, time.now), QString::fromUtf8(time.text)) << time.text;

    // An engine without a picture of its own and an empty one both fall back to the same picture
    // name.
    EXPECT_EQ(UIWSChatRowBase::SourcePictureName(QStringLiteral("baidu")), QStringLiteral("a_source_baidu"));
    EXPECT_EQ(UIWSChatRowBase::SourcePictureName(QStringLiteral("bing")), QStringLiteral("a_source_unknow"));
    EXPECT_EQ(UIWSChatRowBase::SourcePictureName(QString()), QStringLiteral("a_source_unknow"));
}

TEST_F(WsChatRows, RowShowsReturningVisitorSourceAndDevice)
{
    // A closed chat takes the "_offline" variant of both pictures, and the unknown engine set
    // below leads to the fallback source picture.
    MChatItemData* item = Item(QStringLiteral("v1"), E_CHATITEM_CLOSED, QStringLiteral("3"));
    item->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
    item->SetValueByKey(QStringLiteral("SearchEngineId"), QStringLiteral("no-such-engine"));
    UIWSChatTreeItemData row;
    row.SetChatItemData(item);
    EXPECT_EQ(row.ShownName(), QStringLiteral("[熟]v1-name"));
    EXPECT_EQ(row.ShownPicture(), QStringLiteral(":/Resources/Ws/a_source_unknow_offline.png"));
    EXPECT_EQ(row.ShownDevicePicture(), QStringLiteral(":/Resources/Ws/phone_offline.png"));

    item->SetValueByKey(QStringLiteral("Device"), QStringLiteral("pc"));
    UIWSRecentChatTreeItemData recent;
    recent.SetChatItemData(item);
    // The recent row is shown first, and isHidden then tells whether the icon itself was hidden,
    // not merely whether a parent is not on screen.
    recent.show();
    EXPECT_TRUE(recent.findChild<QLabel*>(QStringLiteral("m_deviceIcon"))->isHidden());
    EXPECT_EQ(recent.ShownDevicePicture(), QString());
    // Changing the item does not by itself change what the row shows here; giving the same item
    // again makes the row read it afresh.
    row.SetChatItemData(item);
    EXPECT_EQ(row.ShownDevicePicture(), QString());
}

// "<widget> <picture>" for each picture the style sheets of a widget and its
// children name; an empty picture stands for "url()".
QStringList StylePictures(QWidget* widget)
{
    // The lazy group leaves out blanks inside the brackets: "url( a.png )" gives "a.png" and
    // "url()" gives an empty text. The expression is static, so it is compiled once.
    static const QRegularExpression picture(QStringLiteral("url\\(\\s*([^)]*?)\\s*\\)"));
    QStringList names;
    // findChildren leaves out the widget itself, so it is put in front of its children.
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* w : widgets) {
        auto found = picture.globalMatch(w->styleSheet());
        while (found.hasNext())
            names.append(w->objectName() + QLatin1Char(' ') + found.next().captured(1));
        // A picture widget draws its file without a style sheet, so the expression cannot find it
        // and the widget is asked for the name.
        if (auto* drawn = qobject_cast<UIWSRowPicture*>(w))
            names.append(w->objectName() + QLatin1Char(' ') + drawn->Picture());
    }
    // A row that draws its parts loads their pictures by name.
    if (auto* row = qobject_cast<UIWSChatRowBase*>(widget)) {
        // The source picture is listed even when its name is empty, so that a missing one fails
        // the test. The device picture is listed only when there is one, since a row may rightly
        // have none.
        names.append(QStringLiteral("picture ") + row->ShownPicture());
        if (!row->ShownDevicePicture().isEmpty())
            names.append(QStringLiteral("device ") + row->ShownDevicePicture());
    }
    return names;
}

// A row restyled at every line of a burst must not look for pictures it
// does not have: each one would be a failed file open.
TEST_F(WsChatRows, StylingARowLooksForNoFile)
{
    // The cases mix device, chat state and the no-reply marker, because each of them can select
    // another picture.
    const struct
    {
        const char* device;
        ECHATITEMSTATE state;
        bool noReply;
    } cases[] = {{"", E_CHATITEM_CHAT, false},     {"phone", E_CHATITEM_CHAT, true}, {"wx", E_CHATITEM_CLOSED, false},
                 {"pc", E_CHATITEM_CLOSED, true}, {"", E_CHATITEM_INVITE, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + "/" + std::to_string(int(c.state)) + "/" + std::to_string(c.noReply));
        MChatItemData* item = Item(QStringLiteral("p"), c.state);
        item->SetValueByKey(QStringLiteral("Device"), QString::fromLatin1(c.device));
        UIWSChatTreeItemData open;
        open.SetChatItemData(item);
        // The unread message brings up the badge, so its styling is checked along with the rest of
        // the row.
        open.AddUnreadMessage(QStringLiteral("你好"));
        open.SetNoReplyState(c.noReply);
        UIWSRecentChatTreeItemData recent;
        recent.SetChatItemData(item);
        recent.SetNoReplyState(c.noReply);
        recent.show();
        for (QWidget* row : {static_cast<QWidget*>(&open), static_cast<QWidget*>(&recent)}) {
            const QStringList pictures = StylePictures(row);
            // An empty list would let the loop below pass without checking a single picture.
            EXPECT_FALSE(pictures.isEmpty());
            for (const QString& named : pictures) {
                // Each entry is a widget name, a blank and a path. The part after the first blank
                // is the path, and the part before it goes into the failure text. QFile also finds
                // ":/" paths, which are compiled-in resources.
                const QString name = named.section(QLatin1Char(' '), 1);
                EXPECT_TRUE(!name.isEmpty() && QFile::exists(name))
                    << named.section(QLatin1Char(' '), 0, 0).toStdString() << ": url(" << name.toStdString() << ")";
            }
        }
    }
}

// The source picture is drawn, not styled, and looks as the style sheet
// that drew it before (the open-chat row draws it as this picture widget
// does: WsOpenRowLook).
TEST_F(WsChatRows, TheDrawnSourcePictureLooksAsItsStyleSheet)
{
    const struct
    {
        const char* device;
        ECHATITEMSTATE state;
        bool noReply;
    } cases[] = {{"", E_CHATITEM_CHAT, false}, {"phone", E_CHATITEM_CLOSED, true}, {"wx", E_CHATITEM_CHAT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + "/" + std::to_string(int(c.state)) + "/" + std::to_string(c.noReply));
        MChatItemData* item = Item(QStringLiteral("p"), c.state);
        item->SetValueByKey(QStringLiteral("Device"), QString::fromLatin1(c.device));
        UIWSRecentChatTreeItemData recent;
        // The loop goes through the common base class, so another row type can be added to the
        // list without touching the body.
        for (UIWSChatRowBase* row : {static_cast<UIWSChatRowBase*>(&recent)}) {
            row->SetChatItemData(item);
            row->SetNoReplyState(c.noReply);
            // Both grabs are taken at one fixed size; a different size would make the images
            // unequal whatever was drawn in them.
            row->resize(240, 60);
            row->show();
            // Delivers the posted layout events, so the first grab already has the final
            // positions.
            QCoreApplication::sendPostedEvents();
            auto* picture = row->findChild<UIWSRowPicture*>(QStringLiteral("m_bgBigIconWdiget"));
            ASSERT_TRUE(picture);
            const QString path = picture->Picture();
            // The items name no search engine, so the path has to be the fallback picture, and it
            // must exist: two grabs with nothing drawn would also be equal.
            EXPECT_TRUE(path.startsWith(QStringLiteral(":/Resources/Ws/a_source_unknow_")) && QFile::exists(path))
                << path.toStdString();
            // The drawn look is kept first. The picture is then removed from the widget, or it
            // would be painted as well as the style sheet, and the same path is set as a border
            // image for the second grab.
            const QImage drawn = row->grab().toImage();
            picture->SetPicture(QString());
            picture->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
            EXPECT_EQ(row->grab().toImage(), drawn);
            row->hide();
        }
    }
}

TEST_F(WsChatRows, OpenChatOrder)
{
    auto running = MakeRow<UIWSChatTreeItemData>(QStringLiteral("run"), E_CHATITEM_CHAT);
    auto ended = MakeRow<UIWSChatTreeItemData>(QStringLiteral("end"), E_CHATITEM_CLOSED);
    auto twin = MakeRow<UIWSChatTreeItemData>(QStringLiteral("twin"), E_CHATITEM_CHAT);
    const QDateTime base(QDate(2026, 12, 12), QTime(9, 0));
    // The ended chat has the later activity by 100 seconds and still sorts after the running one
    // under types 1 to 3, so the chat state decides before the times do.
    ended->SetActiveTime(base.addSecs(100));
    running->SetActiveTime(base);
    twin->SetActiveTime(base);
    running->SetCreateTime(base.addSecs(5));
    twin->SetCreateTime(base);
    for (int sortType : {1, 2, 3}) {
        EXPECT_TRUE(running->IsSortBefore(ended.get(), sortType)) << sortType;
        EXPECT_FALSE(ended->IsSortBefore(running.get(), sortType)) << sortType;
    }
    // The activity times are equal, so under type 3 neither row comes before the other. A sort
    // needs that: two rows that each claimed to be first would break its ordering.
    EXPECT_FALSE(running->IsSortBefore(twin.get(), 3));
    EXPECT_FALSE(twin->IsSortBefore(running.get(), 3));
    // Type 1 looks at the creation time, where running is five seconds later than twin, and the
    // later one comes first.
    EXPECT_TRUE(running->IsSortBefore(twin.get(), 1));
    // Types just outside 1 to 3 put no row before another, and a missing row to compare with gives
    // false as well.
    for (int sortType : {0, 4})
        EXPECT_FALSE(running->IsSortBefore(twin.get(), sortType)) << sortType;
    EXPECT_FALSE(running->IsSortBefore(nullptr, 3));
}

TEST_F(WsChatRows, RecentOrderIsByActivityAlone)
{
    auto running = MakeRow<UIWSRecentChatTreeItemData>(QStringLiteral("run"), E_CHATITEM_CHAT);
    auto ended = MakeRow<UIWSRecentChatTreeItemData>(QStringLiteral("end"), E_CHATITEM_CLOSED);
    const QDateTime base(QDate(2026, 12, 12), QTime(9, 0));
    // With equal times neither row comes first, although one chat is running and the other ended:
    // unlike in the open list, the state plays no part here.
    running->SetActiveTime(base);
    ended->SetActiveTime(base);
    EXPECT_FALSE(running->IsSortBefore(ended.get()));
    EXPECT_FALSE(ended->IsSortBefore(running.get()));
    ended->SetActiveTime(base.addSecs(1));
    EXPECT_TRUE(ended->IsSortBefore(running.get()));

    // The recent row counts nothing it shows, and a new message clears its marker.
    running->SetUnreadNumber(12);
    running->SetMessageContent(QStringLiteral("hidden"));
    running->SetNoReplyState(true);
    // The marker is on before this point. The time update must report the activity exactly once
    // and remove the marker's picture from the style sheet.
    QSignalSpy active(running.get(), &UIWSRecentChatTreeItemData::S_ActiveTimeChanged);
    running->UpdateMessageTime();
    EXPECT_EQ(active.count(), 1);
    running->show();
    EXPECT_FALSE(running->findChild<QWidget*>(QStringLiteral("m_noreplayBk"))->styleSheet().contains("noreply_over"));
}

// The open-chat row draws its parts; their tool tips show over them as the
// labels' did: the device's, a name's that is shown otherwise than it is.
TEST_F(WsChatRows, OpenRowTipsShowOverTheirParts)
{
    MChatItemData* item = Item(QStringLiteral("t"), E_CHATITEM_CHAT);
    item->SetValueByKey(QStringLiteral("Device"), QStringLiteral("phone"));
    item->SetName(QStringLiteral("שלום"));
    UIWSChatTreeItemData row;
    row.SetChatItemData(item);
    row.resize(240, 60);
    row.show();
    QCoreApplication::sendPostedEvents();
    // Returns the tip that the row shows at a position, or an empty text when the row does not
    // accept the event. The previous tip is hidden first, so its text cannot be taken for a new
    // one.
    const auto tipAt = [&row](const QPoint& pos) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, row.mapToGlobal(pos));
        // A row with no tip there leaves the event to the list.
        return QCoreApplication::sendEvent(&row, &help) && help.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt(QPoint(44, 40)), QStringLiteral("手机访客"));
    // As the name label had it.
    QLabel label;
    // The expected tip comes from a plain label filled with the same name text, so the row is
    // compared with the label's behaviour and not with a fixed string.
    UIPlainText::Set(&label, UIWSChatRowBase::NameText(item->GetName(), 0), UIPlainText::kNameChars + 8);
    EXPECT_EQ(row.NameTip(), label.toolTip());
    EXPECT_EQ(tipAt(QPoint(64, 19)), label.toolTip());
    // Points away from the name and the device must give no tip; a row that answered everywhere
    // would fail here.
    EXPECT_EQ(tipAt(QPoint(20, 20)), QString());
    EXPECT_EQ(tipAt(QPoint(150, 40)), QString());
    // The device tip has to disappear from the very spot that had it, once the row is given the
    // item without a device.
    item->SetValueByKey(QStringLiteral("Device"), QString());
    row.SetChatItemData(item);
    EXPECT_EQ(tipAt(QPoint(44, 40)), QString());
    QToolTip::hideText();
}

TEST_F(WsChatRows, UnreadBadgeAndCounters)
{
    auto row = MakeRow<UIWSChatTreeItemData>(QStringLiteral("u"), E_CHATITEM_CHAT);
    EXPECT_EQ(row->ShownUnread(), QString());
    // Each spy records the signal's arguments: the counter sends the user id and the new number,
    // the content signal the message as its second argument.
    QSignalSpy counts(row.get(), &UIWSChatTreeItemData::S_UnReadMessageNumberChanged);
    QSignalSpy contents(row.get(), &UIWSChatTreeItemData::S_MessageContentChanged);
    for (int i = 0; i < 10; ++i)
        row->AddUnreadMessage(QStringLiteral("第%1条消息，内容很长很长").arg(i + 1));
    EXPECT_EQ(row->GetUnreadNumber(), 10);
    EXPECT_EQ(row->ShownUnread(), QStringLiteral("9+"));
    EXPECT_EQ(counts.last(), (QList<QVariant>{"u", 10}));
    // The signal carries the whole message, while the row shows only the shortened one checked
    // next.
    EXPECT_EQ(contents.last().at(1).toString(), QStringLiteral("第10条消息，内容很长很长"));
    EXPECT_EQ(row->ShownMessage(), QStringLiteral("第10条消息，内容很...")); // ten characters and dots

    // Clearing is reported like a new message, with the number 0, and the badge text becomes empty
    // instead of "0".
    row->ClearUnreadNumber();
    EXPECT_EQ(counts.last(), (QList<QVariant>{"u", 0}));
    EXPECT_EQ(row->ShownUnread(), QString());
}

TEST_F(WsChatRows, NoReplyMarkerFiresOncePerUnansweredMessage)
{
    auto row = MakeRow<UIWSChatTreeItemData>(QStringLiteral("n"), E_CHATITEM_CHAT);
    QSignalSpy states(row.get(), &UIWSChatTreeItemData::S_NoReplyStateChanged);
    // The timer is made when it is first needed; a row that was never armed has none.
    EXPECT_EQ(row->NoReplyTimer(), nullptr);
    row->SetNoReplyTimer(true);
    ASSERT_NE(row->NoReplyTimer(), nullptr);
    EXPECT_EQ(row->NoReplyTimer()->interval(), 5000);
    EXPECT_TRUE(row->NoReplyTimer()->isActive());

    // The agent answers in time: no marker.
    row->SetNoReplyTimer(false);
    // Disarming stops the timer but keeps the object, so the pointer is still there to ask, and no
    // state change is reported.
    EXPECT_FALSE(row->NoReplyTimer()->isActive());
    EXPECT_EQ(states.count(), 0);

    row->SetNoReplyTimer(true);
    // The slot is called by name in place of waiting five seconds. invokeMethod returns false when
    // no such slot exists, so renaming it fails here and not in a later check.
    ASSERT_TRUE(QMetaObject::invokeMethod(row.get(), "R_NoReplyMsg"));
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.at(0), (QList<QVariant>{"n", true}));
    // The timer stops once the marker is set, so one unanswered message reports one change.
    EXPECT_FALSE(row->NoReplyTimer()->isActive());
    EXPECT_TRUE(row->ShowsNoReply());

    // A newer last message takes the marker away and reports that as a change of its own.
    row->SetLastMessage(QStringLiteral("你好"));
    EXPECT_EQ(states.last(), (QList<QVariant>{"n", false}));
    EXPECT_FALSE(row->ShowsNoReply());
}

TEST_F(WsChatRows, AutoClearNeedsAPositiveNumberOfMinutes)
{
    // Ten minutes are 10 * 60000 = 600000 ms. 99999999 minutes would be 5,999,999,940,000 ms, far
    // above the 2,147,483,647 an int interval can hold, so that value starts no timer either.
    const struct
    {
        const char* value;
        int interval; // 0: no timer
    } cases[] = {{"10", 600000}, {"", 0}, {"abc", 0}, {"0", 0}, {"-3", 0}, {"99999999", 0}};
    for (const auto& c : cases) {
        // The setting has to be stored before the row is made, because the row decides about its
        // timer when it receives its item.
        SetOther(QStringLiteral("chatautoclear"), QString::fromUtf8(c.value));
        auto row = MakeRow<UIWSChatTreeItemData>(QStringLiteral("a"), E_CHATITEM_CLOSED);
        QSignalSpy closes(row.get(), &UIWSChatTreeItemData::S_CloseClicked);
        if (c.interval == 0) {
            EXPECT_EQ(row->AutoClearTimer(), nullptr) << c.value;
            // Lets anything already due run, so a clearing started with no delay would show up as
            // a close.
            QCoreApplication::processEvents();
            EXPECT_EQ(closes.count(), 0) << c.value;
            continue;
        }
        ASSERT_NE(row->AutoClearTimer(), nullptr);
        EXPECT_EQ(row->AutoClearTimer()->interval(), c.interval);
        EXPECT_TRUE(row->AutoClearTimer()->isActive());
        // Calling the slot stands in for the ten minutes. It must ask for the close once, with the
        // user id first, and stop the timer.
        ASSERT_TRUE(QMetaObject::invokeMethod(row.get(), "R_OnAutoChatClear"));
        ASSERT_EQ(closes.count(), 1);
        EXPECT_EQ(closes.at(0).at(0).toString(), QStringLiteral("a"));
        EXPECT_FALSE(row->AutoClearTimer()->isActive());
    }
    // Running chats and invitations never start it.
    SetOther(QStringLiteral("chatautoclear"), QStringLiteral("10"));
    // The row is a temporary that lives to the end of the statement, long enough for its timer
    // pointer to be compared.
    EXPECT_EQ(MakeRow<UIWSChatTreeItemData>(QStringLiteral("r"), E_CHATITEM_CHAT)->AutoClearTimer(), nullptr);
    EXPECT_EQ(MakeRow<UIWSChatTreeItemData>(QStringLiteral("i"), E_CHATITEM_INVITE)->AutoClearTimer(), nullptr);
}

TEST_F(WsChatRows, CloseAskedFirstKeepsTheChatWhenTheSummaryFails)
{
    Personal()->SummarizeStatus(E_SUMMARIZE_ASK);
    // The stand-in keeps the save unanswered; the test answers it.
    ASSERT_TRUE(TvprotoTesting::LoadScenario(R"({"answerDelayMs": 600000})"));
    bool yes = false;
    // The answer reads the variable through a reference each time a box appears, so the same
    // callback says no to the first click and yes to the second.
    AnswerWindows<UIMessageBox>([&](UIMessageBox* box) {
        yes ? box->R_OKClicked() : box->R_CancelClicked();
    });
    auto row = MakeRow<UIWSChatTreeItemData>(QStringLiteral("s"), E_CHATITEM_CHAT);
    QSignalSpy closes(row.get(), &UIWSChatTreeItemData::S_CloseClicked);
    auto* close = row->findChild<QToolButton*>(QStringLiteral("m_closeBtn"));

    close->click(); // "no": close without a summary
    EXPECT_EQ(closes.count(), 1);

    yes = true;
    // After "yes" the close has to wait for the summary, so the count stays at 1 until a result
    // arrives.
    close->click();
    EXPECT_EQ(closes.count(), 1);
    // The result is matched by chat id, "c-s" for user "s". A status of "500" must leave the chat
    // open.
    emit IProtocolAgent::GetInstance()->S_DoSaveSummaryFinished(QStringLiteral("c-s"), QStringLiteral("500"), QString(),
                                                                QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The count is read after the deferred deletions have run, so a close that came with the
    // removal of a window would be seen too. The "200" sent next must still be heard, so the
    // failed try must not end the wait.
    EXPECT_EQ(closes.count(), 1);
    emit IProtocolAgent::GetInstance()->S_DoSaveSummaryFinished(QStringLiteral("c-s"), QStringLiteral("200"), QString(),
                                                                QString());
    EXPECT_EQ(closes.count(), 2);
    // The close passes on the user id, the user type 2 and the state that the item was created
    // with.
    EXPECT_EQ(closes.last(), (QList<QVariant>{"s", QVariant::fromValue(EUSERTYPE(2)),
                                              QVariant::fromValue(ECHATITEMSTATE(E_CHATITEM_CHAT))}));
}

} // namespace
