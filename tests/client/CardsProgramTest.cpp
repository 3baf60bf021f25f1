// The visitor card in the real client, in both window styles, off the
// display, for an agent from whom the company hides mobile numbers: a hand
// inside the client (tv_client_cards_probe) edits 王先生's note and mobile
// number around, before, after and inside the masked number, presses
// Backspace among its stars, and saves, does the same in the work order's
// 问题描述 (standard window), reads 修改者 and 修改时间 from the card after
// the save, and types 周经理's 订单号; this test reads what the service was
// sent, what the card showed and the tips at the boxes.
#include "ClientProgramSupport.h"
#include "TestSupport.h"
#include "TvTestTime.h"
#include "UIMaskedEditText.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

namespace {

using namespace ClientProgram;

const QString kCardsProbe = QStringLiteral("tv_client_cards_probe");

// Lines 王先生 writes when the hand fires them: his numbers, the same again,
// another number.
QByteArray WangsLines()
{
    const std::pair<const char*, const char*> lines[] = {
        {"wang-gives-numbers", "我手机 13955556666，打不通就打 15811112222。"},
        {"wang-repeats-numbers", "我手机 13955556666，打不通就打 15811112222。"},
        {"wang-gives-another", "或者 13700002222"},
    };
    QJsonArray events;
    for (const auto& [name, text] : lines) {
        events.append(QJsonObject{{"name", QString::fromUtf8(name)},
                                  {"type", "message"},
                                  {"data", QJsonObject{{"type", "message"}, {"chatId", "c9001"}, {"fromUserId", "v9001"},
                                                       {"toUserId", "8001"}, {"msg", QString::fromUtf8(text)},
                                                       {"colleagueMessage", "0"}}}});
    }
    // The events of the list without its brackets.
    const QByteArray list = QJsonDocument(events).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

// 王先生's note holds a number the agent noted earlier; 周经理 has a card
// too. Both chat with the agent from the start.
QByteArray CardsScenario()
{
    return R"({"loginDelayMs": 20, "answerDelayMs": 20,
  "accounts": [{"id": "8001", "password": "demo8001", "token": "t-8001",
    "agent": {"nickName": "小林", "realName": "林晓", "companyId": "1001"},
    "permissions": ["AcceptChat", "TransChat", "SendFile", "visitorCard", "WORK_ORDER"],
    "mobileHidden": "1", "mobileHiddenTime": "0"}],
  "colleagues": [{"userId": "8002", "realName": "周宁", "departmentId": "d1", "departmentName": "售前组", "status": "1"}],
  "departments": [{"departmentId": "d1", "departmentName": "售前组", "parentId": "0"}],
  "visitorColumns": [
    {"id": "c1", "colName": "name", "selfText": "姓名", "colType": "0", "hidden": "1", "sortIndex": 1},
    {"id": "c3", "colName": "mobile", "selfText": "手机", "colType": "0", "hidden": "1", "sortIndex": 2},
    {"id": "c9", "colName": "note", "selfText": "备注", "colType": "2", "hidden": "1", "sortIndex": 3},
    {"id": "c11", "colName": "extColumn2", "selfText": "CRM等级", "colType": "0", "hidden": "1", "sortIndex": 4}],
  "cards": {
    "st9001": {"id": "card-9001", "name": "王先生", "mobile": "13800000000", "note": "13912345678,上周咨询过退货政策",
               "createUserId": "8001", "createTime": "2026-12-01 10:20:00",
               "editUserId": "8004", "editTime": "2026-12-05 16:45:00"},
    "st9002": {"id": "card-9002", "name": "周经理", "mobile": "13700001111", "note": "企业版意向客户",
               "createUserId": "8001", "createTime": "2026-10-08 11:30:00",
               "editUserId": "8001", "editTime": "2026-12-02 15:10:00"}},
  "events": [
    {"name": "wang-opens", "type": "chatOpen", "at": 1000,
     "data": {"chatId": "c9001", "vid": "v9001", "staticId": "st9001", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "wang-writes", "type": "message", "at": 1200,
     "data": {"type": "message", "chatId": "c9001", "fromUserId": "v9001", "toUserId": "8001",
              "msg": "退货运费谁出？", "colleagueMessage": "0"}},
    {"name": "zhou-opens", "type": "chatOpen", "at": 1500,
     "data": {"chatId": "c9002", "vid": "v9002", "staticId": "st9002", "customerId": "8001",
              "customerName": "林晓", "siteId": "s1", "chat_type": "pc"}},
    {"name": "zhou-writes", "type": "message", "at": 1700,
     "data": {"type": "message", "chatId": "c9002", "fromUserId": "v9002", "toUserId": "8001",
              "msg": "企业版的报价发我一下", "colleagueMessage": "0"}},
    )" + WangsLines() + R"(],
  "answers": {"default": {"code": "200", "reason": "ok", "body": ""},
              "PostHttpCardOrderExtendData": {"code": "200", "reason": "ok", "body": "{\"crmGrade\": \"A类客户\"}"}}})";
}

struct CardsStyle
{
    const char* name;
    bool merchants;
};

class CardsProgram : public ::testing::TestWithParam<CardsStyle>
{
protected:
    // What the hand told after prefix, in order.
    static QStringList ToldAfter(const QString& told, const QString& prefix)
    {
        QStringList lines;
        for (const QString& line : told.split(QLatin1Char('\n'))) {
            const int at = line.indexOf(prefix);
            if (at >= 0)
                lines << line.mid(at + prefix.size());
        }
        return lines;
    }
};

TEST_P(CardsProgram, TheCardKeepsWhatTheAgentTypedAndShowsWhatWasSaved)
{
    const CardsStyle& style = GetParam();
    std::unique_ptr<Edition4ProgramDir> edition4;
    const QString program = ProgramOfStyle(kCardsProbe, style.merchants, &edition4);
    ASSERT_FALSE(program.isEmpty());
    ClientOnDisplay running;
    // Whole seconds, as the card shows them.
    const QDateTime started = QDateTime::currentDateTime().addMSecs(-1000);
    ASSERT_TRUE(running.Start(QByteArray(), CardsScenario(), program));
    RunningClient& client = running.Client();
    const bool done = TvTestTime::WaitFor([&] { return client.Errors().contains("cards probe: done"); },
                                          TvTestTime::Scaled(60000) + 30000);
    const QDateTime ended = QDateTime::currentDateTime();
    const QString told = QString::fromUtf8(client.Errors());
    ASSERT_TRUE(done) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("FAILED"))) << told.toStdString();

    // The work order of the standard window: 问题描述 is the card's note.
    if (!style.merchants) {
        EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: order after shows ")),
                  QStringList{QStringLiteral("'139****5678,上周咨询过退货政策'")});
        const QStringList posted = ToldAfter(told, QStringLiteral(" posted "));
        EXPECT_EQ(posted, (QStringList{"'13912345678,上周咨询过退货政策 ok' mobile '13800000000'",
                                       "'客户13912345678,上周咨询过退货政策' mobile '13800000000'",
                                       "'（13912345678）,上周咨询过退货政策' mobile '13800000000'",
                                       "'13900005678,上周咨询过退货政策' mobile '13800000000'",
                                       "'13912345678,上周咨询过退货政策' mobile '13800000000'"}))
            << told.toStdString();
        // Backspace among the stars changed nothing, and the box said why.
        EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: order star tip ")),
                  QStringList{QStringLiteral("'%1'").arg(UIMaskedEditText::RefusalTip(QStringLiteral("问题描述")))})
            << told.toStdString();
    }
    // The card's note, each edit saved on top of the one before.
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card note after shows ")),
              QStringList{QStringLiteral("'139****5678,上周咨询过退货政策'")});
    // Saved, the field shows what was saved, masked again.
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card note inside then shows ")),
              QStringList{QStringLiteral("'客户（139****5678）,上周咨询过退货政策 ok'")});
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card note ")).filter(QStringLiteral(" saved ")),
              (QStringList{"after saved '13912345678,上周咨询过退货政策 ok'",
                           "before saved '客户13912345678,上周咨询过退货政策 ok'",
                           "around saved '客户（13912345678）,上周咨询过退货政策 ok'",
                           "inside saved '客户（13900005678）,上周咨询过退货政策 ok'",
                           "star saved '客户（13900005678）,上周咨询过退货政策 ok'"}))
        << told.toStdString();
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card mobile after saved ")),
              QStringList{QStringLiteral("'13800000000 ok'")});
    // The reported keys: Backspace among the stars of 手机 and of 备注 sends
    // the number whole, and the tip at the box names the field.
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card mobile star saved ")),
              QStringList{QStringLiteral("'13800000000 ok'")})
        << told.toStdString();
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card mobile star tip ")),
              QStringList{QStringLiteral("'%1'").arg(UIMaskedEditText::RefusalTip(QStringLiteral("手机")))});
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card note star tip ")),
              QStringList{QStringLiteral("'%1'").arg(UIMaskedEditText::RefusalTip(QStringLiteral("备注")))});
    for (const char* edit : {"after", "before", "around", "inside"})
        EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: card note %1 tip ").arg(QLatin1String(edit))), QStringList{"''"}) << edit;

    // 修改者 and 修改时间 on the card: the agent and the time of his save.
    const QStringList editor = ToldAfter(told, QStringLiteral("cards probe: editor after "));
    ASSERT_EQ(editor.size(), 2) << told.toStdString();
    static const QRegularExpression shown(QStringLiteral("^(save|return) '(.*)' '(.*)'$"));
    for (const QString& line : editor) {
        const QRegularExpressionMatch match = shown.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_EQ(match.captured(2), QStringLiteral("8001")) << line.toStdString();
        const QDateTime when = QDateTime::fromString(match.captured(3), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Saved during this run, however long it took.
        EXPECT_TRUE(when.isValid() && when >= started && when <= ended) << line.toStdString();
    }

    // 周经理's typed 订单号 and chosen 下单渠道 stay with his chat; 王先生's
    // form shows his own. His grade is his own chat's: the order query posted
    // as his chat opened is answered "A类客户" too, which his card takes only
    // when the card came before that answer (an answer for a card not cached
    // yet goes unused), so either is his.
    QStringList orders = ToldAfter(told, QStringLiteral("cards probe: orderno ")).filter(QStringLiteral(" crm "));
    if (orders.size() == 3 && orders.at(1) == QStringLiteral("other chat '' '官网' crm 'A类客户'"))
        orders[1] = QStringLiteral("other chat '' '官网' crm ''");
    EXPECT_EQ(orders, (QStringList{"queried 'DD20261212001' '天猫' crm 'A类客户'", "other chat '' '官网' crm ''",
                                   "back 'DD20261212001' '天猫' crm 'A类客户'"}))
        << told.toStdString();

    // A line with numbers is saved once, under 王先生's visitor id, with the
    // note his card shows; the same numbers again are no news and no save.
    EXPECT_EQ(ToldAfter(told, QStringLiteral("cards probe: line ")).filter(QStringLiteral(" saves ")),
              (QStringList{"wang-gives-numbers saves 1 visitor 'v9001' note '13955556666,客户（13900005678）,上周咨询过退货政策 ok' "
                           "shows '139****6666,客户（139****5678）,上周咨询过退货政策 ok'",
                           "wang-gives-another saves 1 visitor 'v9001' note "
                           "'13700002222,13955556666,客户（13900005678）,上周咨询过退货政策 ok' "
                           "shows '137****2222,139****6666,客户（139****5678）,上周咨询过退货政策 ok'"}))
        << told.toStdString();
    EXPECT_EQ(client.Process().state(), QProcess::Running);
}

const CardsStyle kCardsStyles[] = {{"standard", false}, {"merchants", true}};

INSTANTIATE_TEST_SUITE_P(Styles, CardsProgram, ::testing::ValuesIn(kCardsStyles),
                         [](const ::testing::TestParamInfo<CardsStyle>& info) { return std::string(info.param.name); });

} // namespace
