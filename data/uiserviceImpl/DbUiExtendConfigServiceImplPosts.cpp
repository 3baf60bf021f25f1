// The posts of the extension store: templates filled with the agent's,
// visitor's and chat's values and handed to the protocol agent.

#include "DbUiExtendConfigServiceImpl.h"

#include "CExtendInfo.h"
#include "CommInfo.h"
#include "ConstructionData.h"
#include "DbUiConversationService.h"
#include "DbUiHistoryService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "IBaseProtocolAgent.h"
#include "LogHelper.h"
#include "RecordOwnership.h"
#include "SettingsFile.h"
#include "TemplateFill.h"
#include "TvClock.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIHistoryInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QFileInfo>

#include <json/value.h>

namespace {

// Encodes the UTF-8 bytes, so any script survives, and yields plain ASCII: "AB" becomes "QUI=".
// The result may hold "+", "/" and "=", which is why AddRecordValues percent-encodes it again for
// a request address.
QString Base64OfUtf8(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

// Local time on a 24-hour clock. The text holds a space and colons, so PostForm has to
// percent-encode it for the address.
QString CurrentDateTimeText()
{
    return QDateTime::fromMSecsSinceEpoch(TvClock::EpochMs())
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

const char* RecordType(EMESSAGETYPE type)
{
    switch (type) {
    case E_MSG_FILE:
        return "file";
    case E_MSG_SCREENSHOTS:
        return "screenshots";
    default:
        return "message";
    }
}

// Whole seconds, the milliseconds dropped. A missing time and times up to 1970 give 0: the result
// is unsigned, so -1 would otherwise turn into 18446744073709551615.
Json::UInt64 EpochSeconds(const QDateTime& time)
{
    if (!time.isValid())
        return 0;
    const qint64 seconds = time.toSecsSinceEpoch();
    return seconds > 0 ? Json::UInt64(seconds) : 0;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

// A fresh list of history copies, freed with the holder.
struct HistoryCopies
{
    ~HistoryCopies() { RecordOwnership::DeleteAll(messages); }
    QList<UIHistoryInfo*> messages;
};

// A message's text as the posts carry it: the addresses behind the
// templates take a chat's record, not a document pasted into it. Without a
// bound one pasted line of a million characters became several copies of
// tens of megabytes (UTF-8, Base64, text) per post.
constexpr int kPostedMessageChars = 32 * 1024;

// Lengths are UTF-16 units. A text of 40000 units keeps its first 32768 and gains a note naming
// the full 40000. The result is thus a little longer than the limit and must not be cut a second
// time, which would replace the note by one with the wrong length.
QString CutForPost(const QString& text)
{
    if (text.size() <= kPostedMessageChars)
        return text;
    int keep = kPostedMessageChars;
    // A pair split here would leave half a character that UTF-8 cannot carry, so the cut moves
    // back by one to 32767 units.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    // arg() works on the note alone, since the call binds tighter than "+": a "%1" within the
    // message stays as typed.
    return text.left(keep) + QStringLiteral("…[已截断，原文共%1字]").arg(text.size());
}

// Cuts the copies' texts for a post; how many were cut.
int CutForPost(const QList<UIHistoryInfo*>& messages)
{
    // The records are changed in place; the const covers only the list. Pass copies owned by the
    // caller, as AddRecordValues does.
    int cut = 0;
    for (UIHistoryInfo* message : messages) {
        if (message->Body().size() <= kPostedMessageChars)
            continue;
        message->Body(CutForPost(message->Body()));
        ++cut;
    }
    return cut;
}

QString HistoryLines(const QList<UIHistoryInfo*>& messages)
{
    QString lines;
    for (const UIHistoryInfo* message : messages) {
        // The three values go in with one arg() call, so a "%2" typed in a message is not taken
        // for a place marker, as it would be with chained calls.
        lines += QStringLiteral("%1: (%2) %3\r\n")
                     .arg(message->From(), message->Time().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                          message->Body());
    }
    return lines;
}

// One object per message, in list order; create_time is in seconds, 0 for a missing time.
QString RecordJson(const QList<UIHistoryInfo*>& messages)
{
    if (messages.isEmpty())
        return QStringLiteral("[]");
    Json::Value records(Json::arrayValue);
    for (const UIHistoryInfo* message : messages) {
        Json::Value record(Json::objectValue);
        record["message"] = Utf8(message->Body());
        record["chat_id"] = Utf8(message->ChatId());
        record["from_id"] = Utf8(message->From());
        record["recorder_id"] = Utf8(message->RecordId());
        record["create_time"] = EpochSeconds(message->Time());
        record["type"] = RecordType(message->Type());
        records.append(record);
    }
    return SettingsFile::StyledText(records);
}

} // namespace

// ---- reads of other stores ----

UIUserInfo* DbUiExtendConfigServiceImpl::Agent() const
{
    DbUiService* registry = Owner();
    return registry ? registry->UserInfoService()->UserInfo() : nullptr;
}

DbUiExtendConfigServiceImpl::ChatCopy DbUiExtendConfigServiceImpl::CopyOfChat(const QString& chatId) const
{
    DbUiService* registry = Owner();
    if (!registry)
        return ChatCopy();
    // The name handed over and the type of the cast must agree, since static_cast checks nothing
    // at run time. The copy belongs to the returned holder, which frees it through ChatDeleter.
    return ChatCopy(static_cast<UIChatInfo*>(
        registry->ConversationService()->GetChatByChatId(chatId, QStringLiteral("UIChatInfo"), m_factory.get())));
}

// The result is reached through the chat, so callers keep their ChatCopy in a variable for as long
// as they read it; a temporary holder would free the chat too early.
const CommInfo* DbUiExtendConfigServiceImpl::VisitorOtherInfos(const UIChatInfo* chat)
{
    const UIChatUserInfo* visitor = chat ? chat->GetVisitorInfo() : nullptr;
    return visitor ? visitor->OtherInfos() : nullptr;
}

// Without an owner the list is left as it was. The entries are the caller's to free, which is why
// both callers pass the list of a HistoryCopies.
void DbUiExtendConfigServiceImpl::FetchHistory(const QString& chatId, QList<UIHistoryInfo*>* messages) const
{
    if (DbUiService* registry = Owner())
        registry->HistoryService()->GetHistoryListByChatId(chatId, QStringLiteral("UIHistoryInfo-list"),
                                                           m_factory.get(), messages);
}

void DbUiExtendConfigServiceImpl::AddRecordValues(const QString& body, const QString& chatId, RecordForms forms,
                                                  TemplateFill* fill) const
{
    static const QString lines = QStringLiteral("$CHAT_RECORD_RESULT");
    static const QString record = QStringLiteral("$CHAT_JSRECORD_RESULT_BASE64");
    const bool withLines = body.contains(lines);
    const bool withRecord = forms == RecordForms::LinesAndJsonRecord && body.contains(record);
    // The record is read and encoded only for a template that carries it,
    // from one copy of the history for both forms.
    if (!withLines && !withRecord)
        return;
    HistoryCopies history;
    FetchHistory(chatId, &history.messages);
    // The cut comes before either form is built, so the lines and the JSON record show the same
    // shortened texts.
    if (const int cut = CutForPost(history.messages)) {
        LogHelper::GetInstance()->WriteLog(
            __FILE__, __LINE__,
            QStringLiteral("chat %1: %2 message(s) longer than %3 characters cut in the extension post")
                .arg(chatId)
                .arg(cut)
                .arg(kPostedMessageChars));
    }
    // Base64 alone is not enough in a query, where a "+" is commonly read as a space, so there it
    // is percent-encoded as well; in a body it goes in as it is.
    if (withLines && forms == RecordForms::LinesForQuery)
        fill->Add(lines, UtilsHelper::UrlEncode(Base64OfUtf8(HistoryLines(history.messages))));
    else if (withLines)
        fill->Add(lines, Base64OfUtf8(HistoryLines(history.messages)));
    if (withRecord)
        fill->Add(record, Base64OfUtf8(RecordJson(history.messages)));
}

// The same JSON record as in the posts, but with the texts in full: CutForPost is not applied
// here.
QString DbUiExtendConfigServiceImpl::GetChatRecord(const QString& chatId)
{
    HistoryCopies history;
    FetchHistory(chatId, &history.messages);
    return RecordJson(history.messages);
}

// Two empty cases differ: with no chat, visitor or information the result is "{}", whereas an
// empty map hands a null JSON value to StyledText. Every value is written as a JSON string,
// numbers included.
QString DbUiExtendConfigServiceImpl::GetChatExtendInfo(const QString& chatId)
{
    const ChatCopy chat = CopyOfChat(chatId);
    const CommInfo* others = VisitorOtherInfos(chat.get());
    if (!others)
        return QStringLiteral("{}");
    Json::Value info; // stays null when there is nothing to tell
    const QMap<QString, QString> values = others->InfoMap();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        info[Utf8(it.key())] = Utf8(it.value());
    return SettingsFile::StyledText(info);
}

// ---- templates ----

CExtendInfo* DbUiExtendConfigServiceImpl::PreparePost(const QString& key, QString* body) const
{
    // Callers rely on a non-null result having attributes and read them unchecked. On null, body
    // is left untouched.
    CExtendInfo* definition = m_definitions.value(key, nullptr);
    if (!definition || !definition->GetAttrInfo())
        return nullptr;
    const CommInfo* attributes = definition->GetAttrInfo();
    if (attributes->GetValueByKey(QStringLiteral("enable")) != QLatin1String("1"))
        return nullptr;
    // An unusable template name is no reason to stop: body becomes empty and the post still goes
    // ahead with its definition.
    const QString path = ExtendFilePath(attributes->GetValueByKey(QStringLiteral("tpl")));
    *body = path.isEmpty() ? QString() : TemplateText(path);
    return definition;
}

QString DbUiExtendConfigServiceImpl::TemplateText(const QString& path) const
{
    // Time and size are taken before the text is read. Should the file change in between, the
    // remembered stamp is the older one, so the next call sees a difference and reads again.
    const QFileInfo file(path);
    // A missing file counts as size -1 and is remembered with an empty text; once it exists its
    // size is 0 or more, which no longer matches.
    const QDateTime modified = file.exists() ? file.lastModified() : QDateTime();
    const qint64 size = file.exists() ? file.size() : -1;
    QMutexLocker lock(&m_templatesLock);
    const auto known = m_templates.constFind(path);
    if (known != m_templates.constEnd() && known->modified == modified && known->size == size)
        return known->text;
    TemplateRead read;
    read.text = size >= 0 ? UtilsHelper::ReadFile(path) : QString();
    read.modified = modified;
    read.size = size;
    m_templates.insert(path, read);
    return read.text;
}

// Address "A", user "u1", token "t1" and body "x=2" give "A?userName=u1&check=t1&x=2". The address
// must have no query of its own, because "?" is put in here, and the body must come already
// encoded as name=value pairs, because it is appended unchanged.
QString DbUiExtendConfigServiceImpl::BuildRequestAddress(const QString& address, const QString& body) const
{
    const UIUserInfo* agent = Agent();
    const QString userId = agent ? agent->UserId() : QString();
    const QString token = agent ? agent->Token() : QString();
    // One pass: a "%" in any value is never read as a place marker.
    return QStringLiteral("%1?userName=%2&check=%3&%4")
        .arg(address, UtilsHelper::UrlEncode(userId), UtilsHelper::UrlEncode(token), body);
}

// Order and card-order posts: the filled template travels in the request
// address, so every value is percent-encoded for a query.
void DbUiExtendConfigServiceImpl::PostForm(const QString& key, CommInfo* form, const QString& visitorId,
                                           const QString& staticId, const QString& chatId)
{
    if (!form)
        return;
    QString body;
    const CExtendInfo* definition = PreparePost(key, &body);
    if (!definition)
        return;
    // Orders differ from card orders in three ways: they may carry the history lines, read their
    // address from order_url instead of submit_url, and go out through another agent call.
    const bool isOrder = key == QLatin1String("order");
    const UIUserInfo* agent = Agent();
    TemplateFill fill;
    auto add = [&fill](const char* placeholder, const QString& value) {
        fill.Add(QLatin1String(placeholder), UtilsHelper::UrlEncode(value));
    };
    add("$REALNAME", agent ? agent->RealName() : QString());
    add("$USERNAME", agent ? agent->UserId() : QString());
    add("$COMPANY_ID", agent ? agent->CompanyId() : QString());
    add("$CHATID", chatId);
    add("$VISITOR_ID", visitorId);
    add("$VISITOR_STATIC_ID", staticId);
    add("$CURRENT_DATETIME", CurrentDateTimeText());
    if (isOrder)
        AddRecordValues(body, chatId, RecordForms::LinesForQuery, &fill);
    // The definition maps a form field to its placeholder: with an entry tel = $TEL, the form's
    // value for tel, percent-encoded, goes where the template says $TEL.
    if (const CommInfo* placeholders = definition->GetExtendInfo()) {
        const QMap<QString, QString> entries = placeholders->InfoMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            fill.Add(it.value(), UtilsHelper::UrlEncode(form->GetValueByKey(it.key())));
    }
    const CommInfo* attributes = definition->GetAttrInfo();
    const QString address = BuildRequestAddress(
        attributes->GetValueByKey(isOrder ? QStringLiteral("order_url") : QStringLiteral("submit_url")),
        fill.Apply(body));

    // Loaded once, so the check and the call use the same pointer even if ProtocolAgent() sets
    // another in between.
    IBaseProtocolAgent* protocol = m_agent.load();
    if (!protocol)
        return;
    if (isOrder)
        protocol->PostHttpOrderExtendData(address, QString(), visitorId, chatId);
    else
        protocol->PostHttpCardOrderExtendData(address, QString(), visitorId, staticId, chatId);
}

void DbUiExtendConfigServiceImpl::ExtendPostOrderInfo(CommInfo* form, const QString& visitorId,
                                                      const QString& staticId, const QString& chatId)
{
    PostForm(QStringLiteral("order"), form, visitorId, staticId, chatId);
}

void DbUiExtendConfigServiceImpl::ExtendPostCardOrderInfo(CommInfo* form, const QString& visitorId,
                                                          const QString& staticId, const QString& chatId)
{
    PostForm(QStringLiteral("cardorder"), form, visitorId, staticId, chatId);
}

void DbUiExtendConfigServiceImpl::ExtendPostCardOrderInfo(const QString& chatId)
{
    // The visitor's other information stands in for the form, and both ids come from the visitor.
    // The chat copy must outlive the call, since all of these are read through it.
    const ChatCopy chat = CopyOfChat(chatId);
    const UIChatUserInfo* visitor = chat ? chat->GetVisitorInfo() : nullptr;
    if (!visitor || !visitor->OtherInfos())
        return;
    ExtendPostCardOrderInfo(visitor->OtherInfos(), visitor->UserId(), visitor->StaticId(), chatId);
}

void DbUiExtendConfigServiceImpl::ExtendInfoPost(const UICardInfo& card, const QString& visitorId, bool flag,
                                                 const QString& autoSave)
{
    // The key only steers how the other overload treats field values and which agent call it uses;
    // the definition is "ext" for both.
    const QString key = IsCardInfoExtByKey(QStringLiteral("cardinfo")) ? QStringLiteral("cardinfo")
                                                                       : QStringLiteral("ext");
    ExtendInfoPost(key, card, visitorId, flag, autoSave);
}

void DbUiExtendConfigServiceImpl::ExtendInfoPost(const QString& key, const UICardInfo& card,
                                                 const QString& visitorId, bool flag, const QString& autoSave)
{
    DbUiService* registry = Owner();
    const QString chatId = registry ? registry->ConversationService()->GetChatIdByViewId(visitorId) : QString();
    QString body;
    const CExtendInfo* definition = PreparePost(QStringLiteral("ext"), &body);
    if (!definition)
        return;
    const CommInfo* attributes = definition->GetAttrInfo();
    const QString defaultValue = attributes->GetValueByKey(QStringLiteral("extDefaultValue"));
    const bool cardInfo = key == QLatin1String("cardinfo");
    const UIUserInfo* agent = Agent();

    QString token;
    if (const CommInfo* data = definition->GetDataInfo()) {
        token = UtilsHelper::CreateLoginToken(data->GetValueByKey(QStringLiteral("uid")),
                                              data->GetValueByKey(QStringLiteral("userName")),
                                              data->GetValueByKey(QStringLiteral("password")));
    }
    TemplateFill fill;
    fill.Add(QStringLiteral("$TOKEN"), token);
    fill.Add(QStringLiteral("$REALNAME"), agent ? agent->RealName() : QString());
    fill.Add(QStringLiteral("$USERNAME"), agent ? agent->UserId() : QString());
    fill.Add(QStringLiteral("$VISITOR_STATIC_ID"), card.VisitorStaticId());
    fill.Add(QStringLiteral("$COMPANY_ID"), agent ? agent->CompanyId() : QString());
    fill.Add(QStringLiteral("$CHATID"), chatId);
    fill.Add(QStringLiteral("$VISITOR_ID"), visitorId);
    fill.Add(QStringLiteral("$IS_AUTOSYSTEMSAVE"), autoSave);
    fill.Add(QStringLiteral("$CURRENT_DATETIME"), CurrentDateTimeText());
    // The flag is inverted: true gives "0" and false gives "1".
    fill.Add(QStringLiteral("$IS_ADD"), flag ? QStringLiteral("0") : QStringLiteral("1"));
    AddRecordValues(body, chatId, RecordForms::LinesAndJsonRecord, &fill);
    if (body.contains(QLatin1String("$CHAT_EXTENDINFO_BASE64")))
        fill.Add(QStringLiteral("$CHAT_EXTENDINFO_BASE64"), Base64OfUtf8(GetChatExtendInfo(chatId)));

    const ChatCopy chat = CopyOfChat(chatId);
    const CommInfo* others = VisitorOtherInfos(chat.get());
    if (const CommInfo* placeholders = definition->GetExtendInfo()) {
        const QMap<QString, QString> entries = placeholders->InfoMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            // The visitor's information goes first and the card fills the gaps: an empty value
            // there and "Berlin" on the card give "Berlin".
            QString value = others ? others->GetValueByKey(it.key()) : QString();
            if (value.isEmpty())
                value = card.GetValueByKey(it.key());
            // For "cardinfo" a value empty in both places becomes extDefaultValue exactly as
            // configured, and other values are percent-encoded; for any other key the value goes
            // in raw, even when empty.
            if (cardInfo)
                value = value.isEmpty() ? defaultValue : UtilsHelper::UrlEncode(value);
            fill.Add(it.value(), value);
        }
    }
    // A non-null others was reached through chat, so chat needs no check of its own here. Without
    // it these five placeholders are given no value at all.
    if (others) {
        fill.Add(QStringLiteral("$REFER"),
                 UtilsHelper::UrlEncode(others->GetValueByKey(QStringLiteral("refer_page_url"))));
        fill.Add(QStringLiteral("$CHATURL"), UtilsHelper::UrlEncode(chat->ChatUrl()));
        fill.Add(QStringLiteral("$FISTURL"), UtilsHelper::UrlEncode(others->GetValueByKey(QStringLiteral("firstUrl"))));
        fill.Add(QStringLiteral("$SEARCHHOST"),
                 UtilsHelper::UrlEncode(others->GetValueByKey(QStringLiteral("searching"))));
        fill.Add(QStringLiteral("$KEYWORD"), UtilsHelper::UrlEncode(others->GetValueByKey(QStringLiteral("keyWord"))));
    }
    body = fill.Apply(body);

    const QString submitUrl = attributes->GetValueByKey(QStringLiteral("submit_url"));
    // isHttps is tested first, so it wins over "cardinfo": such a post then goes out with the
    // configured user name and password instead of through the card call.
    if (attributes->GetValueByKey(QStringLiteral("isHttps")) == QLatin1String("1")) {
        SendPostExtendData(submitUrl, body, visitorId, chatId,
                           attributes->GetValueByKey(QStringLiteral("app_username")),
                           attributes->GetValueByKey(QStringLiteral("app_password")));
    } else if (cardInfo) {
        SendPostCardInfoExtendData(submitUrl, body, visitorId, chatId);
    } else {
        SendPostExtendData(submitUrl, body, visitorId, chatId);
    }
}

void DbUiExtendConfigServiceImpl::ChatExtendInfoPost(const QString& first, const QString& chatId)
{
    QString body;
    const CExtendInfo* definition = PreparePost(QStringLiteral("chat"), &body);
    if (!definition)
        return;
    // With an unknown chat or visitor, others is null: the placeholders are filled with empty
    // texts and the post is still made. Values go in unencoded.
    const ChatCopy chat = CopyOfChat(chatId);
    const CommInfo* others = VisitorOtherInfos(chat.get());
    TemplateFill fill;
    if (const CommInfo* placeholders = definition->GetExtendInfo()) {
        const QMap<QString, QString> entries = placeholders->InfoMap();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            fill.Add(it.value(), others ? others->GetValueByKey(it.key()) : QString());
    }
    SendPostChatExtendData(definition->GetAttrInfo()->GetValueByKey(QStringLiteral("submit_url")),
                           fill.Apply(body), first, chatId);
}

// ---- agent calls ----

void DbUiExtendConfigServiceImpl::SendPostExtendData(const QString& url, const QString& body,
                                                     const QString& visitorId, const QString& chatId)
{
    // A missing agent or an empty address drops the post silently; the caller is not told.
    IBaseProtocolAgent* protocol = m_agent.load();
    if (protocol && !url.isEmpty())
        protocol->PostHttpExtendData(url, body, visitorId, chatId);
}

void DbUiExtendConfigServiceImpl::SendPostExtendData(const QString& url, const QString& body,
                                                     const QString& visitorId, const QString& chatId,
                                                     const QString& userName, const QString& password)
{
    IBaseProtocolAgent* protocol = m_agent.load();
    if (protocol && !url.isEmpty())
        protocol->PostHttpsData(url, body, QString(), visitorId, chatId, userName, password);
}

void DbUiExtendConfigServiceImpl::SendPostChatExtendData(const QString& url, const QString& body,
                                                         const QString& first, const QString& chatId)
{
    if (IBaseProtocolAgent* protocol = m_agent.load())
        protocol->PostHttpChatExtendData(url, body, first, chatId);
}

void DbUiExtendConfigServiceImpl::SendPostCardInfoExtendData(const QString& url, const QString& body,
                                                             const QString& visitorId, const QString& chatId)
{
    // Reached from ExtendInfoPost for "cardinfo" when isHttps is not "1".
    if (IBaseProtocolAgent* protocol = m_agent.load())
        protocol->PostHttpCardInfoExtendData(url, body, visitorId, chatId);
}
