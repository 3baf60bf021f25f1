/*
 * Turns each request of the client into a ProtoCommand, which carries the method's own name and
 * its arguments as text under fixed keys, and submits it to the ScenarioEngine singleton. The
 * request methods return nothing, so a caller cannot learn the outcome from the call itself. Init
 * starts the engine's default loading and the keep-alive reader once per process. The only state
 * kept here is the initialised flag, the chat list index and the chat list permission. Command
 * names and keys are plain strings that the compiler does not check, so a change to one has to be
 * matched where the command is read.
 */
#include "IProtocolAgent.h"

#include "engine/KeepAliveReader.h"
#include "engine/ScenarioEngine.h"
#include "engine/ServiceHosts.h"

#include "DataMetaTypes.h"

namespace {

// The one way out of this file to the engine: every request method ends here, which makes it the
// place to watch or change the whole traffic.
void Send(const ProtoCommand& command)
{
    ScenarioEngine::GetInstance()->Submit(command);
}

// Also takes the enum arguments, which convert to int on the call. The command then carries the
// enumerator's number and not its name, so renumbering an enum changes what is sent.
QString NumberText(int value)
{
    return QString::number(value);
}

// Flattens a map into one argument: {a: 1, b: 2} becomes "a=1&b=2", and an empty map becomes an
// empty text. QMap iterates in key order, so equal maps give equal texts whatever the order of
// insertion. Keys and values go in as they are, without escaping.
QString MapText(const QMap<QString, QString>& map)
{
    QStringList pairs;
    for (auto it = map.begin(); it != map.end(); ++it)
        pairs << it.key() + QLatin1Char('=') + it.value();
    return pairs.join(QLatin1Char('&'));
}

// Runs when the library loads and again from Init; registering a type again under the same name is
// harmless. Queued connections look argument types up by name, so the names must match the
// spelling in the signals.
void RegisterTypes()
{
    TvRegisterDataMetaTypes();
    qRegisterMetaType<ECHATACTION>("ECHATACTION");
    qRegisterMetaType<QList<CommInfo*>>("QList<CommInfo*>");
}

// Registered when the library loads, so queued connections and spies work
// before Init as well.
const bool s_registered = (RegisterTypes(), true);

} // namespace

// Built on the first call and held by a plain pointer, so no destructor runs for it at program
// exit, when other static objects may already be gone.
IProtocolAgent* IProtocolAgent::GetInstance()
{
    static IProtocolAgent* instance = new IProtocolAgent();
    return instance;
}

IProtocolAgent::IProtocolAgent() = default;

IProtocolAgent::~IProtocolAgent() = default;

void IProtocolAgent::Init()
{
    if (m_initialised)
        return;
    // Set before the work below, so that a call of Init made from within these steps returns at
    // once and does not start them twice.
    m_initialised = true;
    RegisterTypes();
    ScenarioEngine::GetInstance()->LoadDefaultSoon();
    KeepAliveReader::GetInstance()->Start();
}

void IProtocolAgent::InitTcpAgent(const QString& host, const QString& port)
{
    // The host is made known before the command is submitted, so it is already on the list when
    // the engine starts to handle the command.
    ServiceHosts::GetInstance()->AddHost(host);
    Send(ProtoCommand(QStringLiteral("InitTcpAgent")).Add(QStringLiteral("host"), host).Add(QStringLiteral("port"), port));
}

// The presence state goes out as its enum number; no copy is kept here, so the object cannot be
// asked for the current state.
void IProtocolAgent::SetUserState(EPRESENCESTATUS state)
{
    Send(ProtoCommand(QStringLiteral("SetUserState")).Add(QStringLiteral("state"), NumberText(state)));
}

void IProtocolAgent::ModifyPassword(const QString& oldPassword, const QString& newPassword)
{
    Send(ProtoCommand(QStringLiteral("ModifyPassword"))
             .Add(QStringLiteral("oldPassword"), oldPassword)
             .Add(QStringLiteral("newPassword"), newPassword));
}

void IProtocolAgent::DoLogoutSystem(const QString& userId)
{
    Send(ProtoCommand(QStringLiteral("DoLogoutSystem")).Add(QStringLiteral("userId"), userId));
}

// Passes on all arguments, empty ones included; nothing here checks that a text or a file name is
// present. The two enums travel as numbers.
void IProtocolAgent::DoExecSendMsgCmd(const QString& text, const QString& fileName, const QString& chatId,
                                      EMESSAGETYPE msgType, EUSERTYPE userType, const QString& recorderId)
{
    Send(ProtoCommand(QStringLiteral("DoExecSendMsgCmd"))
             .Add(QStringLiteral("text"), text)
             .Add(QStringLiteral("fileName"), fileName)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("msgType"), NumberText(msgType))
             .Add(QStringLiteral("userType"), NumberText(userType))
             .Add(QStringLiteral("recorderId"), recorderId));
}

// Differs from DoExecSendMsgCmd in having no file name and in the additional text under "extra".
// The chat id is therefore the second argument here and the third one there.
void IProtocolAgent::DoExecSendRichTextMsgCmd(const QString& text, const QString& chatId, EMESSAGETYPE msgType,
                                              EUSERTYPE userType, const QString& recorderId, const QString& extra)
{
    Send(ProtoCommand(QStringLiteral("DoExecSendRichTextMsgCmd"))
             .Add(QStringLiteral("text"), text)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("msgType"), NumberText(msgType))
             .Add(QStringLiteral("userType"), NumberText(userType))
             .Add(QStringLiteral("recorderId"), recorderId)
             .Add(QStringLiteral("extra"), extra));
}

// The action comes before the text in the call and is sent as its number.
void IProtocolAgent::DoExecCommChatMessageCmd(const QString& chatId, ECHATACTION action, const QString& text)
{
    Send(ProtoCommand(QStringLiteral("DoExecCommChatMessageCmd"))
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("action"), NumberText(action))
             .Add(QStringLiteral("text"), text));
}

// All three arguments are strings, so swapping the static id and the visitor id still compiles;
// only the key each is stored under tells them apart.
void IProtocolAgent::DoExecConversationCmd(const QString& staticId, const QString& visitorId, const QString& command)
{
    Send(ProtoCommand(QStringLiteral("DoExecConversationCmd"))
             .Add(QStringLiteral("staticId"), staticId)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("command"), command));
}

void IProtocolAgent::DoExecSendMonitorChatCmd(const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("DoExecSendMonitorChatCmd")).Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::DoExecSendAcceptActionCmd(const QString& groupId, const QString& visitorId)
{
    Send(ProtoCommand(QStringLiteral("DoExecSendAcceptActionCmd"))
             .Add(QStringLiteral("groupId"), groupId)
             .Add(QStringLiteral("visitorId"), visitorId));
}

// Names neither group nor visitor, unlike DoExecSendAcceptActionCmd, so the choice is left to the
// receiver of the command.
void IProtocolAgent::DoExecRandomSendAcceptActionCmd()
{
    Send(ProtoCommand(QStringLiteral("DoExecRandomSendAcceptActionCmd")));
}

// The chat id comes last here, while many other methods take it earlier; a mix-up would compile,
// since all three are strings.
void IProtocolAgent::DoSaveSummary(const QString& summary, const QString& note, const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("DoSaveSummary"))
             .Add(QStringLiteral("summary"), summary)
             .Add(QStringLiteral("note"), note)
             .Add(QStringLiteral("chatId"), chatId));
}

// Only the file's name goes into the command. The file is neither opened nor checked here, so a
// missing file does not show at this point.
void IProtocolAgent::DoUploadFile(const QString& url, const QString& fileName, const QString& kind,
                                  const QString& chatId, const QString& companyId, EUSERTYPE userType)
{
    Send(ProtoCommand(QStringLiteral("DoUploadFile"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("fileName"), fileName)
             .Add(QStringLiteral("kind"), kind)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("companyId"), companyId)
             .Add(QStringLiteral("userType"), NumberText(userType)));
}

// The form is handed on as one text, without being taken apart or checked.
void IProtocolAgent::DoTransChat(const QString& form)
{
    Send(ProtoCommand(QStringLiteral("DoTransChat")).Add(QStringLiteral("form"), form));
}

// The expiry is passed as the text the caller supplies; its format is not checked here.
void IProtocolAgent::DoShieldVisitor(const QString& id, const QString& ip, const QString& type,
                                     const QString& expires, const QString& note)
{
    Send(ProtoCommand(QStringLiteral("DoShieldVisitor"))
             .Add(QStringLiteral("id"), id)
             .Add(QStringLiteral("ip"), ip)
             .Add(QStringLiteral("type"), type)
             .Add(QStringLiteral("expires"), expires)
             .Add(QStringLiteral("note"), note));
}

void IProtocolAgent::DoSendRobotStopByChatID(const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("DoSendRobotStopByChatID")).Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::GetAIChatSize()
{
    Send(ProtoCommand(QStringLiteral("GetAIChatSize")));
}

void IProtocolAgent::AddRobotQuestion(const QString& question, const QString& answer)
{
    Send(ProtoCommand(QStringLiteral("AddRobotQuestion"))
             .Add(QStringLiteral("question"), question)
             .Add(QStringLiteral("answer"), answer));
}

void IProtocolAgent::AddRobotError(const QString& chatId, const QString& flag)
{
    Send(ProtoCommand(QStringLiteral("AddRobotError")).Add(QStringLiteral("chatId"), chatId).Add(QStringLiteral("flag"), flag));
}

void IProtocolAgent::GetRebotResultByKey(const QString& text)
{
    Send(ProtoCommand(QStringLiteral("GetRebotResultByKey")).Add(QStringLiteral("text"), text));
}

// The map becomes the single argument "params" through MapText, so {k: 1, m: 2} arrives as
// "k=1&m=2".
void IProtocolAgent::GetAutoReplyMessage(QString type, QString vid, QString chatId, QString content,
                                         QMap<QString, QString> params)
{
    Send(ProtoCommand(QStringLiteral("GetAutoReplyMessage"))
             .Add(QStringLiteral("type"), type)
             .Add(QStringLiteral("vid"), vid)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("content"), content)
             .Add(QStringLiteral("params"), MapText(params)));
}

// Built like GetAutoReplyMessage, but the fourth text goes under "features" and not under
// "content".
void IProtocolAgent::GetMatchRuleAction(QString type, QString vid, QString chatId, QString features,
                                        QMap<QString, QString> params)
{
    Send(ProtoCommand(QStringLiteral("GetMatchRuleAction"))
             .Add(QStringLiteral("type"), type)
             .Add(QStringLiteral("vid"), vid)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("features"), features)
             .Add(QStringLiteral("params"), MapText(params)));
}

void IProtocolAgent::GetCommonWord(const QString& id)
{
    Send(ProtoCommand(QStringLiteral("GetCommonWord")).Add(QStringLiteral("id"), id));
}

void IProtocolAgent::GetCurrentChatRecord(const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("GetCurrentChatRecord")).Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::GetVisitorInfo(const QString& staticId)
{
    Send(ProtoCommand(QStringLiteral("GetVisitorInfo")).Add(QStringLiteral("staticId"), staticId));
}

// The new-visitor flag is sent as "1" or "0", so that it is text like the other arguments.
void IProtocolAgent::SaveVisitorInfo(const QString& form, const QString& viewId, const QString& firstFlag,
                                     const QString& staticId, const QString& robotFlag, bool isNew)
{
    Send(ProtoCommand(QStringLiteral("SaveVisitorInfo"))
             .Add(QStringLiteral("form"), form)
             .Add(QStringLiteral("viewId"), viewId)
             .Add(QStringLiteral("firstFlag"), firstFlag)
             .Add(QStringLiteral("staticId"), staticId)
             .Add(QStringLiteral("robotFlag"), robotFlag)
             .Add(QStringLiteral("isNew"), isNew ? QStringLiteral("1") : QStringLiteral("0")));
}

void IProtocolAgent::AddVisitorTag(const QString& form)
{
    Send(ProtoCommand(QStringLiteral("AddVisitorTag")).Add(QStringLiteral("form"), form));
}

void IProtocolAgent::GetBaiduBcpInfo(const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("GetBaiduBcpInfo")).Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::SaveCommonWordToLocal()
{
    Send(ProtoCommand(QStringLiteral("SaveCommonWordToLocal")));
}

// Reads the index at the moment of the call: after CurrentChatListIndex(20) the command carries
// "20". A later change of the index does not touch a command already submitted, so set it first.
void IProtocolAgent::GetCurrentChat()
{
    Send(ProtoCommand(QStringLiteral("GetCurrentChat")).Add(QStringLiteral("index"), NumberText(m_chatListIndex)));
}

int IProtocolAgent::CurrentChatListIndex() const
{
    return m_chatListIndex;
}

// Stores the index only. It sends no command and checks no range, so a negative value would be
// passed on by the next GetCurrentChat.
void IProtocolAgent::CurrentChatListIndex(int index)
{
    m_chatListIndex = index;
}

// Just reports the stored flag. GetCurrentChat does not consult it, so a caller that wants to
// respect it must ask before requesting the list.
bool IProtocolAgent::CanGetChatList() const
{
    return m_canGetChatList;
}

void IProtocolAgent::CanGetChatList(bool can)
{
    m_canGetChatList = can;
}

// No timer is made in this object; the call only submits the command that asks for one.
void IProtocolAgent::CreateGetCurrentChatListTimer()
{
    Send(ProtoCommand(QStringLiteral("CreateGetCurrentChatListTimer")));
}

// The key and the address are both passed through as given; no download starts in this method
// itself.
void IProtocolAgent::GetInitData(const QString& key, const QString& url)
{
    Send(ProtoCommand(QStringLiteral("GetInitData")).Add(QStringLiteral("key"), key).Add(QStringLiteral("url"), url));
}

// Like the other methods named PostHttp, it does no network work of its own: address and body
// become arguments of a command.
void IProtocolAgent::PostHttpOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                             const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("PostHttpOrderExtendData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("chatId"), chatId));
}

// Takes the visitor's static id between the visitor id and the chat id, so the chat id is the
// fifth argument here and the fourth in PostHttpOrderExtendData.
void IProtocolAgent::PostHttpCardOrderExtendData(const QString& url, const QString& body, const QString& visitorId,
                                                 const QString& visitorStaticId, const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("PostHttpCardOrderExtendData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("visitorStaticId"), visitorStaticId)
             .Add(QStringLiteral("chatId"), chatId));
}

// Carries the same four keys as PostHttpOrderExtendData; only the command name lets the receiver
// tell the two apart.
void IProtocolAgent::PostHttpExtendData(const QString& url, const QString& body, const QString& visitorId,
                                        const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("PostHttpExtendData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("chatId"), chatId));
}

// Seven strings in a row, so the order at the call matters. The third one is forwarded under
// "empty" whatever it holds.
void IProtocolAgent::PostHttpsData(const QString& url, const QString& body, const QString& empty,
                                   const QString& visitorId, const QString& chatId, const QString& userName,
                                   const QString& password)
{
    Send(ProtoCommand(QStringLiteral("PostHttpsData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("empty"), empty)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("chatId"), chatId)
             .Add(QStringLiteral("userName"), userName)
             .Add(QStringLiteral("password"), password));
}

// The third argument goes under "first"; the similar methods around it have the visitor id in that
// place.
void IProtocolAgent::PostHttpChatExtendData(const QString& url, const QString& body, const QString& first,
                                            const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("PostHttpChatExtendData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("first"), first)
             .Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::PostHttpCardInfoExtendData(const QString& url, const QString& body, const QString& visitorId,
                                                const QString& chatId)
{
    Send(ProtoCommand(QStringLiteral("PostHttpCardInfoExtendData"))
             .Add(QStringLiteral("url"), url)
             .Add(QStringLiteral("body"), body)
             .Add(QStringLiteral("visitorId"), visitorId)
             .Add(QStringLiteral("chatId"), chatId));
}

void IProtocolAgent::DoGetSetting()
{
    Send(ProtoCommand(QStringLiteral("DoGetSetting")));
}

// The settings are forwarded as text without being parsed, so malformed JSON is not noticed here.
void IProtocolAgent::DoSaveSetting(const QString& json)
{
    Send(ProtoCommand(QStringLiteral("DoSaveSetting")).Add(QStringLiteral("json"), json));
}
