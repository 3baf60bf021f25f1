/*
 * Checks the chat, message, visitor, group, queue and conversation records: how getters derive
 * names, types and locations from string maps, and that copies own their contents. Two helpers
 * build participants, one of them on top of the other. Several copy tests follow one pattern: fill
 * a source on the heap, copy it, destroy the source and then read the copy, so that anything still
 * shared would be read after its release.
 */
#include "RecordsProtoSupport.h"
#include "CChatGroupInfo.h"
#include "ChatInfo.h"
#include "ConversationInfo.h"
#include "ConversationTransData.h"
#include "Im_Message.h"
#include "Im_Queue.h"
#include "Im_VisitorInfo.h"
#include "OfflineMessage.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace {

// Type "0" stands for a visitor and "1" for an agent, whom the getters call the customer. The
// viewUserId key is put in the map even when it is not given, with an empty value.
ContactInfo Participant(const QString& id, const QString& type, bool watcher = false,
                        const QString& viewUserId = QString())
{
    ContactInfo user;
    user.SetAttrInfo(CommInfoOf({{"userId", id},
                          {"userType", type},
                          {"isWatcher", watcher ? "1" : "0"},
                          {"viewUserId", viewUserId}}));
    return user;
}

// Differs from Participant(id, "0") in the extra values, which sit in a separate
// ContactOtherInfos. The getters for URL, location and chat type read them from there.
ContactInfo ChatVisitor(const QString& id, const QMap<QString, QString>& other)
{
    ContactInfo user = Participant(id, "0");
    ContactOtherInfos infos;
    infos.SetAttrInfo(CommInfoOf(other));
    user.SetOtherInfos(infos);
    return user;
}

} // namespace

TEST(RecordsProtoChatInfo, WatchingAgentIsNotTheCustomer)
{
    ChatInfo chat;
    chat.AddUserInfo(Participant("admin", "1", true, "adminView"));
    // A watcher has type "1" as well, so the type alone does not make a participant the customer.
    EXPECT_EQ(chat.GetCustomerId(), QString());
    EXPECT_EQ(chat.GetCustomerViewUserid(), QString());
    EXPECT_TRUE(chat.IsWatch("admin"));
    EXPECT_FALSE(chat.IsWatch("other"));

    // "zagent" sorts after "admin", so in id order the watcher comes first and has to be passed
    // over by its flag.
    chat.AddUserInfo(Participant("zagent", "1", false, "agentView"));
    EXPECT_EQ(chat.GetCustomerId(), "zagent");
    EXPECT_EQ(chat.GetCustomerViewUserid(), "agentView");
    EXPECT_FALSE(chat.IsWatch("zagent"));
}

TEST(RecordsProtoChatInfo, VisitorGettersPickParticipantsInIdOrder)
{
    ChatInfo chat;
    // Added out of order: the id order decides, not the order of addition.
    chat.AddUserInfo(ChatVisitor("v2", {{"chat_url", "http://b/"},
                                    {"chat_type", "web"},
                                    {"visitor_location_country", "中国"},
                                    {"visitor_location_province", "广东"},
                                    {"visitor_location_city", "深圳"},
                                    {"visitor_ip", "1.2.3.4"},
                                    {"visitor_name", "张三"}}));
    // Has no other infos at all, and its smaller id puts it before v2 although it was added later.
    chat.AddUserInfo(Participant("v1", "0"));
    // "agent" sorts before both visitors, so the visitor getters have to skip it by type.
    chat.AddUserInfo(Participant("agent", "1"));

    EXPECT_EQ(chat.GetViewId(), "v1");
    ASSERT_NE(chat.GetVisitorInfo(), nullptr);
    EXPECT_EQ(chat.GetVisitorInfo()->GetUserId(), "v1");
    // The first visitor has no other infos: URL and location come from the second.
    EXPECT_EQ(chat.GetChatUrl(), "http://b/");
    // Country, province and city are joined without separators, and the IP follows in full-width
    // brackets.
    EXPECT_EQ(chat.GetVisitorLocation(), QString::fromUtf8("中国广东深圳【1.2.3.4】"));
    // ...but the chat type only ever looks at the first visitor.
    EXPECT_EQ(chat.GetChatType(), QString());
    // The name stays with the first visitor too: v2 has a visitor_name, yet v1 is shown as the
    // visitor word plus its id.
    EXPECT_EQ(chat.GetDisplayName(), QString::fromUtf8("访客v1"));
}

TEST(RecordsProtoChatInfo, EmptyChatReadsEmpty)
{
    ChatInfo chat;
    // The attribute map is null until it is set; the getters below have to turn that into empty
    // strings.
    EXPECT_EQ(chat.GetAttrInfo(), nullptr);
    EXPECT_EQ(chat.GetChatId(), QString());
    EXPECT_EQ(chat.GetCustomerId(), QString());
    EXPECT_EQ(chat.GetViewId(), QString());
    EXPECT_EQ(chat.GetChatUrl(), QString());
    EXPECT_EQ(chat.GetVisitorLocation(), QString());
    EXPECT_EQ(chat.GetDisplayName(), QString());
    EXPECT_EQ(chat.GetChatType(), QString());
    EXPECT_EQ(chat.GetVisitorInfo(), nullptr);
    EXPECT_FALSE(chat.IsWatch(QString()));
}

TEST(RecordsProtoChatInfo, CopyIsDeepAndOutlivesItsSource)
{
    auto source = std::make_unique<ChatInfo>();
    source->SetAttrInfo(CommInfoOf({{"chatId", "c1"}}));
    source->AddUserInfo(Participant("agent", "1"));
    source->AddUserInfo(ChatVisitor("v1", {{"chat_type", "web"}}));
    source->AddWatchAdminUser("admin");

    ChatInfo copy(*source);
    // Addresses are compared while the source still lives, since its getters cannot be called
    // after the reset.
    EXPECT_NE(copy.GetAttrInfo(), source->GetAttrInfo());
    EXPECT_NE(copy.GetVisitorInfo(), source->GetVisitorInfo());
    source.reset();

    EXPECT_EQ(copy.GetChatId(), "c1");
    EXPECT_EQ(copy.GetCustomerId(), "agent");
    EXPECT_EQ(copy.GetChatType(), "web");
    // The user added through AddWatchAdminUser is no participant, so the keys name the two added
    // users, in id order.
    EXPECT_EQ(copy.GetUserList().keys(), (QStringList{"agent", "v1"}));
}

// Code may hold a ContactInfo pointer across an update, so adding a known id has to overwrite the
// existing object instead of allocating another.
TEST(RecordsProtoChatInfo, AddUserInfoReplacesInPlace)
{
    ChatInfo chat;
    chat.AddUserInfo(Participant("v1", "0"));
    ContactInfo* held = chat.GetUserList().value("v1");
    ASSERT_NE(held, nullptr);

    chat.AddUserInfo(ChatVisitor("v1", {{"visitor_name", "李四"}}));
    EXPECT_EQ(chat.GetUserList().size(), 1);
    // The pointer taken earlier still holds the participant, now updated.
    EXPECT_EQ(held->GetDisplayName(), QString::fromUtf8("李四"));
    // Adding a participant from itself keeps it intact.
    chat.AddUserInfo(*held);
    EXPECT_EQ(chat.GetDisplayName(), QString::fromUtf8("李四"));
}

TEST(RecordsProtoChatInfo, AssignmentOwnsItsOwnCopies)
{
    ChatInfo target;
    // Gives the target something to lose: "old" must be gone from the keys after the assignment.
    target.AddUserInfo(Participant("old", "1"));
    {
        // Destroyed at the closing brace, before anything is read from target, so a shared pointer
        // would dangle.
        ChatInfo source;
        source.SetAttrInfo(CommInfoOf({{"chatId", "c2"}}));
        source.AddUserInfo(Participant("agent", "1"));
        target = source;
    }
    EXPECT_EQ(target.GetChatId(), "c2");
    EXPECT_EQ(target.GetUserList().keys(), QStringList{"agent"});
}

TEST(RecordsProtoMessage, MessageTypeFollowsTheEventName)
{
    // Names are compared exactly, including case: "message" and "1" give E_MSG_MESSAGE, but
    // "Message" gives E_MSG_UNKNOWN.
    const QList<QPair<QString, EMESSAGETYPE>> cases = {
        {"message", E_MSG_MESSAGE},     {"1", E_MSG_MESSAGE},         {"file", E_MSG_FILE},
        {"composing", E_MSG_COMPOSING}, {"screenShots", E_MSG_SCREENSHOTS},
        {"EVENT_CLOSE", E_MSG_CLOSE},   {"EVENT_END", E_MSG_QUIT},    {"autoMonitor", E_MSG_AUTO_MONITOR},
        {"Message", E_MSG_UNKNOWN},     {"", E_MSG_UNKNOWN},          {"EVENT_ACK_RESPONSE", E_MSG_UNKNOWN},
    };
    for (const auto& c : cases) {
        Im_Message message;
        message.SetValueByKey("type", c.first);
        EXPECT_EQ(message.GetMsgType(), c.second) << c.first.toStdString();
    }
    // A message without a type key counts the same as one with an empty type.
    EXPECT_EQ(Im_Message().GetMsgType(), E_MSG_UNKNOWN);
}

TEST(RecordsProtoMessage, MessageTravelsInAVariant)
{
    // type() only looks a name up, so both names must have been registered before this point.
    // Queued signals with such arguments need the same registration.
    ASSERT_NE(QMetaType::type("Im_Message"), int(QMetaType::UnknownType));
    ASSERT_NE(QMetaType::type("OfflineMessage"), int(QMetaType::UnknownType));
    Im_Message message;
    message.SetValueByKey("chatId", "c1");
    const QVariant variant = QVariant::fromValue(message);
    // value() gives a default-constructed message when the types do not fit, and the chatId would
    // then be empty.
    EXPECT_EQ(variant.value<Im_Message>().GetValueByKey("chatId"), "c1");
}

// One trip through the setter: recordType goes in, storedType is read back, and type is derived
// from the stored name. "RECORD_FILE" is stored as "file", which gives E_MSG_FILE.
struct OfflineTypeCase
{
    const char* recordType;
    const char* storedType;
    EMESSAGETYPE type;
};

void PrintTo(const OfflineTypeCase& c, std::ostream* os)
{
    *os << c.recordType;
}

class RecordsProtoOfflineMessage : public ::testing::TestWithParam<OfflineTypeCase>
{
};

TEST_P(RecordsProtoOfflineMessage, RecordTypeBecomesEventName)
{
    OfflineMessage message;
    message.MsgType(GetParam().recordType);
    EXPECT_EQ(message.MsgType(), GetParam().storedType);
    EXPECT_EQ(message.GetMsgType(), GetParam().type);
}

// The lower-case "record_file" and the empty string both fall back to "message", so the match is
// case-sensitive and an unmatched type still counts as an ordinary message.
INSTANTIATE_TEST_SUITE_P(
    Types, RecordsProtoOfflineMessage,
    ::testing::Values(OfflineTypeCase{"RECORD_RECORD", "message", E_MSG_MESSAGE},
                      OfflineTypeCase{"RECORD_FILE", "file", E_MSG_FILE},
                      OfflineTypeCase{"RECORD_SCREENSHOTS", "screenShots", E_MSG_SCREENSHOTS},
                      OfflineTypeCase{"record_file", "message", E_MSG_MESSAGE},
                      OfflineTypeCase{"", "message", E_MSG_MESSAGE}),
    [](const ::testing::TestParamInfo<OfflineTypeCase>& info) {
        // GoogleTest does not accept an empty test name, so the empty record type needs a word of
        // its own.
        const std::string name = info.param.recordType;
        return name.empty() ? std::string("Empty") : name;
    });

TEST(RecordsProtoOfflineMessageFields, NewRecordIsEmptyAndCopiesKeepFields)
{
    OfflineMessage message;
    // Without a call of the setter the type stays empty and therefore unknown, whereas setting an
    // empty string stores "message".
    EXPECT_EQ(message.MsgType(), QString());
    EXPECT_EQ(message.GetMsgType(), E_MSG_UNKNOWN);
    message.fromId("v1");
    message.SendTime("1700000000000");
    message.FromName("name");
    message.MsgBody("hello");
    const OfflineMessage copy(message);
    EXPECT_EQ(copy.fromId(), "v1");
    EXPECT_EQ(copy.SendTime(), "1700000000000");
    EXPECT_EQ(copy.FromName(), "name");
    EXPECT_EQ(copy.MsgBody(), "hello");
}

TEST(RecordsProtoVisitorNames, ImVisitorInfoShortName)
{
    struct Case
    {
        QMap<QString, QString> values;
        QString expected;
    };
    // The expected name is the place followed by the last five characters of the userId, cut to
    // seven characters in all. 北京 leaves room for 56789, while the five characters of 乌鲁木齐市 leave
    // room for 56.
    const QList<Case> cases = {
        {{{"visitor_location_city", "北京"}, {"userId", "0123456789"}}, "北京56789"},
        {{{"visitor_location_city", "乌鲁木齐市"}, {"userId", "0123456789"}}, "乌鲁木齐市56"},
        {{{"visitor_location_province", "广东"}, {"userId", "ab"}}, "广东ab"},
        {{{"visitor_location_country", "中国"}, {"userId", "12345"}}, "中国12345"},
        {{{"userId", "0123456789"}}, "56789"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that keys of the previous one cannot linger.
        Im_VisitorInfo info;
        info.AddCommInfo(c.values);
        EXPECT_EQ(info.GetDisplayName(), c.expected) << c.expected.toStdString();
    }
}

TEST(RecordsProtoVisitorNames, ConversationRecordsFallBackToVisitorWord)
{
    ConversationTransData trans;
    EXPECT_EQ(trans.GetDisplayName(), QString()); // no id, no name
    trans.SetAttrInfo(CommInfoOf({{"userId", "ab"}, {"chatId", "c1"}}));
    EXPECT_EQ(trans.GetDisplayName(), QString::fromUtf8("访客ab"));
    trans.SetOtherInfos(CommInfoOf({{"visitor_name", "王五"}, {"chat_type", "wx"}}));
    // A visitor_name is shown alone, without the id behind it.
    EXPECT_EQ(trans.GetDisplayName(), QString::fromUtf8("王五"));
    EXPECT_EQ(trans.GetChatType(), "wx");
    EXPECT_EQ(trans.GetChatId(), "c1");

    ConversationInfo temp;
    temp.SetAttrInfo(CommInfoOf({{"viewId", "abcdefgh"}}));
    // The digits match the character codes of the id from its fourth letter on (d = 100, e = 101,
    // f = 102, g = 103), run together and cut after ten digits.
    EXPECT_EQ(temp.GetDisplayName(), QString::fromUtf8("访客1001011021"));
    ConversationExtendInfos ext;
    ext.SetAttrExtendInfos(CommInfoOf({{"visitor_location_province", "北京"}, {"chat_type", "web"}}));
    temp.SetExtendInfos(ext);
    // The province takes the place of the visitor word, while the number made from the viewId
    // stays.
    EXPECT_EQ(temp.GetDisplayName(), QString::fromUtf8("北京1001011021"));
    EXPECT_EQ(temp.GetChatType(), "web");
}

TEST(RecordsProtoChatGroup, NameFallsBackToIdAndCopyIsDeep)
{
    auto group = std::make_unique<CChatGroupInfo>();
    EXPECT_EQ(group->GetChatGroupName(), QString());
    group->SetAttrInfo(CommInfoOf({{"id", "g1"}}));
    // No name has been set, so the id stands in for it.
    EXPECT_EQ(group->GetChatGroupName(), "g1");
    group->AddMember(CommInfoOf({{"userId", "a"}}));
    group->AddMember(CommInfoOf({{"userId", "b"}}));
    // The id list is set apart from the member records, and the copy has to bring both along.
    group->SetMemberIdList({"a", "b"});

    const CChatGroupInfo copy(*group);
    group.reset();
    ASSERT_EQ(copy.GetMemberList().size(), 2);
    EXPECT_EQ(copy.GetMemberList().at(1)->GetValueByKey("userId"), "b");
    EXPECT_EQ(copy.GetMemberIdList(), (QStringList{"a", "b"}));
    EXPECT_EQ(copy.GetChatGroupId(), "g1");
}

TEST(RecordsProtoQueue, CopyOwnsItsVisitorInfo)
{
    auto queue = std::make_unique<Im_Queue>();
    EXPECT_EQ(queue->GetVisitorInfo(), nullptr);
    queue->SetAction("new");
    queue->SetVid("v1");
    Im_VisitorInfo info;
    info.SetValueByKey("userId", "v1");
    queue->SetVisitorInfo(info);

    Im_Queue copy(*queue);
    queue.reset();
    EXPECT_EQ(copy.GetAction(), "new");
    EXPECT_EQ(copy.GetVid(), "v1");
    ASSERT_NE(copy.GetVisitorInfo(), nullptr);
    EXPECT_EQ(copy.GetVisitorInfo()->GetValueByKey("userId"), "v1");
}

TEST(RecordsProtoConversation, CopyKeepsFlagAndMaps)
{
    auto temp = std::make_unique<ConversationInfo>();
    // Starts as false, so the true read from the copy further down must have been copied.
    EXPECT_FALSE(temp->GetFlag());
    temp->SetFlag(true);
    temp->SetAttrInfo(CommInfoOf({{"chatId", "c1"}, {"viewId", "v1"}, {"viewUserId", "u1"}}));
    ConversationExtendInfos ext;
    ext.SetConversationViewInfo(CommInfoOf({{"k", "v"}}));
    temp->SetExtendInfos(ext);

    const ConversationInfo copy(*temp);
    temp.reset();
    EXPECT_TRUE(copy.GetFlag());
    EXPECT_EQ(copy.GetChatId(), "c1");
    EXPECT_EQ(copy.GetViewId(), "v1");
    EXPECT_EQ(copy.GetViewUserId(), "u1");
    ASSERT_NE(copy.GetExtendInfos(), nullptr);
    // This map was not set on ext, so the copy has to keep it null and not turn it into an empty
    // map.
    EXPECT_EQ(copy.GetExtendInfos()->GetAttrExtendInfos(), nullptr);
    EXPECT_EQ(copy.GetExtendInfos()->GetConversationViewInfo()->GetValueByKey("k"), "v");
}
