/*
 * Writes definitions and templates into a folder, has the config service load them with Init, then
 * asks it to post and compares what a recording agent was handed. A filled template draws on the
 * signed-in user, the chat, its visitor and the message history, which the fixture seeds in the
 * shared service registry, so the expected requests are spelled out from that seed. Definitions
 * are written before Init, while template text is looked up when a post is made. The later tests
 * cover the send operations alone, the JSON views of a chat and the bound on long messages.
 */
#include "ExtStoresTestSupport.h"
#include "StoresTestSupport.h"
#include "TvTestClock.h"

#include "CommInfo.h"
#include "DbUiConversationService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiHistoryService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "JsonHelper.h"
#include "UICardInfo.h"
#include "UIHistoryInfo.h"
#include "UtilsHelper.h"

#include <QDateTime>
#include <QFile>
#include <QUrl>

#include <json/value.h>

#include <gtest/gtest.h>

using namespace ExtStoresTest;

namespace {

// Ends in 123 ms, so a timestamp whose milliseconds were dropped or zeroed would not match the
// text that Now() builds.
const qint64 kNow = 1700000000123;

// Works on the UTF-8 bytes and leaves just letters, digits and "-._~" as they are: a space becomes
// %20, not "+", and "&" becomes %26.
QString Enc(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Uses the standard alphabet with padding, so the result may hold "+", "/" and "=". That is why
// the work order test wraps it in Enc again before it goes into an address.
QString B64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Both times are local times. The history text shows the same digits in whatever zone the test
// runs, but the epoch seconds differ by zone, so ChatRecordAsJson computes them from this value
// instead of naming a number.
const QDateTime kFirstTime(QDate(2024, 5, 6), QTime(7, 8, 9));
const QDateTime kSecondTime(QDate(2024, 5, 6), QTime(7, 9, 0));
// The two seeded messages as the plain text record gives them: sender, time to the second, body,
// and CR LF after the last line too. The bytes are UTF-8, so they are turned into a QString with
// fromUtf8.
const char* const kHistoryLines = "v1: (2024-05-06 07:08:09) 你好\r\nkf1: (2024-05-06 07:09:00) 您好&欢迎\r\n";

class ExtStoresExtendPost : public ::testing::Test
{
protected:
    // The registry outlives a single test, so it is released before it is fetched; otherwise
    // users, chats and history from an earlier test could show up in the expected texts. The clock
    // is pinned before any service is asked for.
    ExtStoresExtendPost()
    {
        clock.SetEpochMs(kNow);
        DbUiService::Release();
        registry = DbUiService::GetInstance();
        service = registry->ExtendConfigService();
        service->ProtocolAgent(&agent);

        auto* me = new UIUserInfo;
        me->UserId("kf1");
        me->RealName(QStringLiteral("王客服"));
        me->CompanyId("c9");
        // Holds three characters that have a meaning in a query, so the check parameter shows
        // whether it was encoded: "tok+/=" must arrive as "tok%2B%2F%3D".
        me->Token("tok+/=");
        registry->UserInfoService()->UserInfo(me);

        UIChatInfo* chat = StoresTest::MakeChat(StoresTest::SeedOf("chat1", "kf1", "v1"));
        chat->ChatUrl("https://shop.example/p?id=1");
        CommInfo others;
        others.SetValueByKey("refer_page_url", "https://ref.example/?q=1&r=2");
        others.SetValueByKey("firstUrl", "https://first.example/");
        others.SetValueByKey("searching", "baidu");
        others.SetValueByKey("keyWord", QStringLiteral("鞋 子"));
        others.SetValueByKey("phone", "13800000000");
        // Looks like a placeholder and like a QString::arg marker at once. A filler that scans its
        // own output again would swap in the referring address or lose the "%2".
        others.SetValueByKey("msg", "$REFER %2");
        chat->GetVisitorInfo()->StaticId("s1");
        chat->GetVisitorInfo()->OtherInfos(others);
        registry->ConversationService()->AddChat(chat);

        AddMessage("v1", QStringLiteral("你好"), kFirstTime, E_MSG_MESSAGE, "r1");
        AddMessage("kf1", QStringLiteral("您好&欢迎"), kSecondTime, E_MSG_FILE, "r2");
    }

    // The agent is a member and is destroyed right after this body, so the service is made to drop
    // its address first, while the registry that gave out the service still exists.
    ~ExtStoresExtendPost() override
    {
        service->ProtocolAgent(nullptr);
        DbUiService::Release();
    }

    void AddMessage(const QString& from, const QString& body, const QDateTime& time, EMESSAGETYPE type,
                    const QString& recordId)
    {
        UIHistoryInfo message;
        message.ChatId("chat1");
        message.From(from);
        message.Body(body);
        message.Time(time);
        message.Type(type);
        message.RecordId(recordId);
        registry->HistoryService()->AddHistoryMessage(message);
    }

    // Formats the pinned instant in local time. The result has a space and colons, so a caller
    // that expects it in an address has to encode it.
    QString Now() const
    {
        return QDateTime::fromMSecsSinceEpoch(kNow).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    }

    // Only the static id and the name are set. Mobile and QQ stay unset to show what a missing
    // value turns into, and the name has a space and "&" so that raw and encoded output differ.
    UICardInfo Card() const
    {
        UICardInfo card;
        card.VisitorStaticId("s1");
        card.Name(QStringLiteral("张 三&"));
        return card;
    }

    // The first literal ends after the "ext" object, with the outer brace still open, and the
    // closing "}" is added after extra. Text passed in must therefore start with a comma, as in `,
    // "isHttps": "1"`; with the empty default the JSON is complete as well.
    void WriteExtDefinition(const QByteArray& extra = QByteArray())
    {
        folder.Write("ext.conf", R"({"enable": "1", "tpl": "ext.tpl", "submit_url": "https://crm.example/ext",
            "extDefaultValue": "未填", "data": {"uid": "7", "userName": "app", "password": "pw"},
            "ext": {"name": "{name}", "mobile": "{mobile}", "msg": "{msg}", "qq": "{qq}"})"
                                 + extra + "}");
        // Mixes names in braces, which the definition's "ext" map ties to card and visitor values,
        // with "$" names filled from the user, the chat and its visitor. The order here has to
        // match ExtBodyTail, which spells out all that follows msg.
        folder.Write("ext.tpl", "tk=$TOKEN;n={name};m={mobile};q={qq};msg={msg};ref=$REFER;url=$CHATURL;fu=$FISTURL;"
                                "sh=$SEARCHHOST;kw=$KEYWORD;add=$IS_ADD;auto=$IS_AUTOSYSTEMSAVE;chat=$CHATID;"
                                "v=$VISITOR_ID;s=$VISITOR_STATIC_ID;who=$REALNAME/$USERNAME/$COMPANY_ID");
    }

    // The end of the body is the same for the plain and the card info post: addresses and keyword
    // are encoded in both, the user's name in neither. "add=0;auto=1" belongs to calls made with
    // true and "1".
    QString ExtBodyTail() const
    {
        // The four values go in through one arg call, which replaces the markers in a single pass.
        // Chained calls would take the "%3" and "%2" in an encoded "%3A%2F" for markers and spoil
        // the text.
        return QStringLiteral(";ref=%1;url=%2;fu=%3;sh=baidu;kw=%4;add=0;auto=1;chat=chat1;v=v1;s=s1;who=王客服/kf1/c9")
            .arg(Enc("https://ref.example/?q=1&r=2"), Enc("https://shop.example/p?id=1"),
                 Enc("https://first.example/"), Enc(QStringLiteral("鞋 子")));
    }

    // Made from the definition's data map, uid "7", "app" and "pw", not from the signed-in user's
    // token. Calling the same helper checks which values go in, not how the token is formed.
    QString Token() const
    {
        return UtilsHelper::CreateLoginToken("7", "app", "pw");
    }

    // Members are built in this order before the constructor body and destroyed in reverse after
    // the destructor body, so clock, home folder and agent are in place for as long as the
    // registry is in use.
    TvTestClock clock;
    TestSupport::ScopedHome home;
    ExtendFolder folder;
    RecordingAgent agent;
    DbUiService* registry = nullptr;
    DbUiExtendConfigService* service = nullptr;
};

// A work order has an empty body: the whole filled template is appended to order_url, after the
// user name and the check token.
TEST_F(ExtStoresExtendPost, WorkOrderTravelsEncodedInTheAddress)
{
    folder.Write("order.conf", R"({"enable": "1", "tpl": "order.tpl", "order_url": "https://order.example/add",
        "ext": {"title": "$TITLE", "note": "$NOTE"}})");
    folder.Write("order.tpl", "name=$REALNAME&user=$USERNAME&co=$COMPANY_ID&chat=$CHATID&v=$VISITOR_ID"
                              "&s=$VISITOR_STATIC_ID&t=$CURRENT_DATETIME&title=$TITLE&note=$NOTE"
                              "&rec=$CHAT_RECORD_RESULT");
    service->Init(folder.Path());

    CommInfo form;
    // The title must come out as "a%26b%3D%24REALNAME%20%252": its "&" does not open a new
    // parameter and its "$REALNAME" is not replaced by the user's name. No note is set, so "note="
    // stays empty.
    form.SetValueByKey("title", "a&b=$REALNAME %2");
    service->ExtendPostOrderInfo(&form, "v1", "s1", "chat1");

    // The chat record is encoded twice, to Base64 and then for the address, because Base64 text
    // can hold "+", "/" and "=".
    const QString address = QStringLiteral("https://order.example/add?userName=kf1&check=tok%2B%2F%3D&name=")
                            + Enc(QStringLiteral("王客服")) + "&user=kf1&co=c9&chat=chat1&v=v1&s=s1&t=" + Enc(Now())
                            + "&title=a%26b%3D%24REALNAME%20%252&note=&rec="
                            + Enc(B64(QString::fromUtf8(kHistoryLines)));
    EXPECT_EQ(agent.calls, (QVector<AgentCall>{{"PostHttpOrderExtendData", {address, "", "v1", "chat1"}}}));

    agent.calls.clear();
    // Without a form nothing is sent. The earlier call was cleared from the list, so an empty list
    // speaks for this call alone.
    service->ExtendPostOrderInfo(nullptr, "v1", "s1", "chat1");
    EXPECT_TRUE(agent.calls.isEmpty());
}

// The caller gives just a chat id; visitor id, static id and phone come from the stored chat. The
// "no-such-chat" call must leave no record, so one call is expected from two.
TEST_F(ExtStoresExtendPost, CardOrderOfAChatUsesItsVisitor)
{
    folder.Write("cardorder.conf", R"({"enable": "1", "tpl": "cardorder.tpl", "submit_url": "https://crm.example/card",
        "ext": {"phone": "$PHONE"}})");
    folder.Write("cardorder.tpl", "p=$PHONE&s=$VISITOR_STATIC_ID&r=$CHAT_RECORD_RESULT");
    service->Init(folder.Path());

    service->ExtendPostCardOrderInfo(QStringLiteral("chat1"));
    service->ExtendPostCardOrderInfo(QStringLiteral("no-such-chat"));

    // This kind of post does not fill $CHAT_RECORD_RESULT, so the placeholder goes out as literal
    // text.
    const QString address = "https://crm.example/card?userName=kf1&check=tok%2B%2F%3D&p=13800000000&s=s1"
                            "&r=$CHAT_RECORD_RESULT";
    EXPECT_EQ(agent.calls,
              (QVector<AgentCall>{{"PostHttpCardOrderExtendData", {address, "", "v1", "s1", "chat1"}}}));
}

// With no card info definition in the folder, values go in raw: the name keeps its space and "&",
// and the missing mobile and QQ become empty although extDefaultValue is set. The message comes
// from the visitor's stored values and its "$REFER" is not filled in.
TEST_F(ExtStoresExtendPost, VisitorCardPostTakesValuesUnchanged)
{
    WriteExtDefinition();
    service->Init(folder.Path());

    service->ExtendInfoPost(Card(), "v1", true, "1");

    const QString body = "tk=" + Token() + QStringLiteral(";n=张 三&;m=;q=;msg=$REFER %2") + ExtBodyTail();
    EXPECT_EQ(agent.calls,
              (QVector<AgentCall>{{"PostHttpExtendData", {"https://crm.example/ext", body, "v1", "chat1"}}}));
}

TEST_F(ExtStoresExtendPost, CardInfoPostEncodesValuesAndFillsDefaults)
{
    // The same definition and the same call as in the test before. The two files added below are
    // what change the operation, encode the values and bring in the default.
    WriteExtDefinition();
    folder.Write("cardinfo.conf", R"({"carditems": "carditems.xml"})");
    folder.Write("carditems.xml", "<cards><CARDINFO/></cards>");
    service->Init(folder.Path());

    service->ExtendInfoPost(Card(), "v1", true, "1");

    // Mobile and QQ take the default, which itself goes in without encoding. The message has a
    // value, so it is encoded: "$REFER %2" becomes "%24REFER%20%252".
    const QString body = "tk=" + Token() + ";n=" + Enc(QStringLiteral("张 三&"))
                         + QStringLiteral(";m=未填;q=未填;msg=%24REFER%20%252") + ExtBodyTail();
    EXPECT_EQ(agent.calls, (QVector<AgentCall>{{"PostHttpCardInfoExtendData",
                                                {"https://crm.example/ext", body, "v1", "chat1"}}}));
}

TEST_F(ExtStoresExtendPost, HttpsPostCarriesTheCredentials)
{
    WriteExtDefinition(R"(, "isHttps": "1", "app_username": "u", "app_password": "p")");
    service->Init(folder.Path());

    service->ExtendInfoPost(QStringLiteral("ext"), Card(), "v1", false, "0");

    // Stops the test here if nothing was recorded, since the next line indexes the list.
    ASSERT_EQ(agent.calls.size(), 1);
    const AgentCall& call = agent.calls[0];
    EXPECT_EQ(call.op, "PostHttpsData");
    // Skips address and body. After them come an empty argument, the visitor, the chat, and last
    // the two credentials from the definition.
    EXPECT_EQ(call.args.mid(2), (QStringList{"", "v1", "chat1", "u", "p"}));
    // Passing false and "0" turns both flags round from the "add=0;auto=1" in ExtBodyTail.
    EXPECT_TRUE(call.args[1].contains(";add=1;auto=0;"));
}

// For a visitor with no chat, $REFER and $KEYWORD stay as literal text, the chat id and the plain
// record become empty, and the two JSON values become the Base64 of "[]" and "{}". The card still
// carries "s1", the static id of the seeded visitor, and that does not tie the post to chat1.
TEST_F(ExtStoresExtendPost, VisitorWithoutChatLeavesChatPlaceholders)
{
    folder.Write("ext.conf", R"({"enable": "1", "tpl": "ext.tpl", "submit_url": "https://crm.example/ext"})");
    folder.Write("ext.tpl", "ref=$REFER;kw=$KEYWORD;chat=$CHATID;rec=$CHAT_RECORD_RESULT;"
                            "js=$CHAT_JSRECORD_RESULT_BASE64;x=$CHAT_EXTENDINFO_BASE64;tk=$TOKEN");
    service->Init(folder.Path());

    service->ExtendInfoPost(QStringLiteral("ext"), Card(), "v9", true, "1");

        // Every loaded definition has a data map, so the token is made even from empty values.
    const QString body = "ref=$REFER;kw=$KEYWORD;chat=;rec=;js=" + B64("[]") + ";x=" + B64("{}")
                         + ";tk=" + UtilsHelper::CreateLoginToken("", "", "");
    EXPECT_EQ(agent.calls,
              (QVector<AgentCall>{{"PostHttpExtendData", {"https://crm.example/ext", body, "v9", ""}}}));
}

// The definition has no submit_url, yet both posts reach the agent with an empty address. An
// unknown chat is posted too, with its placeholders emptied, just as "absent" is emptied for a
// known chat whose visitor lacks that key.
TEST_F(ExtStoresExtendPost, ChatPostIsSentWhateverTheAddress)
{
    folder.Write("chat.conf", R"({"enable": "1", "tpl": "chat.tpl", "ext": {"keyWord": "$K", "absent": "$A"}})");
    folder.Write("chat.tpl", "k=$K;a=$A");
    service->Init(folder.Path());

    service->ChatExtendInfoPost("first", "chat1");
    service->ChatExtendInfoPost("first", "gone");

    EXPECT_EQ(agent.calls,
              (QVector<AgentCall>{{"PostHttpChatExtendData", {"", QStringLiteral("k=鞋 子;a="), "first", "chat1"}},
                                  {"PostHttpChatExtendData", {"", "k=;a=", "first", "gone"}}}));
}

TEST_F(ExtStoresExtendPost, NothingIsPostedWhenSwitchedOffOrWithoutAgent)
{
    folder.Write("chat.conf", R"({"enable": "0", "tpl": "chat.tpl"})");
    folder.Write("chat.tpl", "x");
    WriteExtDefinition();
    service->Init(folder.Path());

    service->ChatExtendInfoPost("first", "chat1");
    EXPECT_TRUE(agent.calls.isEmpty());

    // The ext definition is enabled, so this post is held back by the missing agent alone. These
    // calls also have to return normally with no agent to call.
    service->ProtocolAgent(nullptr);
    service->ExtendInfoPost(Card(), "v1", true, "1");
    service->SendPostChatExtendData("u", "b", "f", "c");
    service->SendPostCardInfoExtendData("u", "b", "v", "c");
    EXPECT_TRUE(agent.calls.isEmpty());
}

// Templates are kept between posts; one edited, grown or taken away on disk
// is what the next post uses.
TEST_F(ExtStoresExtendPost, ChatPostFollowsItsTemplateOnDisk)
{
    folder.Write("chat.conf", R"({"enable": "1", "tpl": "chat.tpl", "ext": {"keyWord": "$K"}})");
    // The steps build on one another, as each starts from the file the last one left. "k=$K" and
    // "K=$K" are both four bytes long, so a check of the size alone would miss that edit. With the
    // template gone the post still goes out, with an empty body.
    const struct
    {
        const char* name;
        const char* text; // null: the template is taken away
        QString body;
    } steps[] = {
        {"first read", "k=$K", QStringLiteral("k=鞋 子")},
        {"read again unchanged", "k=$K", QStringLiteral("k=鞋 子")},
        {"same size, other text", "K=$K", QStringLiteral("K=鞋 子")},
        {"grown", "kw=$K;", QStringLiteral("kw=鞋 子;")},
        {"taken away", nullptr, QString()},
        {"back again", "k2=$K", QStringLiteral("k2=鞋 子")},
    };
    // Runs once, before chat.tpl exists, so a definition loads without its template and later
    // edits are noticed with no second Init.
    service->Init(folder.Path());
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QString path = folder.Path() + "/chat.tpl";
        if (step.text) {
            folder.Write("chat.tpl", step.text);
            // A rewrite within the file system's time grain still shows as a change.
            QFile file(path);
            // The time can be set only on an open file, and ReadWrite opens it without cutting off
            // the text just written.
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // The pointer difference is the step's index, so the times lie about a second apart.
            // It needs step to be a reference into the array; a copy would have an unrelated
            // address.
            file.setFileTime(QDateTime::currentDateTime().addSecs(&step - steps), QFileDevice::FileModificationTime);
        } else {
            ASSERT_TRUE(QFile::remove(path));
        }
        agent.calls.clear();
        service->ChatExtendInfoPost("first", "chat1");
        EXPECT_EQ(agent.calls, (QVector<AgentCall>{{"PostHttpChatExtendData", {"", step.body, "first", "chat1"}}}));
    }
}

// The file named by "../secret.tpl" is written first, so the empty body comes from the path being
// turned down and not from a missing file. The post itself is still made.
TEST_F(ExtStoresExtendPost, TemplateOutsideTheFolderIsNotRead)
{
    TestSupport::WriteAll(folder.Root() + "/secret.tpl", "secret");
    folder.Write("chat.conf", R"({"enable": "1", "tpl": "../secret.tpl", "submit_url": "https://c.example"})");
    service->Init(folder.Path());

    service->ChatExtendInfoPost("first", "chat1");
    EXPECT_EQ(agent.calls,
              (QVector<AgentCall>{{"PostHttpChatExtendData", {"https://c.example", "", "first", "chat1"}}}));
}

// An empty address stops both forms of SendPostExtendData, but the card info and chat forms pass
// it on, so three of the five calls are recorded. With credentials, an empty argument stands
// between body and visitor id.
TEST_F(ExtStoresExtendPost, SendOperationsAndEmptyAddresses)
{
    service->SendPostExtendData("", "b", "v", "c");
    service->SendPostExtendData("", "b", "v", "c", "u", "p");
    service->SendPostCardInfoExtendData("", "b", "v", "c");
    service->SendPostChatExtendData("", "b", "f", "c");
    service->SendPostExtendData("https://x", "b", "v", "c", "u", "p");

    EXPECT_EQ(agent.calls, (QVector<AgentCall>{{"PostHttpCardInfoExtendData", {"", "b", "v", "c"}},
                                               {"PostHttpChatExtendData", {"", "b", "f", "c"}},
                                               {"PostHttpsData", {"https://x", "b", "", "v", "c", "u", "p"}}}));
}

TEST_F(ExtStoresExtendPost, ChatRecordAsJson)
{
    // A chat without history gives an empty array, not an empty string, so the result can still be
    // parsed.
    EXPECT_EQ(service->GetChatRecord("no-history"), "[]");

    Json::Value records;
    ASSERT_TRUE(JsonHelper::Parse(service->GetChatRecord("chat1"), records));
    ASSERT_TRUE(records.isArray());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["message"].asString(), "你好");
    EXPECT_EQ(records[0]["from_id"].asString(), "v1");
    EXPECT_EQ(records[0]["chat_id"].asString(), "chat1");
    EXPECT_EQ(records[0]["recorder_id"].asString(), "r1");
    EXPECT_EQ(records[0]["type"].asString(), "message");
    // The time is in whole seconds, not milliseconds.
    EXPECT_EQ(records[0]["create_time"].asLargestUInt(), Json::UInt64(kFirstTime.toSecsSinceEpoch()));
    EXPECT_EQ(records[1]["type"].asString(), "file");
}

// A pasted document in a chat reaches the card's post cut to a bound (on a
// character boundary, with its full length told); the chat keeps it whole.
TEST_F(ExtStoresExtendPost, LongMessagesAreCutInThePostsRecordOnly)
{
    // One character made of two UTF-16 units. It sits at positions 32767 and 32768 of the text, so
    // a cut after 32768 units would split it; the expected text stops before it.
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString longText = QString(32767, QLatin1Char('a')) + smile + QString(10000, QLatin1Char('b'));
    AddMessage("v1", longText, kSecondTime, E_MSG_MESSAGE, "r3");
    // The notice gives the length in UTF-16 units: 32767 + 2 + 10000 = 42769.
    const QString posted = QString(32767, QLatin1Char('a')) + QStringLiteral("…[已截断，原文共%1字]").arg(longText.size());
    folder.Write("ext.conf", R"({"enable": "1", "tpl": "ext.tpl", "submit_url": "https://crm.example/ext"})");
    folder.Write("ext.tpl", "rec=$CHAT_RECORD_RESULT;js=$CHAT_JSRECORD_RESULT_BASE64;end");
    service->Init(folder.Path());

    service->ExtendInfoPost(QStringLiteral("ext"), Card(), "v1", true, "1");

    ASSERT_EQ(agent.calls.size(), 1);
    // Base64 has no ";", so the split gives exactly the record, the JSON and "end". The calls to
    // mid(4) and mid(3) below take off "rec=" and "js=".
    const QStringList parts = agent.calls[0].args[1].split(QLatin1Char(';'));
    ASSERT_EQ(parts.size(), 3);
    const QString lines = QString::fromUtf8(QByteArray::fromBase64(parts[0].mid(4).toLatin1()));
    EXPECT_EQ(lines, QString::fromUtf8(kHistoryLines) + "v1: (2024-05-06 07:09:00) " + posted + "\r\n");
    Json::Value records;
    ASSERT_TRUE(JsonHelper::Parse(QString::fromUtf8(QByteArray::fromBase64(parts[1].mid(3).toLatin1())), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(QString::fromStdString(records[2]["message"].asString()), posted);
    EXPECT_EQ(QString::fromStdString(records[0]["message"].asString()), QStringLiteral("你好"));

    // Asked directly, the service returns the long message whole, so the cut is made for the post
    // and not in the stored history.
    ASSERT_TRUE(JsonHelper::Parse(service->GetChatRecord("chat1"), records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(QString::fromStdString(records[2]["message"].asString()), longText);
}

// Placeholders the template does not carry cost nothing and change nothing.
TEST_F(ExtStoresExtendPost, TemplateWithoutTheRecordIsPostedAsItIs)
{
    folder.Write("ext.conf", R"({"enable": "1", "tpl": "ext.tpl", "submit_url": "https://crm.example/ext"})");
    folder.Write("ext.tpl", "chat=$CHATID;rest");
    service->Init(folder.Path());
    service->ExtendInfoPost(QStringLiteral("ext"), Card(), "v1", true, "1");
    ASSERT_EQ(agent.calls.size(), 1);
    EXPECT_EQ(agent.calls[0].args[1], "chat=chat1;rest");
}

TEST_F(ExtStoresExtendPost, ChatExtendInfoAsJson)
{
    EXPECT_EQ(service->GetChatExtendInfo("gone"), "{}");
    QMap<QString, QString> values;
    ASSERT_TRUE(JsonHelper::ParseToMap(service->GetChatExtendInfo("chat1"), values));
    EXPECT_EQ(values.value("keyWord"), QStringLiteral("鞋 子"));
    EXPECT_EQ(values.value("msg"), "$REFER %2");
    // The six keys the fixture put into the visitor's other values; the static id is not among
    // them.
    EXPECT_EQ(values.size(), 6);

    UIChatInfo* quiet = StoresTest::MakeChat(StoresTest::SeedOf("chat2", "kf1", "v2"));
    quiet->GetVisitorInfo()->OtherInfos(CommInfo());
    registry->ConversationService()->AddChat(quiet);
    // A known chat whose visitor has no other values gives "null", unlike the "{}" of an unknown
    // chat, so a reader has to accept both.
    EXPECT_EQ(service->GetChatExtendInfo("chat2").trimmed(), "null");
}

} // namespace
