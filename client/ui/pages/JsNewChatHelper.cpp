/*
 * Turns messages, system lines, fonts and visitor details into updates of one chat page. An update
 * goes through CallJs either as a finished script or, from CallDirectly and SendRecord, as a short
 * unique name whose content waits in m_directCalls or m_visitorLines. RunScript looks the name up,
 * tries to change the page through UIWebView and falls back to the matching script when that
 * fails. Both kinds pass through the same queue, which keeps them in order. JsInit has to come
 * before AttachWebView, since Load does nothing without an item.
 */
#include "JsNewChatHelper.h"

#include "AnswerBodies.h"

#include "DbUiCacheService.h"
#include "DbUiEmotionService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IUIController.h"
#include "JsonHelper.h"
#include "MChatItemData.h"
#include "MMessageItemData.h"
#include "MobileNumberMask.h"
#include "ShownName.h"
#include "UICommonDataModel.h"
#include "UIEmotion.h"
#include "UISingleton.h"
#include "UITrackInfo.h"
#include "UIUserInfo.h"
#include "UtilsHelper.h"

#include <QDateTime>
#include <QHash>

#include <json/value.h>

namespace {

// Emotion keys are matched in the escaped text, so keys beside markup characters still match.
QString EscapeHtml(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    // toHtmlEscaped leaves the apostrophe alone, but ReplaceEmotions puts the picture's path into
    // an attribute quoted with apostrophes, which an unescaped one would end.
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QString ReadConfig(const QString& key, const QString& defaultValue)
{
    return UISingleton<IUIController>::GetInstance()->GetConfigValue(key, defaultValue);
}

UIUserInfo* LoggedInUser()
{
    // Read afresh for each use, so that a later login is seen. The result may be null, and each
    // caller here tests for it.
    return DbUiService::GetInstance()->UserInfoService()->UserInfo();
}

// The transcript's tree of line blocks, as chat.js lays it out.
const int kLineBlockFanOut = 16;
// Lines and system lines go into the same tree with these two values. They have to stay in step
// with chat.js, because a line can also reach the page by script.
const int kLineBlockLevels = 3;

bool IsCjkLetter(ushort code)
{
    // The test sees single UTF-16 units. Ideographs beyond 0xffff come as surrogate pairs, which
    // lie in none of these ranges, so they count towards a run; that only sends more lines by
    // script.
    return (code >= 0x2e80 && code <= 0x9fff) || (code >= 0xac00 && code <= 0xd7af) || (code >= 0xf900 && code <= 0xfaff)
           || (code >= 0xff00 && code <= 0xffef);
}

// A run the page would break (TvTextBreaks.hasLongRun). Fewer characters end
// a run here than there, so no text the page breaks is missed.
bool HasLongTextRun(const QString& text)
{
    // Counts the characters since the last space, line break or CJK character. 24 letters, a space
    // and 24 more give false; 25 letters in a row give true.
    int run = 0;
    for (const QChar c : text) {
        const ushort code = c.unicode();
        const bool ends = code == ' ' || (code >= '\t' && code <= '\r') || IsCjkLetter(code);
        run = ends ? 0 : run + 1;
        if (run >= 25)
            return true;
    }
    return false;
}

// A line body's text as the page's breaking sees it: the emotion pictures'
// tags taken out (the text around them is escaped, so every "<" starts one).
// Entities stay, which only makes runs longer.
QString BodyText(const QString& body)
{
    QString text;
    text.reserve(body.size());
    // "ab<img src='x'></img>cd" becomes "abcd", so the text on both sides of a picture counts as
    // one run.
    bool inTag = false;
    for (const QChar c : body) {
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (!inTag)
            text += c;
        else if (c == QLatin1Char('>'))
            inTag = false;
    }
    return text;
}

// A name the page puts in an isolating element of its own (kDirectional of chat.js).
bool HasDirectionalLetter(const QString& text)
{
    for (const QChar c : text) {
        const ushort code = c.unicode();
        // 0xd802 and 0xd83a are the first halves of surrogate pairs. They stand for U+10800 to
        // U+10BFF and U+1E800 to U+1EBFF, which a test of single units can't see whole.
        if ((code >= 0x0590 && code <= 0x08ff) || (code >= 0xfb1d && code <= 0xfdff) || (code >= 0xfe70 && code <= 0xfeff)
            || code == 0x200e || code == 0x200f || code == 0x061c || (code >= 0x202a && code <= 0x202e)
            || (code >= 0x2066 && code <= 0x2069) || code == 0xd802 || code == 0xd83a)
            return true;
    }
    return false;
}

// Text whose characters the markup parser would change (line ends, NUL).
bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        // Tab and line feed count too, so a system text of two lines goes to the page by script.
        if (c.unicode() < 0x20)
            return true;
    }
    return false;
}

} // namespace

JsNewChatHelper::JsNewChatHelper() = default;

JsNewChatHelper::~JsNewChatHelper() = default;

// ---- identity and set-up ----

void JsNewChatHelper::JsSetUserInfo(const QString& userId, const QString& displayName)
{
    m_userId = userId;
    m_displayName = displayName;
    SendUserInfo();
}

void JsNewChatHelper::SendUserInfo()
{
    // The page always learns the logged-in agent, whatever the caller passed.
    UIUserInfo* user = LoggedInUser();
    // Without a logged-in user both values are sent empty rather than left out, which also clears
    // an agent the page knew before.
    const QString userId = user ? user->UserId() : QString();
    const QString name = PageName(user ? user->RealName() : QString());
    const QString script = JsCall(QStringLiteral("JsSetUserInfo"),
                                  {JsonObjectText({{QStringLiteral("userid"), userId}, {QStringLiteral("name"), name}})});
    // The page reads the agent from the body, where its function puts him too.
    CallDirectly(QStringLiteral("JsSetUserInfo"), [script] { return script; }, [userId, name](UIWebView* view) {
        // If the second attribute can't be set after the first, RunScript still sends the whole
        // script, so the page does not keep an id without its name.
        return view->SetElementAttribute(QStringLiteral("body"), QStringLiteral("data-agentid"), userId)
               && view->SetElementAttribute(QStringLiteral("body"), QStringLiteral("data-agentname"), name);
    });
}

void JsNewChatHelper::JsInit(MChatItemData* item)
{
    if (!item) {
        m_item.reset();
        return;
    }
    // Load, DelegateLinks, LineSide and JsCurrentChatRecorder work from this item; a null item
    // passed to JsInit drops it and so turns the first two off.
    m_item.reset(new MChatItemData(*item));
    QString type;
    switch (item->GetItemType()) {
    case E_CHATITEMTYPE_COLLEAGUE:
        type = QStringLiteral("customer");
        break;
    case E_CHATITEMTYPE_VISITOR:
        type = QStringLiteral("visitor");
        break;
    case E_CHATITEMTYPE_MONITOR:
        type = QStringLiteral("monitor");
        break;
    // A notice gets no jsInit call, only its link handling. JsInit and AttachWebView both ask for
    // it, so it is set up by whichever finds both the item and the view in place.
    case E_CHATITEMTYPE_NOTICE:
        DelegateLinks();
        return;
    default:
        return;
    }
    // The member "searchengineid" carries what GetEngineNameById returns for the id, not the id
    // itself.
    const QString engine = DbUiService::GetInstance()->SystemConfigService()->GetEngineNameById(
        item->GetValueByKey(QStringLiteral("SearchEngineId")));
    const QMap<QString, QString> info{
        {QStringLiteral("type"), type},
        {QStringLiteral("userid"), item->GetUserId()},
        {QStringLiteral("name"), PageName(item->GetName())},
        {QStringLiteral("customerid"), item->GetValueByKey(QStringLiteral("CustomerID"))},
        {QStringLiteral("customername"), PageName(item->GetValueByKey(QStringLiteral("CustomerName")))},
        {QStringLiteral("searchengineid"), engine}};
    const QString chatUserId = item->GetUserId();
    const QString script = JsCall(QStringLiteral("jsInit"), {JsonObjectText(info)});
    // The direct way writes only the type and the chat's user id; the other four members travel in
    // the script alone. A member the page must have in both cases needs an attribute here too.
    CallDirectly(QStringLiteral("jsInit"), [script] { return script; }, [type, chatUserId](UIWebView* view) {
        return view->SetElementAttribute(QStringLiteral("body"), QStringLiteral("data-chattype"), type)
               && view->SetElementAttribute(QStringLiteral("body"), QStringLiteral("data-chatuserid"), chatUserId);
    });
}

void JsNewChatHelper::DelegateLinks()
{
    UIWebView* view = WebView();
    if (!view || !m_item || m_item->GetItemType() != E_CHATITEMTYPE_NOTICE)
        return;
    // A page of its own opens its links in the desktop's browser, not in the view.
    view->DelegateLinks();
    // DelegateLinks can run more than once for the same view. Without UniqueConnection each run
    // would add a connection, and one click would open the address several times.
    connect(view, &UIWebView::S_LinkClicked, this, &JsNewChatHelper::R_NewsOnLinkClicked, Qt::UniqueConnection);
}

void JsNewChatHelper::AttachWebView(UIWebView* view, const QString& path)
{
    // Binding comes first because DelegateLinks and Load both take the view from WebView() and do
    // nothing while it is null.
    BindWebView(view, QStringLiteral("chatHistory"));
    DelegateLinks();
    Load(path);
}

void JsNewChatHelper::Load(const QString& path)
{
    UIWebView* view = WebView();
    if (!m_item || !view)
        return;
    // A notice's path is read as a URL. For the other types it is a file path, where fromLocalFile
    // keeps characters such as "#" as part of the name instead of starting a fragment.
    if (m_item->GetItemType() == E_CHATITEMTYPE_NOTICE)
        view->Load(QUrl(path));
    else
        view->Load(QUrl::fromLocalFile(path));
}

void JsNewChatHelper::IsLoadFinished()
{
    // A new page asks the names again.
    m_pageNames.clear();
    // The page has to count as loaded before SendUserInfo, or that call would join the queue
    // behind the waiting ones. In this order the page knows the agent before RunPending brings the
    // first lines.
    MarkLoaded();
    SendUserInfo();
    RunPending();
}

// ---- messages ----

void JsNewChatHelper::AddSendMessage(MMessageItemData* message)
{
    // With received false, a picture's file name goes to the page as it stands, and no download is
    // started.
    JsChatRecord record;
    if (FillRecord(message, false, &record))
        SendRecord(record);
}

void JsNewChatHelper::AddReceiveMessage(MMessageItemData* message)
{
    JsChatRecord record;
    if (FillRecord(message, true, &record))
        SendRecord(record);
}

bool JsNewChatHelper::FillRecord(MMessageItemData* message, bool received, JsChatRecord* record)
{
    // On false the caller sends nothing, even though the id, sender and time may be filled in
    // already. senderDisplayName is left empty for RunScript to fill when the line is run.
    if (!message)
        return false;
    record->messageId = message->GetMsgId();
    record->sendId = message->GetFromUserId();
    record->time = message->GetMsgTime().toString(QStringLiteral("hh:mm:ss"));
    const QString loading = ImagesPath() + QStringLiteral("loading.gif");
    switch (static_cast<EMESSAGETYPE>(message->GetMsgType())) {
    case E_MSG_MESSAGE:
        record->msgType = QStringLiteral("message");
        // The text is cut before it is escaped and given its pictures. Cut afterwards, it could
        // end inside an entity such as "&amp;" or inside an img tag.
        record->body = ReplaceEmotions(PageBody(message->GetContent()));
        return true;
    case E_MSG_FILE:
        record->fileUrl = message->GetFileName();
        // A received file that is an image is shown as a picture; one the agent sent stays a file
        // line. The address must be handed to DownloadPictureUrl before fileUrl is overwritten
        // with the loading picture, and the download gets the same id as the line.
        if (received && UtilsHelper::IsImageUrl(record->fileUrl)) {
            record->msgType = QStringLiteral("screenShots");
            DownloadPictureUrl(record->messageId, record->fileUrl);
            record->fileUrl = loading;
        } else {
            record->msgType = QStringLiteral("file");
        }
        return true;
    case E_MSG_SCREENSHOTS:
        record->msgType = QStringLiteral("screenShots");
        record->fileUrl = message->GetFileName();
        if (received) {
            DownloadPictureUrl(record->messageId, record->fileUrl);
            record->fileUrl = loading;
        }
        return true;
    default:
        return false;
    }
}

QString JsNewChatHelper::RecordCall(const JsChatRecord& record)
{
    return JsCall(QStringLiteral("JsSetHistoryRecode"), {JsonObjectText(record.ToMap())});
}

QString JsNewChatHelper::LineSide(QString sendId)
{
    // "customer" is the logged-in agent's own side, "colleague" another agent in a visitor or
    // monitor chat, and "visitor" everyone else. So the partner in a chat between colleagues also
    // gets "visitor", as does a line without a sender.
    UIUserInfo* user = LoggedInUser();
    if (!sendId.isEmpty() && user && sendId == user->UserId())
        return QStringLiteral("customer");
    const int type = m_item ? m_item->GetItemType() : 0;
    if (sendId.isEmpty() || (type != E_CHATITEMTYPE_VISITOR && type != E_CHATITEMTYPE_MONITOR)
        || sendId == m_item->GetUserId())
        return QStringLiteral("visitor");
    // The agent who holds the chat, or one the agent knows as a colleague.
    const bool agent = sendId == m_item->GetValueByKey(QStringLiteral("CustomerID"))
        || UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(sendId);
    return agent ? QStringLiteral("colleague") : QStringLiteral("visitor");
}

void JsNewChatHelper::SendRecord(const JsChatRecord& record)
{
    UIUserInfo* user = LoggedInUser();
    // The agent's own lines go out as finished scripts. Other lines wait as records, so that name
    // and side are settled only when the line is run. Without a user every line takes this way.
    // TakesCalls is tested first because a record stored for a call that CallJs does not keep
    // would stay in the map for good.
    if (TakesCalls() && (record.sendId.isEmpty() || !user || record.sendId != user->UserId())) {
        // Not a script: RunScript finds it among the lines before anything runs.
        const QString name = QStringLiteral("visitor line %1 (%2)").arg(++m_lineNames).arg(record.messageId);
        // Stored before CallJs, which may run the name at once on a ready page; RunScript would
        // then take an unknown name for a script.
        m_visitorLines.insert(name, record);
        CallJs(name);
        return;
    }
    CallJs(RecordCall(record));
}

void JsNewChatHelper::CallDirectly(const QString& function, std::function<QString()> script,
                                   std::function<bool(UIWebView*)> apply)
{
    // script writes out the page call when it is needed, and apply makes the change through the
    // view and returns whether it worked. Both may run long after the caller has returned, so they
    // must hold their values by copy. Capturing this is possible because the map holding them
    // belongs to the same object.
    if (!TakesCalls())
        return;
    // Not a script: RunScript finds it among the direct calls before anything runs.
    const QString name = QStringLiteral("page call %1 (%2)").arg(++m_lineNames).arg(function);
    m_directCalls.insert(name, {std::move(script), std::move(apply)});
    CallJs(name);
}

QString JsNewChatHelper::QueuedCall(const QString& queued) const
{
    // Only looks the entry up and leaves it in its map, so a waiting call can be listed and still
    // be run later. Text found in neither map is a script already.
    const auto direct = m_directCalls.constFind(queued);
    if (direct != m_directCalls.constEnd())
        return direct.value().script();
    const auto line = m_visitorLines.constFind(queued);
    return line == m_visitorLines.constEnd() ? queued : RecordCall(line.value());
}

void JsNewChatHelper::RunScript(const QString& script)
{
    const auto direct = m_directCalls.find(script);
    if (direct != m_directCalls.end()) {
        // The call is copied out before the erase, which ends the iterator's use, and each name is
        // run once.
        const DirectCall call = direct.value();
        m_directCalls.erase(direct);
        UIWebView* view = WebView();
        // A change that apply made only in part is followed by the full script, so script and
        // apply must lead to the same state and bear being run one after the other.
        if (!view || !call.apply(view))
            BaseJsCommonHelper::RunScript(call.script());
        return;
    }
    const auto line = m_visitorLines.find(script);
    if (line == m_visitorLines.end()) {
        BaseJsCommonHelper::RunScript(script);
        return;
    }
    JsChatRecord record = line.value();
    m_visitorLines.erase(line);
    // The name as the page would ask it now; lines that go either way show the same one.
    if (record.senderDisplayName.isEmpty())
        record.senderDisplayName = SenderName(record);
    // The side is worked out only now, so a sender who became known as a colleague while the line
    // waited is shown as one.
    if (!AppendLineDirectly(record, LineSide(record.sendId)))
        BaseJsCommonHelper::RunScript(RecordCall(record));
}

QString JsNewChatHelper::SenderName(const JsChatRecord& record)
{
    if (record.sendId.isEmpty())
        return QString();
    // Each sender is looked up once per page load: the answer stays in m_pageNames until
    // IsLoadFinished clears it, so a name changed in between is not seen. A sender without a name
    // is shown by his id.
    auto found = m_pageNames.constFind(record.sendId);
    if (found == m_pageNames.constEnd()) {
        const QString name = GetDisplayNameById(record.sendId);
        found = m_pageNames.insert(record.sendId, name.isEmpty() ? record.sendId : name);
    }
    return found.value();
}

bool JsNewChatHelper::AppendLineDirectly(const JsChatRecord& record, const QString& side)
{
    UIWebView* view = WebView();
    if (!view)
        return false;
    // Handed-over lines keep their type text as it came, so a plain message may also carry "1"
    // here. Files and pictures go by script.
    if (record.msgType != QLatin1String("message") && record.msgType != QLatin1String("1"))
        return false;
    // chat.js makes a head's name one line.
    const QString name = ShownName::OneLine(record.senderDisplayName);
    const QString head = name + QStringLiteral("  ") + record.time;
    // Whatever the page would treat in a way of its own is left to its script: names to isolate,
    // characters the parser changes, and runs to break. The body is tested without its tags, or a
    // picture's path would count as a long run.
    if (HasDirectionalLetter(name) || HasControlCharacter(head) || HasControlCharacter(record.messageId)
        || HasLongTextRun(BodyText(record.body)))
        return false;
    // The classes chat.js gives a line of that side.
    const QString classes = side == QLatin1String("colleague") ? QStringLiteral("line customer colleague")
                                                                : QStringLiteral("line visitor");
    // The body goes in unescaped because ReplaceEmotions has escaped it already; id and head are
    // escaped here. One arg call with four values fills all places in a single pass, so a "%2"
    // typed into a message stays as typed.
    const QString markup = QStringLiteral("<div class=\"%4\" data-msgid=\"%1\"><div class=\"head\">%2</div>"
                                          "<div class=\"content\">%3</div></div>")
                               .arg(record.messageId.toHtmlEscaped(), head.toHtmlEscaped(), record.body, classes);
    // After a false RunScript adds the line by script, so false has to mean that nothing was
    // added, or the line would show twice.
    if (!view->AppendInTree(QStringLiteral("records"), QStringLiteral("<div class=\"block\"></div>"), kLineBlockFanOut,
                            kLineBlockLevels, markup))
        return false;
    Log(__LINE__, QStringLiteral("line %1 put into the page").arg(record.messageId));
    return true;
}

void JsNewChatHelper::AddTransferMessages(const QString& hexText)
{
    QList<AnswerBodies::Fields> elements;
    if (!AnswerBodies::ReadHandedOverHistory(hexText, &elements)) {
        Log(__LINE__, QStringLiteral("handed-over history is no JSON array, ignored"));
        return;
    }
    const QString loading = ImagesPath() + QStringLiteral("loading.gif");
    for (const AnswerBodies::Fields& element : elements) {
        JsChatRecord record;
        // The id is made here, and for a picture the download gets the same one as the line.
        record.messageId = UtilsHelper::CreateUuid();
        record.sendId = element.value(QStringLiteral("from"));
        // The sender's id serves as the name. When it isn't empty, RunScript finds the name set
        // and does not look it up.
        record.senderDisplayName = PageName(record.sendId);
        record.msgType = element.value(QStringLiteral("type"));
        record.time = element.value(QStringLiteral("time"));
        const QString body = element.value(QStringLiteral("body"));
        switch (UtilsHelper::GetMessageTypeByString(record.msgType)) {
        case E_MSG_MESSAGE:
            // Numbers are masked before the cut, which could otherwise leave part of a number at
            // the end that is no longer recognised as one. Escaping comes last, inside
            // ReplaceEmotions.
            record.body = ReplaceEmotions(PageBody(MaskMobileNumbers(body)));
            break;
        case E_MSG_FILE:
            record.fileUrl = body;
            break;
        case E_MSG_SCREENSHOTS:
            DownloadPictureUrl(record.messageId, body);
            record.fileUrl = loading;
            break;
        default:
            // An element of another type is still sent, with its type, sender and time but without
            // body or address.
            break;
        }
        SendRecord(record);
    }
}

QString JsNewChatHelper::ReplaceEmotions(const QString& text)
{
    // The result is markup and must not be escaped again.
    const QString escaped = EscapeHtml(text);
    const QMap<QString, UIEmotion*> emotions = DbUiService::GetInstance()->EmotionService()->GetEmtionMap();
    if (emotions.isEmpty())
        return escaped;

    // Keys by their first character, each list in ascending key order.
    struct Entry
    {
        QString key;
        QString picture;
    };
    // Grouping by first character means each place in the text is compared with a few keys instead
    // of the whole map. The lists keep the map's order, in which a key comes before longer ones
    // that begin with it: with ":)" and ":))" both known, ":))" gives the first picture followed
    // by ")".
    QHash<QChar, QList<Entry>> byFirst;
    const QString folder = UtilsHelper::GetAppDirPath() + QStringLiteral("/Emotion/");
    for (auto it = emotions.cbegin(); it != emotions.cend(); ++it) {
        const QString key = EscapeHtml(it.key());
        // An empty key has no first character to file it under, and a null emotion has no picture.
        if (key.isEmpty() || !it.value())
            continue;
        const QString picture =
            QStringLiteral("<img src='%1'></img>").arg(EscapeHtml(folder + it.value()->IconName()));
        byFirst[key.at(0)].append({key, picture});
    }

    QString out;
    out.reserve(escaped.size());
    int i = 0;
    // With the key "<3", the text "a<3" is scanned as "a&lt;3". The "a" is copied; at index 1 the
    // five characters "&lt;3" match, the picture is added and i moves to 6, the end. Pictures go
    // only to out, which is not scanned, so no key can match inside an inserted tag.
    while (i < escaped.size()) {
        const auto found = byFirst.constFind(escaped.at(i));
        bool replaced = false;
        if (found != byFirst.cend()) {
            for (const Entry& entry : found.value()) {
                if (escaped.midRef(i, entry.key.size()) == entry.key) {
                    out += entry.picture;
                    i += entry.key.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += escaped.at(i++);
    }
    return out;
}

// ---- system lines ----

void JsNewChatHelper::AddSystemInfo(const QString& text)
{
    // Cut once, so that the script and the direct way show the same text.
    const QString body = PageBody(text);
    CallDirectly(
        QStringLiteral("AddSystemInfo"), [body] { return JsCall(QStringLiteral("AddSystemInfo"), {JsonText(body)}); },
        [this, body](UIWebView*) { return AppendSystemLineDirectly(body); });
}

bool JsNewChatHelper::AppendSystemLineDirectly(const QString& text)
{
    UIWebView* view = WebView();
    // The page's own function breaks the line at "</br>", isolates names
    // set between U+2068 and U+2069, and breaks long runs.
    if (!view || text.contains(QLatin1String("</br>")) || HasControlCharacter(text) || HasLongTextRun(text))
        return false;
    for (const QChar c : text) {
        if (c.unicode() >= 0x2066 && c.unicode() <= 0x2069)
            return false;
    }
    // An ordinary text line has nothing left to treat but its markup characters, so escaping it is
    // enough here.
    const QString markup = QStringLiteral("<div class=\"system\">%1</div>").arg(text.toHtmlEscaped());
    return view->AppendInTree(QStringLiteral("records"), QStringLiteral("<div class=\"block\"></div>"),
                              kLineBlockFanOut, kLineBlockLevels, markup);
}

void JsNewChatHelper::AddSystemLog(const QString& text)
{
    // A setting that is absent reads as "1", and only "0" turns these lines off.
    if (ReadConfig(QStringLiteral("autosavecardtip"), QStringLiteral("1")) != QLatin1String("0"))
        AddSystemInfo(text);
}

QString JsNewChatHelper::ChatActionLine(int action, const QString& name, const QDateTime& at)
{
    // A time that isn't valid, such as a default-made QDateTime, stands for the present moment.
    const QString now = (at.isValid() ? at : QDateTime::currentDateTime()).toString(QStringLiteral("MM-dd hh:mm:ss"));
    switch (action) {
    case 0:
        // The name is cut first and isolated afterwards; the other way round, the cut could drop
        // the mark that ends the isolation.
        return QStringLiteral("%1 %2正在和您进行对话...").arg(now, ShownName::Isolated(PageName(name)));
    case 1:
        return QStringLiteral("%1 对话转移成功。").arg(now);
    case 2:
        return QStringLiteral("%1 您正在邀请%2进行对话...").arg(now, ShownName::Isolated(PageName(name)));
    case 3:
        return QStringLiteral("%1 %2接受了您的对话邀请。").arg(now, ShownName::Isolated(PageName(name)));
    case 4:
        return QStringLiteral("%1 %2拒绝了您的对话邀请。").arg(now, ShownName::Isolated(PageName(name)));
    case 5:
        return QStringLiteral("%1 客服主动关闭对话窗口，对话已结束。").arg(now);
    default:
        // An action outside 0 to 5 gives an empty text.
        return QString();
    }
}

void JsNewChatHelper::AddChatActionInfo(int action, const QString& name, const QDateTime& at)
{
    AddSystemInfo(ChatActionLine(action, name, at));
}

QString JsNewChatHelper::CloseChatLine(const QString& closeType)
{
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("MM-dd hh:mm:ss"));
    // "2" means closed by the agent, "3" transferred. "4" and every other value, an empty one
    // included, read as closed by the visitor.
    if (closeType == QLatin1String("2"))
        return QStringLiteral("系统提示：客服主动关闭对话窗口，对话已结束  %1 ").arg(now);
    if (closeType == QLatin1String("3"))
        return QStringLiteral("系统提示：对话已经转移，对话已结束  %1").arg(now);
    if (closeType == QLatin1String("4"))
        return QStringLiteral("系统提示：访客关闭对话窗口，对话已结束  %1").arg(now);
    return QStringLiteral("系统提示：访客关闭对话窗口，对话已结束  %1 ").arg(now);
}

void JsNewChatHelper::AddCloseChatInfo(const QString& closeType)
{
    AddSystemInfo(CloseChatLine(closeType));
}

void JsNewChatHelper::SetTakeOver(bool on)
{
    // Only the change from off to on writes a line; repeating on, or turning it off, just keeps
    // the value.
    if (on && !m_takeOver)
        AddSystemLog(QStringLiteral("该通对话，已被人工接管！"));
    m_takeOver = on;
}

// ---- fonts, visitor details and the rest ----

QString JsNewChatHelper::FontCall(const QFont& font, int userType)
{
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The members are text throughout, as JsonObjectText takes nothing else: size 12 is sent as
    // "12" and bold as "1".
    const QMap<QString, QString> info{{QStringLiteral("family"), font.family()},
                                      {QStringLiteral("size"), QString::number(font.pointSize())},
                                      {QStringLiteral("underline"), flag(font.underline())},
                                      {QStringLiteral("bold"), flag(font.bold())},
                                      {QStringLiteral("italic"), flag(font.italic())}};
    // 2 is the visitor and any other value the agent. JsSetFont splits the same way for m_fonts;
    // if the two differed, script and sheet would change different sides.
    const QString side = userType == 2 ? QStringLiteral("visitor") : QStringLiteral("customer");
    return JsCall(QStringLiteral("JsSetFont"), {JsonObjectText(info), JsonText(side)});
}

QString JsNewChatHelper::FontColorCall(const QString& colorName, int userType)
{
    const QString side = userType == 2 ? QStringLiteral("visitor") : QStringLiteral("customer");
    return JsCall(QStringLiteral("JsSetFontColor"), {JsonText(colorName), JsonText(side)});
}

void JsNewChatHelper::JsSetFont(const QFont& font, int userType)
{
    // The sheet's state changes at once, even while the page is still loading; the queued call
    // only settles when it is written. The lambda keeps its own font for the script, which sets
    // just this one change.
    m_fonts.SetFont(userType == 2 ? JsChatFontSheet::Visitor : JsChatFontSheet::Agent, font);
    CallFontSheet(QStringLiteral("JsSetFont"), [font, userType] { return FontCall(font, userType); });
}

void JsNewChatHelper::JsSetFontColor(const QString& colorName, int userType)
{
    // The page ignores anything but "#rrggbb" too.
    if (!m_fonts.SetColor(userType == 2 ? JsChatFontSheet::Visitor : JsChatFontSheet::Agent, colorName)) {
        // A refused colour leaves m_fonts as it was, so there is no new sheet to write, and the
        // call goes out as a plain script.
        CallJs(FontColorCall(colorName, userType));
        return;
    }
    CallFontSheet(QStringLiteral("JsSetFontColor"),
                  [colorName, userType] { return FontColorCall(colorName, userType); });
}

void JsNewChatHelper::CallFontSheet(const QString& function, std::function<QString()> script)
{
    // The sheet as the calls so far leave it: a chat's waiting calls keep no
    // copy of it, and the last one to run writes it as the last call left it.
    CallDirectly(function, std::move(script), [this](UIWebView* view) {
        // The whole text is written each time. If a font and then a colour are set while the page
        // loads, the first of the two calls already writes both, and the second writes the same
        // text again.
        return view->SetElementText(QStringLiteral("#fontStyle"), m_fonts.Text());
    });
}

void JsNewChatHelper::JsSetVisitorInfo(const JsVisitorPageInfo& info, const QMap<QString, QString>& extra)
{
    // Name and keyword are changed in a copy before either way uses them, so the script and the
    // direct text carry the same shortened name and masked keyword.
    JsVisitorPageInfo shown = info;
    shown.cusName = PageName(info.cusName);
    shown.keyWord = MaskMobileNumbers(info.keyWord);
    const auto script = [shown, extra] {
        return QStringLiteral("JsSetVisitorInfo(%1,%2)").arg(JsonObjectText(shown.ToMap()), JsonObjectText(extra));
    };
    // Starts as false, so the text is written directly only if PageText confirms the order;
    // otherwise the page lays the details out itself from the script.
    bool sameOrder = false;
    const QString text = shown.PageText(extra, &sameOrder);
    if (!sameOrder) {
        CallJs(script());
        return;
    }
    CallDirectly(QStringLiteral("JsSetVisitorInfo"), script, [text](UIWebView* view) {
        // An empty text also takes the class "shown" away again, so details set earlier do not
        // leave their styling behind.
        return view->SetElementText(QStringLiteral("#visitorInfo"), text)
               && view->SetElementAttribute(QStringLiteral("#visitorInfo"), QStringLiteral("class"),
                                            text.isEmpty() ? QString() : QStringLiteral("shown"));
    });
}

void JsNewChatHelper::SearchRules(UITrackInfo* track)
{
    if (!track)
        return;
    // The values are read out now, so the waiting call needs nothing more from track.
    const QMap<QString, QString> info{
        {QStringLiteral("createtime"), UtilsHelper::MSecsToDateTimeString(track->CreateTime())},
        // What the visitor searched for is his own text; the address stays whole.
        {QStringLiteral("keyword"), MaskMobileNumbers(track->KeyWord())},
        {QStringLiteral("searching"), MaskMobileNumbers(track->Searching())},
        {QStringLiteral("url"), track->Url()}};
    CallJs(JsCall(QStringLiteral("searchRules"), {JsonObjectText(info)}));
}

void JsNewChatHelper::JsCurrentChatRecorder(const QString& chatId, const QString& recordText)
{
    // A record list for a chat other than the one given to JsInit is dropped, so it can't appear
    // in the wrong transcript.
    if (!m_item || m_item->GetChatId() != chatId)
        return;
    // The page gets the record list as written here, never the server's text:
    // a comment kept from it could end at a line separator and run the rest.
    Json::Value root(Json::arrayValue);
    // Blank text skips the parser and leaves root as the empty array, so the page gets an empty
    // list. Text that does not parse sends nothing at all.
    if (!recordText.trimmed().isEmpty() && !JsonHelper::ParseStrict(recordText, root)) {
        LogError(__LINE__, QStringLiteral("chat record list of %1 is no strict JSON, not shown").arg(chatId));
        return;
    }
    ShownRecords(root);
    CallJs(JsCall(QStringLiteral("jsCurrentChatRecorder"), {JsonHelper::ToScriptText(root)}));
}

void JsNewChatHelper::ShownRecords(Json::Value& list)
{
    // Changes the list in place. The records are either the value itself or its "data" member; if
    // that is no array, everything stays as it was.
    Json::Value* items = &list;
    // isMember is asked first because the operator [] of a Json::Value that isn't const adds a
    // missing member as null, which would then be sent to the page. The same holds for the fields
    // below.
    if (list.isObject() && list.isMember("data"))
        items = &list["data"];
    if (!items->isArray())
        return;
    const auto text = [](const Json::Value& item, const char* key) {
        return item.isMember(key) && item[key].isString() ? QString::fromStdString(item[key].asString()) : QString();
    };
    for (Json::Value& item : *items) {
        if (!item.isObject())
            continue;
        // A file's or a picture's body is its address and stays as it is;
        // the page shows every other body as text.
        const QString kindText = text(item, "msgType");
        // "type" is used only when "msgType" is missing, empty or not a text.
        const EMESSAGETYPE kind =
            UtilsHelper::GetMessageTypeByString(kindText.isEmpty() ? text(item, "type") : kindText);
        const bool message = kind != E_MSG_FILE && kind != E_MSG_SCREENSHOTS;
        for (const char* key : {"body", "content"}) {
            if (item.isMember(key) && item[key].isString()) {
                const QString body = text(item, key);
                // As for handed-over messages, masking comes before the cut, so no half number is
                // left at the end.
                item[key] = PageBody(message ? MaskMobileNumbers(body) : body).toStdString();
            }
        }
        for (const char* key : {"senderDisplayName", "fromName"}) {
            if (item.isMember(key) && item[key].isString())
                item[key] = PageName(text(item, key)).toStdString();
        }
    }
}

void JsNewChatHelper::JsSetUnread(bool isCurrentWindow, int unreadCount)
{
    const QMap<QString, QString> info{
        {QStringLiteral("unreadmsg"), QString::number(unreadCount)},
        {QStringLiteral("iscurrentwindow"), isCurrentWindow ? QStringLiteral("1") : QStringLiteral("0")}};
    CallJs(JsCall(QStringLiteral("JsSetUnread"), {JsonObjectText(info)}));
}

void JsNewChatHelper::BubbleFlag(bool bubble)
{
    const auto script = [bubble] {
        // The flag is passed as a bare literal and reaches the page as a boolean. As the text
        // "false" it would count as true in a script's condition.
        return JsCall(QStringLiteral("bubbleFlag"), {bubble ? QStringLiteral("true") : QStringLiteral("false")});
    };
    CallDirectly(QStringLiteral("bubbleFlag"), script, [bubble](UIWebView* view) {
        // This replaces the body's whole class attribute: a second class set there by other code
        // would be lost with each call.
        return view->SetElementAttribute(QStringLiteral("body"), QStringLiteral("class"),
                                         bubble ? QStringLiteral("bubble") : QString());
    });
}

void JsNewChatHelper::OnSizeChanged(int width, int height)
{
    const QString script = SizeCall(width, height);
    // The direct way changes nothing in the page and reports success, so no script runs for a new
    // size while a view is bound. The script is still what QueuedCall lists for a waiting entry.
    CallDirectly(QStringLiteral("OnSizeChanged"), [script] { return script; }, [](UIWebView*) { return true; });
}

void JsNewChatHelper::SetVisitorName(const QString& id, const QString& name)
{
    m_visitorNames.insert(id, PageName(name));
}

// ---- calls from the page ----

QString JsNewChatHelper::GetUserInfo()
{
    // The page gets the object as JSON text, with the same two members that SendUserInfo sends;
    // both are empty without a logged-in user.
    UIUserInfo* user = LoggedInUser();
    const QMap<QString, QString> info{{QStringLiteral("userid"), user ? user->UserId() : QString()},
                                      {QStringLiteral("name"), PageName(user ? user->RealName() : QString())}};
    return JsonObjectText(info);
}

QString JsNewChatHelper::GetDisplayNameById(QString id)
{
    // SenderName asks here as well, so a line put in directly shows the name the page would get by
    // asking. The result may be empty, and SenderName then uses the id.
    return PageName(DbUiService::GetInstance()->CacheService()->GetDisplayName(id));
}

void JsNewChatHelper::R_NewsOnLinkClicked(const QUrl& url)
{
    // The address is checked there, so a link that isn't a web address is logged and not opened.
    OpenWebAddress(url, QStringLiteral("R_NewsOnLinkClicked"));
}

void JsNewChatHelper::OnResetSendFile(QString arg)
{
    Q_UNUSED(arg);
}
