/*
 * Fills the client's record types through their setters or from another record and checks what
 * their getters return. The cases cover a record's own keyed values and change signals, copies
 * between records of one type, and conversions, such as a monitor row into a chat item or a
 * received message into a message record. Each test builds its own records on the stack. The
 * received-message test runs once for each row of a table, which holds both the input and the
 * expected fields.
 */
#include "Im_Message.h"
#include "MBaseData.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MContactItemData.h"
#include "MFontData.h"
#include "MMessageItemData.h"
#include "MMonitorChatData.h"
#include "MWSChatItemData.h"
#include "OfflineMessage.h"
#include "UIVisitorCol.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>

TEST(ViewModelsRecords, ValueKeysAreCaseInsensitive)
{
    MBaseData record;
    record.SetValueByKey(QStringLiteral("CustomerID"), QStringLiteral("v"));
    EXPECT_EQ(record.GetValueByKey(QStringLiteral("customerid")), QStringLiteral("v"));
    EXPECT_TRUE(record.GetValueByKey(QStringLiteral("absent")).isEmpty());

    // The map brings its own mixed-case key, and a lookup with another casing must still find 5,
    // so keys that arrive in a whole map have to be matched as loosely as those set one by one.
    QMap<QString, QString> mixed;
    mixed.insert(QStringLiteral("visitorMsgCount"), QStringLiteral("5"));
    record.SetValueMap(mixed);
    EXPECT_EQ(record.GetValueByKey(QStringLiteral("VisitorMsgCount")), QStringLiteral("5"));
    EXPECT_TRUE(record.GetValueByKey(QStringLiteral("CustomerID")).isEmpty()); // the map was replaced

    // Copying this record gives an empty value map, so its keyed values stay behind. MChatItemData
    // behaves otherwise: ChatItemCopyCarriesEverything reads the ip value back from a copy.
    const MBaseData copy(record);
    EXPECT_TRUE(copy.GetValueMap().isEmpty());
}

TEST(ViewModelsRecords, ChatItemNameAndStateSignals)
{
    MChatItemData item;
    item.SetName(QStringLiteral("Alice"));
    item.SetChatState(E_CHATITEM_CHAT);
    // The spies are attached after the first name and state are set, so their counts start at zero
    // and cover only the calls below.
    QSignalSpy names(&item, &MChatItemData::S_OnNameChanged);
    QSignalSpy states(&item, &MChatItemData::S_OnChatStateChanged);

    // A name that differs only in case is stored but not announced: the count stays 0 while
    // GetName already returns ALICE. The next signal therefore carries ALICE, not Alice, as the
    // old name.
    item.SetName(QStringLiteral("ALICE"));
    EXPECT_EQ(names.count(), 0);
    EXPECT_EQ(item.GetName(), QStringLiteral("ALICE"));
    item.SetName(QStringLiteral("Bob"));
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.first().at(0).toString(), QStringLiteral("ALICE"));
    EXPECT_EQ(names.first().at(1).toString(), QStringLiteral("Bob"));

    // Setting the state the item already has emits nothing; a real change emits the old state
    // first and the new one second.
    item.SetChatState(E_CHATITEM_CHAT);
    EXPECT_EQ(states.count(), 0);
    item.SetChatState(E_CHATITEM_CLOSED);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.first().at(0).value<ECHATITEMSTATE>(), E_CHATITEM_CHAT);
    EXPECT_EQ(states.first().at(1).value<ECHATITEMSTATE>(), E_CHATITEM_CLOSED);
}

TEST(ViewModelsRecords, ChatItemCopyCarriesEverything)
{
    MChatItemData item;
    item.SetBaseInfo(QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("n"), 2,
                     E_CHATITEM_INVITE);
    item.SetTakeOver(true);
    item.SetNewChat(true);
    // Set as ip and read from the copy as IP, so the copy has to take the keyed values along with
    // the plain fields and keep their loose lookup.
    item.SetValueByKey(QStringLiteral("ip"), QStringLiteral("1.2.3.4"));
    const MChatItemData copy(item);
    EXPECT_EQ(copy.GetUserId(), QStringLiteral("u"));
    EXPECT_EQ(copy.GetStaticId(), QStringLiteral("s"));
    EXPECT_EQ(copy.GetChatId(), QStringLiteral("c"));
    EXPECT_EQ(copy.GetName(), QStringLiteral("n"));
    EXPECT_EQ(copy.GetChatState(), E_CHATITEM_INVITE);
    EXPECT_TRUE(copy.IsTakeOver());
    EXPECT_TRUE(copy.IsNewChat());
    EXPECT_EQ(copy.GetValueByKey(QStringLiteral("IP")), QStringLiteral("1.2.3.4"));
}

TEST(ViewModelsRecords, EditionFourCopyDerivesTimes)
{
    MChatItemData source;
    source.SetBaseInfo(QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("c"), QStringLiteral("n"), 2,
                       E_CHATITEM_CHAT);
    source.SetNewChat(true);
    // Times travel as keyed text in epoch milliseconds. Only CreateTime is set for the first copy,
    // so the row must come up with its active and receive times itself.
    source.SetValueByKey(QStringLiteral("CreateTime"), QStringLiteral("1700000000000"));
    // Read before the copy to serve as a lower bound: a time the source lacks must be filled with
    // a moment no earlier than this.
    const QDateTime before = QDateTime::currentDateTime();
    MWSChatItemData row;
    // Set to true first, so the check after the copy shows that the flag was reset and not just
    // left at false. The source's new-chat flag is true as well, yet the row must end with false.
    row.SetNoReply(true);
    row.CopyFromChatItemData(source);
    EXPECT_FALSE(row.IsNoReply());
    EXPECT_FALSE(row.IsNewChat());
    EXPECT_EQ(row.GetCreateTime().toMSecsSinceEpoch(), 1700000000000LL);
    EXPECT_GE(row.GetActiveTime(), before);
    EXPECT_GE(row.GetReceiveMessageTime(), before);
    EXPECT_EQ(row.GetUnreadMessageNumber(), 0);

    // Copied into the same row again, the source's own ActiveTime of 1600000000000 must replace
    // the time derived by the first copy, even though it is earlier than the creation time
    // 1700000000000.
    source.SetValueByKey(QStringLiteral("ActiveTime"), QStringLiteral("1600000000000"));
    row.CopyFromChatItemData(source);
    EXPECT_EQ(row.GetActiveTime().toMSecsSinceEpoch(), 1600000000000LL);
}

TEST(ViewModelsRecords, MonitorRowBecomesAReadableMonitoredEntry)
{
    MMonitorChatData row;
    row.SetName(QStringLiteral("访客"));
    row.SetUserId(QStringLiteral("vid"));
    row.SetStaticId(QStringLiteral("sid"));
    row.SetChatId(QStringLiteral("cid"));
    // Given to the row through a setter but read from the item as the keyed value customerid, so
    // the copy has to turn this field into a value.
    row.SetCustomerId(QStringLiteral("agent"));
    row.SetCustomerName(QStringLiteral("Agent"));
    QMap<QString, QString> fields;
    fields.insert(QStringLiteral("visitorMsgCount"), QStringLiteral("7"));
    // Goes in as visitor_ip and is read from the item as ip, so the copy makes it available under
    // another name; the other keys here are read under their own, apart from case.
    fields.insert(QStringLiteral("visitor_ip"), QStringLiteral("9.9.9.9"));
    fields.insert(QStringLiteral("searchEngineId"), QStringLiteral("so"));
    fields.insert(QStringLiteral("chatUrl"), QStringLiteral("http://x/"));
    row.SetInfoMap(fields);

    MChatItemData item;
    item.CopyFromMonitorChatData(row);
    EXPECT_EQ(item.GetChatState(), E_CHATITEM_MONITOR);
    // Nothing in this test sets a type or a state on the item; both come from the copy.
    EXPECT_EQ(item.GetItemType(), 4);
    EXPECT_EQ(item.GetChatId(), QStringLiteral("cid"));
    EXPECT_EQ(item.GetValueByKey(QStringLiteral("customerid")), QStringLiteral("agent"));
    EXPECT_EQ(item.GetValueByKey(QStringLiteral("VisitorMsgCount")), QStringLiteral("7"));
    // The row's mixed-case keys are readable like any other value.
    EXPECT_EQ(item.GetValueByKey(QStringLiteral("chatUrl")), QStringLiteral("http://x/"));
    EXPECT_EQ(item.GetValueByKey(QStringLiteral("SearchEngineId")), QStringLiteral("so"));
    EXPECT_EQ(item.GetValueByKey(QStringLiteral("ip")), QStringLiteral("9.9.9.9"));
}

TEST(ViewModelsRecords, ContactNodeRenameAndCopy)
{
    MContactItemData node;
    node.SetNodeInfo(QStringLiteral("k"), QStringLiteral("u"), QStringLiteral("s"), QString(), QStringLiteral("Dept"),
                     QString(), QStringLiteral("p"), E_UI_MODEL_COLLEAGUE_GROUP);
    QSignalSpy names(&node, &MContactItemData::S_OnNameChanged);
    // Dept to DEPT is a change of case only and emits nothing, as with chat items; the change to
    // Sales brings the count to one.
    node.SetName(QStringLiteral("DEPT"));
    EXPECT_EQ(names.count(), 0);
    node.SetName(QStringLiteral("Sales"));
    EXPECT_EQ(names.count(), 1);
    const MContactItemData copy(node);
    EXPECT_EQ(copy.GetKey(), QStringLiteral("k"));
    EXPECT_EQ(copy.GetParentId(), QStringLiteral("p"));
    EXPECT_EQ(copy.GetNodeType(), E_UI_MODEL_COLLEAGUE_GROUP);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Sales"));
}

namespace {

// One row of the table: typeText and colleague go into the message, the other fields are what must
// come out. The text is read as Latin-1, so non-ASCII characters in a row would not arrive as
// written.
struct MessageCase
{
    const char* typeText;
    EMESSAGETYPE type;
    const char* colleague;
    const char* content;
    const char* fileName;
    // True when the sender's id must also become the chat user's id; false expects that id to stay
    // empty.
    bool chatUserSet;
};

// gtest finds this overload through the namespace of MessageCase, so it has to stay beside the
// struct; without it a failing case would be printed as raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << "type " << c.type << " colleague '" << c.colleague << "'";
}

class ViewModelsReceivedMessage : public ::testing::TestWithParam<MessageCase>
{
};

// Each case fills text, msg, fileName and screenShotPic with different values, so the result shows
// which one the type picked. A message takes its content from msg (hello) and composing from text
// (typing); file and screenShots leave the content empty and take the file name from fileName and
// screenShotPic.
TEST_P(ViewModelsReceivedMessage, FillsByType)
{
    const MessageCase c = GetParam();
    Im_Message message;
    message.SetValueByKey(QStringLiteral("fromUserId"), QStringLiteral("from"));
    message.SetValueByKey(QStringLiteral("type"), QLatin1String(c.typeText));
    message.SetValueByKey(QStringLiteral("colleagueMessage"), QLatin1String(c.colleague));
    message.SetValueByKey(QStringLiteral("text"), QStringLiteral("typing"));
    message.SetValueByKey(QStringLiteral("msg"), QStringLiteral("hello"));
    message.SetValueByKey(QStringLiteral("fileName"), QStringLiteral("a.txt"));
    message.SetValueByKey(QStringLiteral("screenShotPic"), QStringLiteral("s.png"));
    // Ends the case here if the type text was read as another type, since the checks below would
    // then fail for a reason unrelated to the filling.
    ASSERT_EQ(message.GetMsgType(), c.type);

    MMessageItemData record;
    // A new record already has an id, and filling it must give it another, so an id read before
    // the fill no longer identifies the record.
    const QString firstId = record.GetMsgId();
    record.FillFromMessage(message);
    EXPECT_NE(record.GetMsgId(), firstId);
    EXPECT_EQ(record.GetFromUserId(), QStringLiteral("from"));
    EXPECT_EQ(record.GetContent(), QLatin1String(c.content));
    EXPECT_EQ(record.GetDisplayContent(), QLatin1String(c.content));
    EXPECT_EQ(record.GetFileName(), QLatin1String(c.fileName));
    EXPECT_EQ(record.GetChatUserId(), c.chatUserSet ? QStringLiteral("from") : QString());
}

// The last row differs from the first only in a colleague value of 2 instead of 0, and that alone
// must leave the chat user id empty. The value 1 in the composing row still sets it.
INSTANTIATE_TEST_SUITE_P(Types, ViewModelsReceivedMessage,
                         ::testing::Values(MessageCase{"message", E_MSG_MESSAGE, "0", "hello", "", true},
                                           MessageCase{"composing", E_MSG_COMPOSING, "1", "typing", "", true},
                                           MessageCase{"file", E_MSG_FILE, "0", "", "a.txt", true},
                                           MessageCase{"screenShots", E_MSG_SCREENSHOTS, "0", "", "s.png", true},
                                           MessageCase{"message", E_MSG_MESSAGE, "2", "hello", "", false}));

} // namespace

TEST(ViewModelsRecords, OfflineMessageIsATextFromItsSender)
{
    OfflineMessage offline;
    offline.fromId(QStringLiteral("v1"));
    // Text in epoch milliseconds; the record's message time must give back the same number.
    offline.SendTime(QStringLiteral("1700000000000"));
    offline.MsgBody(QStringLiteral("留言"));
    MMessageItemData record;
    record.FillFromOfflineMessage(offline);
    EXPECT_EQ(record.GetMsgType(), E_MSG_MESSAGE);
    EXPECT_EQ(record.GetChatUserId(), QStringLiteral("v1"));
    EXPECT_EQ(record.GetContent(), QStringLiteral("留言"));
    EXPECT_EQ(record.GetMsgTime().toMSecsSinceEpoch(), 1700000000000LL);
    MMessageItemData other;
    EXPECT_NE(other.GetMsgId(), record.GetMsgId());
}

TEST(ViewModelsRecords, FontEditsKeepTheOtherAttributes)
{
    MFontData font;
    QFont base(QStringLiteral("Noto Sans"), 13);
    font.SetFont(base);
    // Making the font bold must leave the family and the size 13 alone. The family is compared
    // with base.family(), which returns the requested name, so Noto Sans need not be installed.
    font.SetBold(true);
    EXPECT_TRUE(font.GetFont().bold());
    EXPECT_EQ(font.GetFont().family(), base.family());
    EXPECT_EQ(font.GetFont().pointSize(), 13);
    font.SetFontType(2);
    font.SetColor(QColor(Qt::red));
    const MFontData copy(font);
    EXPECT_EQ(copy.GetFontType(), 2);
    EXPECT_EQ(copy.GetColor(), QColor(Qt::red));
}
