/*
 * Turns a scenario's answer into what the client sees. Deliver looks up the command's name in a
 * table of handlers, and the handler changes the service's state or the data stores, emits a
 * signal on the agent, or both. Where a handler does both, the order matters, because directly
 * connected slots run inside the emit. Arguments recorded with the command are read back by key to
 * fill the signals. Some handlers pass a failure on with its code, and others drop it without a
 * signal.
 */
#include "AnswerDispatcher.h"

#include "ChatRecordBook.h"
#include "DataSink.h"
#include "HeldRecords.h"
#include "PasswordStore.h"
#include "ProtoCommand.h"
#include "RecordBuilder.h"
#include "Scenario.h"
#include "ServiceCards.h"
#include "ServiceCommands.h"
#include "ServiceState.h"

#include "IProtocolAgent.h"
#include "SessionService.h"

#include "UIUserInfo.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QUuid>

#include <functional>

namespace {

IProtocolAgent* Agent()
{
    return IProtocolAgent::GetInstance();
}

// Compares text, so only exactly "200" is success; an empty code or "201" counts as failure.
bool Ok(const ScenarioAnswer& answer)
{
    return answer.code == QLatin1String("200");
}

// Flattens one JSON object into text attributes: "a" stays a, 5 becomes "5" and true becomes
// "true". A nested object or array has no text form and ends as an empty value.
CommInfo ObjectAttributes(const QJsonObject& object)
{
    CommInfo info;
    for (auto it = object.begin(); it != object.end(); ++it)
        info.SetValueByKey(it.key(), it.value().isString() ? it.value().toString()
                                                           : it.value().toVariant().toString());
    return info;
}

// The robot's answers stay the agent's until the next answer replaces them.
HeldRecords<CommInfo>& RobotAnswers()
{
    static HeldRecords<CommInfo> answers;
    return answers;
}

QString FormValue(const QString& form, const QString& key)
{
    // Reads one field of a form and undoes its percent coding: with "uuid=a%20b&x=1" the key uuid
    // gives "a b". A plus sign stays a plus sign, and a missing key gives an empty string.
    return QUrlQuery(form).queryItemValue(key, QUrl::FullyDecoded);
}

using AnswerHandler = std::function<void(const ProtoCommand&, const ScenarioAnswer&, Scenario*)>;

// Built once, on first use, and shared from then on. The handlers capture nothing, so the scenario
// is passed in with each call. A key must equal the recorded command's name exactly, or the answer
// is dropped without notice.
const QHash<QString, AnswerHandler>& AnswerHandlers()
{
    static const QHash<QString, AnswerHandler> handlers = {
        { QStringLiteral("SetUserState"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // A refused change leaves the recorded presence alone and sends nothing.
              if (!Ok(a))
                  return;
              // The state was recorded as a number in text form; toInt gives 0 when the text is
              // missing or no number.
              const auto state = static_cast<EPRESENCESTATUS>(c.Arg("state").toInt());
              // Stored before the signal, so a slot that asks the service's state finds the new
              // presence.
              ServiceState::GetInstance()->AgentPresence(state);
              emit Agent()->S_Received_KeepAlive_State(state);
          } },
        { QStringLiteral("DoLogoutSystem"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              if (Ok(a))
                  ServiceCommands::ForceOffline(c);
          } },
        { QStringLiteral("ModifyPassword"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              // There is no user before the first login, and the account is then null too; it must
              // be checked before *account is used below.
              UIUserInfo* user = SessionService::GetInstance()->UserInfo();
              const ScenarioAccount* account = user ? s->FindAccount(user->UserId()) : nullptr;
              if (!Ok(a) || !account) {
                  emit Agent()->S_ModifyPasswordFinished(a.code, a.reason);
                  return;
              }
              // A wrong old password is refused the way the server refuses it;
              // a new one holds for the next logins, also after a restart.
              using Outcome = PasswordStore::ChangeOutcome;
              // The code and reason are copied into the callback, because the answer is only a
              // reference and need not exist any more when the callback runs.
              PasswordStore::GetInstance()->Change(*account, c.Arg("oldPassword"), c.Arg("newPassword"), Agent(),
                  [code = a.code, reason = a.reason](Outcome outcome) {
                      // The store's outcome outranks the scenario's code: with "200" from the
                      // scenario, a wrong old password still gives "403" and an unkept one "500".
                      // The reason stays the scenario's in all three cases.
                      const QString answer = outcome == Outcome::WrongPassword ? QStringLiteral("403")
                                             : outcome == Outcome::NotKept     ? QStringLiteral("500")
                                                                               : code;
                      emit Agent()->S_ModifyPasswordFinished(answer, reason);
                  });
          } },
        { QStringLiteral("DoSaveSummary"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_DoSaveSummaryFinished(c.Arg("chatId"), a.code, a.reason, a.body);
          } },
        { QStringLiteral("DoExecConversationCmd"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_DoExecConversationCmdFinished(c.Arg("visitorId"), c.Arg("command"), a.code, a.reason);
          } },
        { QStringLiteral("DoShieldVisitor"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // The signal goes out before the block, so directly connected slots run before the
              // visitor is blocked.
              emit Agent()->S_DoShieldVisitorFinished(c.Arg("id"), a.code, a.reason, a.body);
              if (Ok(a))
                  ServiceCommands::BlockVisitor(c);
          } },
        { QStringLiteral("DoExecCommChatMessageCmd"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // The action was recorded as its number, so closing is "1"; evaluation "3" and
              // typing "4" pass through without effect.
              if (Ok(a) && c.Arg("action") == QString::number(E_CHATACTION_CLOSE))
                  ServiceCommands::CloseChat(c);
          } },
        { QStringLiteral("DoTransChat"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              if (Ok(a))
                  ServiceCommands::TransferChat(c, *s);
          } },
        { QStringLiteral("DoExecSendMonitorChatCmd"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              if (Ok(a))
                  ServiceState::GetInstance()->ChatWatched(c.Arg("chatId"));
          } },
        { QStringLiteral("DoSendRobotStopByChatID"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // Only the service's state changes here; the sender gets no signal for success or
              // failure.
              if (Ok(a))
                  ServiceState::GetInstance()->RobotStopped(c.Arg("chatId"));
          } },
        { QStringLiteral("DoUploadFile"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              if (!Ok(a))
                  return;
              const QString kind = c.Arg("kind");
              // The match is exact and heeds case, so "screenshots" would be sent on as an
              // ordinary file.
              const EMESSAGETYPE type = kind == QLatin1String("screenShots") ? E_MSG_SCREENSHOTS : E_MSG_FILE;
              // The library hands back the local file it uploaded, which the
              // agent's own transcript shows; a scenario may name another.
              const QString name = a.body.isEmpty() ? c.Arg("fileName") : a.body;
              emit Agent()->S_UploadFileEnd(kind, static_cast<EUSERTYPE>(c.Arg("userType").toInt()), name,
                                            c.Arg("chatId"), type);
          } },
        { QStringLiteral("GetAIChatSize"),
          [](const ProtoCommand&, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_GetAIChatSizeFinished(a.code, a.reason, a.body);
          } },
        { QStringLiteral("GetRebotResultByKey"),
          [](const ProtoCommand&, const ScenarioAnswer& a, Scenario*) {
              // Success is not checked: a failure, or a body that is no JSON array, usually ends
              // as an empty list, and the signal still goes out so that a waiting receiver is
              // released.
              QList<CommInfo*> answers;
              for (const QJsonValue& entry : QJsonDocument::fromJson(a.body.toUtf8()).array())
                  answers.append(new CommInfo(ObjectAttributes(entry.toObject())));
              // Replace takes over the new records and hands back the list to announce; the
              // records of the previous answer end here, so receivers must not hold on to them.
              emit Agent()->S_GetRebotResultEnd(RobotAnswers().Replace(answers));
          } },
        { QStringLiteral("GetAutoReplyMessage"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              // The scenario's robot answers; a failure the scenario sets still wins.
              const QString body = s->robot.present && Ok(a) ? ServiceCommands::RobotAnswer(c, *s) : a.body;
              // Code and reason are the scenario's even when the robot wrote the body.
              emit Agent()->S_GetAutoReplyMessageFinished(a.code, a.reason, body, c.Arg("type"), c.Arg("vid"),
                                                          c.Arg("chatId"));
          } },
        { QStringLiteral("GetMatchRuleAction"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_GetGetMatchRuleActionFinished(a.code, a.reason, a.body, c.Arg("type"),
                                                            c.Arg("vid"), c.Arg("chatId"));
          } },
        { QStringLiteral("GetCommonWord"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              // On failure the old phrases stay and nobody is told.
              if (!Ok(a))
                  return;
              // The company's phrases are fetched again: the new tree replaces the old.
              DataSink::GetInstance()->StoreCompanyPhrases(s->companyPhrases);
              // Sent after the store has the new tree, since the signal carries only the id and a
              // slot has to read the phrases there.
              emit Agent()->S_SetCommonWordinfo(c.Arg("id"));
          } },
        { QStringLiteral("GetCurrentChatRecord"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // The service answers with the chat's records as it keeps them.
              const QString chatId = c.Arg("chatId");
              // On success the scenario's own body is ignored in favour of the record book; on
              // failure it is passed on, as it may explain the refusal.
              const QString body = Ok(a) ? ChatRecordBook::GetInstance()->RecordsOf(chatId) : a.body;
              emit Agent()->S_GetCurrentChatRecordFinished(a.code, a.reason, body, chatId);
          } },
        { QStringLiteral("GetVisitorInfo"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              if (!Ok(a))
                  return;
              // The card goes out through ServiceCards, which gets the whole answer and the
              // scenario; this handler emits nothing itself.
              ServiceCards::Deliver(c.Arg("staticId"), a, *s);
          } },
        { QStringLiteral("SaveVisitorInfo"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // The signal's order differs from the command's: firstFlag fills isAuto, then viewId
              // fills vid. All of these are strings, so a swap would compile without complaint.
              emit Agent()->S_SaveVisitorInfoFinished(a.code, a.reason, a.body, c.Arg("firstFlag"),
                                                      c.Arg("viewId"), c.Arg("staticId"));
          } },
        { QStringLiteral("AddVisitorTag"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // A refused tag is answered with an empty id, so the sender can keep its dialog.
              const QString uuid = FormValue(c.Arg("form"), QStringLiteral("uuid"));
              if (!Ok(a)) {
                  emit Agent()->S_AddTagFinished(QString(), uuid);
                  return;
              }
              // When the scenario names no id, a fresh one is made so that tags stay distinct: 32
              // hex digits without braces or hyphens.
              const QString id = a.body.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : a.body;
              emit Agent()->S_AddTagFinished(id, uuid);
          } },
        { QStringLiteral("GetBaiduBcpInfo"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario* s) {
              // Each visitor's own information; a failure the scenario sets still wins.
              const QString chatId = c.Arg("chatId");
              // The scenario's body is handed in along with the chat id, so the helper can use
              // both to make the visitor's information.
              const QString body = Ok(a) ? ServiceCommands::BaiduInformation(chatId, a.body, *s) : a.body;
              emit Agent()->S_GetBaiduBcpInfoFinished(chatId, a.code, a.reason, body);
          } },
        { QStringLiteral("SaveCommonWordToLocal"),
          [](const ProtoCommand&, const ScenarioAnswer& a, Scenario*) {
              // Saved is said only once the file holds the phrases; the
              // library has no word for a failure, only the log line.
              if (!Ok(a)) {
                  DataSink::GetInstance()->WriteProtocolLog(
                      QStringLiteral("phrases not saved: the service refused (%1)").arg(a.code));
                  return;
              }
              // The outcome is known only in the callback, so the signal must stay inside it;
              // emitted after this call, it could announce a file that is not yet written.
              DataSink::GetInstance()->SaveCommonWords(Agent(), [](bool written) {
                  if (written)
                      emit Agent()->S_SaveCommonWordToLocal();
                  else
                      DataSink::GetInstance()->WriteProtocolLog(
                          QStringLiteral("phrases not saved: the file was not written"));
              });
          } },
        { QStringLiteral("GetCurrentChat"),
          [](const ProtoCommand&, const ScenarioAnswer& a, Scenario*) {
              // A failed answer leaves the list, the permission flag and the waiting receiver as
              // they were.
              if (!Ok(a))
                  return;
              // The list is refreshed and the permission given back before the signal, so a slot
              // finds the new chats and may ask for the list again at once.
              DataSink::GetInstance()->RefreshCurrentChats();
              Agent()->CanGetChatList(true);
              emit Agent()->S_GetCurrentChatEnd();
          } },
        { QStringLiteral("PostHttpOrderExtendData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_PostHttpOrderExtendDataFinished(a.code, a.reason, a.body, c.Arg("visitorId"),
                                                              c.Arg("chatId"));
          } },
        { QStringLiteral("PostHttpCardOrderExtendData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // Unlike the plain order post, this answer also carries the visitor's static id,
              // placed before the chat id.
              emit Agent()->S_PostHttpCardOrderExtendDataFinished(a.code, a.reason, a.body, c.Arg("visitorId"),
                                                                  c.Arg("visitorStaticId"), c.Arg("chatId"));
          } },
        { QStringLiteral("PostHttpExtendData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_PostHttpExtendDataFinished(a.code, a.reason, a.body, c.Arg("visitorId"),
                                                         c.Arg("chatId"));
          } },
        { QStringLiteral("PostHttpsData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // Uses the signal of PostHttpExtendData; the user name and password recorded with
              // the command are not passed on.
              emit Agent()->S_PostHttpExtendDataFinished(a.code, a.reason, a.body, c.Arg("visitorId"),
                                                         c.Arg("chatId"));
          } },
        // The card post's answer, whichever address took it.
        { QStringLiteral("PostHttpCardInfoExtendData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              emit Agent()->S_PostHttpExtendDataFinished(a.code, a.reason, a.body, c.Arg("visitorId"),
                                                         c.Arg("chatId"));
          } },
        { QStringLiteral("PostHttpChatExtendData"),
          [](const ProtoCommand& c, const ScenarioAnswer& a, Scenario*) {
              // The command has no visitor id, so its first argument fills the signal's vid place.
              emit Agent()->S_PostHttpChatExtendDataFinished(a.code, a.reason, a.body, c.Arg("first"),
                                                             c.Arg("chatId"));
          } },
        { QStringLiteral("DoGetSetting"),
          [](const ProtoCommand&, const ScenarioAnswer& a, Scenario*) {
              // Passed on whatever the code is, so the data sink has to tell success from failure
              // itself.
              DataSink::GetInstance()->DoGetSettingFinished(a.code, a.reason, a.body);
          } },
    };
    return handlers;
}

} // namespace

// Delivers one answer on the caller's thread. The scenario must not be null, because several
// handlers use it without a check.
void AnswerDispatcher::Deliver(const ProtoCommand& command, const ScenarioAnswer& answer, Scenario* scenario)
{
    // A command without a handler is normal and ends here without effect. Both calls return the
    // same static table, which is why the iterator may be compared with its end.
    const auto it = AnswerHandlers().constFind(command.name);
    if (it != AnswerHandlers().constEnd())
        it.value()(command, answer, scenario);
}
