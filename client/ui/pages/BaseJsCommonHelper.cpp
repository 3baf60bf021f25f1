/*
 * Links a web view's page with the program in both directions: it publishes itself to the page's
 * scripts and runs scripts in the page. BindWebView comes first; after that CallJs queues scripts
 * in m_pending until the page calls IsLoadFinished, and RunPending sends them in order. The load
 * slots keep m_loaded, m_documentReplaced and m_readyBeforeLoad in step with the document, so no
 * script goes to a page on its way out. The slots for the page look up names, open addresses and
 * fetch files; a picture's result returns through CallJs.
 */
#include "BaseJsCommonHelper.h"

#include "MobileNumberMask.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "GlobalConfig.h"
#include "HttpCmd.h"
#include "IUIPageHost.h"
#include "JsonHelper.h"
#include "LogHelper.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UICommonDataModel.h"
#include "UIContactInfo.h"
#include "UISingleton.h"
#include "UIUserInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "UtilsHelper.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QSaveFile>

#include <json/value.h>

#include <memory>

namespace {
const char kJsHelperSource[] = "ui\\BaseJsCommHelper";
}

BaseJsCommonHelper::BaseJsCommonHelper()
    : QObject(nullptr)
{
}

BaseJsCommonHelper::~BaseJsCommonHelper() = default;

// ---- binding ----

void BaseJsCommonHelper::BindWebView(UIWebView* view, const QString& objectName)
{
    // A view is taken if it has its engine view or is still waiting for one; any other leaves the
    // current binding as it was.
    if (!view || (!view->EngineView() && !view->IsWaiting()))
        return;
    m_objectName = objectName;
    m_view = view;
    m_awaitingView = false;
    // The scroll bar goes on the engine view, which a waiting view does not have until
    // S_EngineViewMade.
    if (view->IsWaiting())
        connect(view, &UIWebView::S_EngineViewMade, this, [this, view] { SetScrollBar(view); });
    else
        SetScrollBar(view);

    // Pages show outside text: nothing beyond plain scripts runs in them.
    view->RestrictContent(true);

    // A view without a document yet gets the object when its first one
    // clears the window object; publishing now would build a script
    // context for the empty start page only to throw it away.
    if (!view->DocumentUrl().isEmpty())
        Publish();
    // Bind a view only once: these connections are not unique, so a second call would run each
    // slot twice.
    connect(view, &UIWebView::S_WindowObjectCleared, this, &BaseJsCommonHelper::R_populateJavaScriptWindowObject);
    connect(view, &UIWebView::S_LoadStarted, this, &BaseJsCommonHelper::R_WebLoadStarted);
    connect(view, &UIWebView::S_LoadFinished, this, &BaseJsCommonHelper::R_WebLoadfinished);
}

void BaseJsCommonHelper::SetScrollBar(UIWebView* view)
{
    if (IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get())
        host->SetWebViewScrollBar(view->EngineView());
}

void BaseJsCommonHelper::Publish()
{
    if (m_view)
        m_view->Publish(m_objectName, this);
}

void BaseJsCommonHelper::R_WebLoadStarted()
{
    // The document is about to be replaced: calls from now on wait for the new
    // one's handshake instead of going to a page that is going away.
    if (m_loaded)
        m_readyBeforeLoad = true;
    // Cleared at each start, so that the finish can tell whether a new document came in between.
    // m_readyBeforeLoad is not cleared here: a second start before the first has ended finds
    // m_loaded already false, yet the ready page must still be remembered.
    m_documentReplaced = false;
    m_loaded = false;
}

void BaseJsCommonHelper::R_populateJavaScriptWindowObject()
{
    // A new document: it reports ready itself once its functions exist.
    m_documentReplaced = true;
    // The ready page is gone, so the finish must not bring its state back. Publishing again is
    // needed because the object was attached to the old window object.
    m_readyBeforeLoad = false;
    m_loaded = false;
    Publish();
}

void BaseJsCommonHelper::R_WebLoadfinished(bool ok)
{
    // The result is not needed: a load that failed after the document was replaced differs from
    // one that failed before, and only the flags show which it was.
    Q_UNUSED(ok);
    Publish();
    if (!m_documentReplaced && m_readyBeforeLoad) {
        // Stopped or failed before a new document came: the ready page is still there.
        m_readyBeforeLoad = false;
        // Must come before RunPending, which sends nothing while m_loaded is false.
        MarkLoaded();
        RunPending();
    }
}

void BaseJsCommonHelper::Release()
{
    // Set before deleteLater, because event() refuses a deferred delete without it.
    m_releaseRequested = true;
    deleteLater();
}

bool BaseJsCommonHelper::event(QEvent* event)
{
    // deleteLater is a slot, so other holders of this object can post this event too. Returning
    // true uses the event up and the object lives on; a direct delete does not pass through here.
    if (event->type() == QEvent::DeferredDelete && !m_releaseRequested) {
        LogError(__LINE__, QStringLiteral("deferred delete of the page object %1 refused").arg(m_objectName));
        return true;
    }
    return QObject::event(event);
}

void BaseJsCommonHelper::Load(const QString& path)
{
    // The path is a local file path, not an address; fromLocalFile makes the file URL.
    if (m_view)
        m_view->Load(QUrl::fromLocalFile(path));
}

// ---- page calls ----

void BaseJsCommonHelper::CallJs(const QString& script)
{
    if (!TakesCalls())
        return;
    // Long scripts are cut in the log only. A queued script is logged twice, when it is queued and
    // again when RunPending passes it back through CallJs.
    Log(__LINE__, script.size() <= kLoggedScriptLength
                      ? script
                      : script.left(kLoggedScriptLength) + QStringLiteral("… (%1 characters)").arg(script.size()));
    if (!m_loaded) {
        m_pending.append(script);
        return;
    }
    RunScript(script);
}

QStringList BaseJsCommonHelper::PendingScripts() const
{
    QStringList scripts;
    scripts.reserve(m_pending.size());
    for (const QString& queued : m_pending)
        scripts << QueuedCall(queued);
    return scripts;
}

void BaseJsCommonHelper::RunScript(const QString& script)
{
    // A bound view may still be waiting for its engine view. The script is then dropped, not put
    // back in the queue.
    if (!m_view || !m_view->EngineView()) {
        Log(__LINE__, QStringLiteral("CallJs dropped, the view has no page"));
        return;
    }
    m_view->Evaluate(script);
    // The script's result is not looked at: this line says it was handed over, not that it worked.
    Log(__LINE__, QStringLiteral("CallJs ok"));
}

// The page's handshake: calls held back so far are sent now, oldest first.
void BaseJsCommonHelper::IsLoadFinished()
{
    MarkLoaded();
    RunPending();
}

void BaseJsCommonHelper::RunPending()
{
    // A page that starts loading again meanwhile keeps the rest queued for its own handshake.
    while (!m_pending.isEmpty() && m_loaded)
        CallJs(m_pending.takeFirst());
}

void BaseJsCommonHelper::CopyAllText()
{
    if (m_view)
        m_view->CopyAllText();
}

void BaseJsCommonHelper::OnSizeChanged(int width, int height)
{
    CallJs(SizeCall(width, height));
}

QString BaseJsCommonHelper::SizeCall(int width, int height)
{
    // Both values travel as strings: 800 and 600 reach the page as width "800" and height "600",
    // not as numbers.
    const QMap<QString, QString> size{{QStringLiteral("width"), QString::number(width)},
                                      {QStringLiteral("height"), QString::number(height)}};
    return JsCall(QStringLiteral("OnSizeChanged"), {JsonObjectText(size)});
}

void BaseJsCommonHelper::ScrollBottom()
{
    CallJs(QStringLiteral("scrollBottom()"));
}

// ---- JSON arguments ----

QString BaseJsCommonHelper::JsonObjectText(const QMap<QString, QString>& members)
{
    // Given the object type from the start, so an empty map yields an empty object and not null.
    Json::Value object(Json::objectValue);
    for (auto it = members.cbegin(); it != members.cend(); ++it)
        object[it.key().toStdString()] = it.value().toStdString();
    return JsonHelper::ToScriptText(object);
}

QString BaseJsCommonHelper::JsonText(const QString& text)
{
    // As a JSON string the text keeps its quotes and line breaks escaped, so they cannot end the
    // script's argument early.
    return JsonHelper::ToScriptText(Json::Value(text.toStdString()));
}

QString BaseJsCommonHelper::PageName(const QString& name)
{
    // A name shows as the lists show it, mobile numbers hidden.
    return MaskedNameHead(name);
}

QString BaseJsCommonHelper::PageBody(const QString& text)
{
    // Lengths here count UTF-16 units, so a character outside the basic plane counts as two. The
    // note is added after the cut, so a shortened text can end up longer than the limit.
    if (text.size() <= kPageBodyLength)
        return text;
    int length = kPageBodyLength;
    // If the last unit kept is the first half of a surrogate pair, it goes too; the note then
    // gives one less than the limit.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length)
           + QStringLiteral("……（消息过长，只显示前 %1 个字，共 %2 个字）").arg(length).arg(text.size());
}

QString BaseJsCommonHelper::JsCall(const QString& function, const QStringList& jsonArguments)
{
    // The arguments must already be JSON text, as JsonText makes it: "a" and "b" with their quotes
    // give f("a", "b"). Both go into one arg call, which replaces in a single pass; with chained
    // calls a "%2" inside the first value would be taken for a placeholder.
    return QStringLiteral("%1(%2)").arg(function, jsonArguments.join(QStringLiteral(", ")));
}

bool BaseJsCommonHelper::IsFileNameToken(const QString& id)
{
    // One letter, digit, underscore or hyphen, then up to 127 more that may include dots: "a.b"
    // matches, ".a" and "a/b" do not.
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,127}$"));
    // The pattern alone would accept "a..b", hence the second test.
    return token.match(id).hasMatch() && !id.contains(QStringLiteral(".."));
}

bool BaseJsCommonHelper::IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A bare "page.html" fails for want of a scheme, and an address without a host fails as well.
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

bool BaseJsCommonHelper::OpenWebAddress(const QUrl& url, const QString& caller)
{
    if (!IsWebAddress(url)) {
        // A name and password in the address are left out of the log.
        LogError(__LINE__, QStringLiteral("%1: only http and https addresses are opened: %2")
                               .arg(caller, url.toString(QUrl::RemoveUserInfo)));
        return false;
    }
    return QDesktopServices::openUrl(url);
}

QString BaseJsCommonHelper::ImagesPath()
{
    IUIPageHost* host = UIServiceSlot<IUIPageHost>::Get();
    // Callers append a file name directly, so the path has to end with a separator. Without a page
    // host they are left with the bare file name.
    return host ? host->GetHtmlPagePath(QStringLiteral("images")) : QString();
}

void BaseJsCommonHelper::Log(int line, const QString& message)
{
    // The line comes from the caller, since __LINE__ written here would name this function each
    // time.
    LogHelper::GetInstance()->WriteLog(QString::fromLatin1(kJsHelperSource), line, message);
}

void BaseJsCommonHelper::LogError(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteErrorLog(QString::fromLatin1(kJsHelperSource), line, message);
}

// ---- calls from the page ----

void BaseJsCommonHelper::OnTest(QString arg)
{
    Log(__LINE__, arg);
}

void BaseJsCommonHelper::OnLog(QString arg)
{
    Log(__LINE__, arg);
}

QString BaseJsCommonHelper::GetClientApiUrl()
{
    GlobalConfig* config = DbUiService::GetInstance()->PersonalConfigService()->GetGlobalConfig();
    return config ? config->GetValueByKey(QStringLiteral("clientApiURL")) : QString();
}

void BaseJsCommonHelper::GotoUrl(QString url)
{
    // An empty address is ignored quietly; other refused ones are logged by OpenWebAddress.
    if (url.isEmpty())
        return;
    OpenWebAddress(QUrl(url), QStringLiteral("GotoUrl"));
}

void BaseJsCommonHelper::OpenFileDir(QString fileName)
{
    // Takes a web address, not a folder: a local path fails the scheme check and is only logged.
    OpenWebAddress(QUrl(fileName), QStringLiteral("OpenFileDir"));
}

void BaseJsCommonHelper::OpenPicture(QString fileName)
{
    OpenWebAddress(QUrl(fileName), QStringLiteral("OpenPicture"));
}

void BaseJsCommonHelper::DownloadUrl(QString uri)
{
    OpenWebAddress(QUrl::fromEncoded(uri.toUtf8()), QStringLiteral("DownloadUrl"));
}

void BaseJsCommonHelper::DoCopyContent(QString content)
{
    QApplication::clipboard()->setText(content);
}

int BaseJsCommonHelper::GetMemberTypeById(QString id)
{
    // Decided by length alone: 19 characters give 1, 20 give 2, and an empty id gives 1.
    return id.size() > 19 ? 2 : 1;
}

QString BaseJsCommonHelper::ShownText(QString text)
{
    return MaskMobileNumbers(text);
}

QString BaseJsCommonHelper::GetCustomerNameById(QString userid)
{
    UIContactInfo* colleague = UISingleton<UICommonDataModel>::GetInstance()->GetColleagueMemberByID(userid);
    // An unknown id stands in for the name and goes through the same masking.
    return PageName(colleague ? colleague->DisplayOutterName() : userid);
}

QString BaseJsCommonHelper::GetDisplayNameById(QString vid)
{
    return PageName(DisplayNameOf(vid));
}

QString BaseJsCommonHelper::DisplayNameOf(const QString& vid)
{
    // The sources are tried in a fixed order and the first hit wins: the agent, colleagues,
    // visitors and their cards, chats, the waiting queue, and last a short form of the id. The
    // result is unmasked; GetDisplayNameById does the masking.
    Log(__LINE__, vid);
    if (vid.isEmpty())
        return QString();
    DbUiService* service = DbUiService::GetInstance();
    if (vid == service->PersonalConfigService()->CurrentUserId()) {
        UIUserInfo* user = service->UserInfoService()->UserInfo();
        return user ? user->RealName() : QString();
    }
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    if (UIContactInfo* colleague = cache->GetColleagueMemberByID(vid))
        return colleague->DisplayInnerName();

    if (UIVisitorInfo* visitor = cache->GetVisitorInfoById(vid)) {
        // The card belongs to the caller and is freed here, unlike the colleague, visitor and chat
        // pointers, which are only borrowed.
        std::unique_ptr<UICardInfo> card(cache->GetVisitorCardByUserId(visitor->StaticId()));
        // A visitor without a card is answered at once, while a card with an empty name falls
        // through to the lookups below.
        if (!card)
            return service->CacheService()->GetDisplayName(visitor);
        if (!card->Name().isEmpty())
            return card->Name();
    }
    {
        // Looks again with the id as given; the lookup above used the visitor's StaticId.
        std::unique_ptr<UICardInfo> card(cache->GetVisitorCardByUserId(vid));
        if (card && !card->Name().isEmpty())
            return card->Name();
    }
    if (UIChatInfo* chat = cache->GetChatByChatId(vid, false))
        return service->CacheService()->GetDisplayName(chat);
    {
        std::unique_ptr<UIWaitVisitorInfo> waiting(cache->GetWaitQueueInfoById(vid));
        if (waiting)
            return waiting->ChatUrl();
    }
    return UtilsHelper::GetShortNameById(QString(), vid);
}

// ---- downloads ----

void BaseJsCommonHelper::DownloadPictureUrl(QString id, QString uri)
{
    // A picture that cannot be fetched shows the error picture instead of loading for ever.
    if (!IsFileNameToken(id)) {
        LogError(__LINE__, QStringLiteral("DownloadPictureUrl: id is not a file name: %1").arg(id));
        // Even a refused id can be sent back, because PictureReady quotes it as JSON.
        PictureReady(id, ImagesPath() + QStringLiteral("error.png"));
        return;
    }
    if (!IsWebAddress(QUrl(uri))) {
        LogError(__LINE__, QStringLiteral("DownloadPictureUrl: not a web address: %1").arg(uri));
        PictureReady(id, ImagesPath() + QStringLiteral("error.png"));
        return;
    }
    // Owned by this object, so a request still running goes with it; otherwise the finished slot
    // frees it.
    HttpCmd* cmd = new HttpCmd(this);
    connect(cmd, &HttpCmd::S_SourceFinished, this, &BaseJsCommonHelper::R_DownloadPictureUrlFinished);
    // The finished slot receives only code, reason and body, so the id travels on the command.
    cmd->AddCmdData(QStringLiteral("id"), id);
    cmd->AddCmdData(QStringLiteral("uri"), uri);
    cmd->SetHeader(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    cmd->Uri(uri);
    cmd->Get();
}

void BaseJsCommonHelper::R_DownloadPictureUrlFinished(QString code, QString reason, QByteArray body)
{
    // Works only when called through the signal; on a direct call there is no sender and nothing
    // happens.
    HttpCmd* cmd = qobject_cast<HttpCmd*>(sender());
    if (!cmd)
        return;
    // The command is still emitting its signal, so it is deleted later and its data can still be
    // read below.
    cmd->deleteLater();
    const QString id = cmd->GetCmdDataByKey(QStringLiteral("id"));
    const QString errorPicture = ImagesPath() + QStringLiteral("error.png");
    // The code is text, and anything but "200" counts as a failure, other success codes included.
    if (code != QLatin1String("200")) {
        PictureReady(id, errorPicture);
        LogError(__LINE__, reason);
        return;
    }
    const QString path = QStringLiteral("%1%2.png").arg(UtilsHelper::GetDownloadDir(), id);
    // The file is complete on disk before the page hears of its path.
    if (!WriteDownload(path, body)) {
        PictureReady(id, errorPicture);
        return;
    }
    PictureReady(id, path);
}

void BaseJsCommonHelper::PictureReady(const QString& id, const QString& path)
{
    CallJs(JsCall(QStringLiteral("UpdatePicturePath"), {JsonText(id), JsonText(path)}));
}

void BaseJsCommonHelper::DownloadUrlByType(QString id, QString uri, QString type)
{
    // Unlike with pictures, the page is told nothing here: refusals and failures go to the log
    // only.
    if (!IsFileNameToken(id)) {
        LogError(__LINE__, QStringLiteral("DownloadUrlByType: id is not a file name: %1").arg(id));
        return;
    }
    if (!IsWebAddress(QUrl(uri))) {
        LogError(__LINE__, QStringLiteral("DownloadUrlByType: not a web address: %1").arg(uri));
        return;
    }
    HttpCmd* cmd = new HttpCmd(this);
    connect(cmd, &HttpCmd::S_SourceFinished, this, &BaseJsCommonHelper::R_DownloadUrlByTypeFinished);
    cmd->AddCmdData(QStringLiteral("id"), id);
    cmd->AddCmdData(QStringLiteral("type"), type);
    cmd->AddCmdData(QStringLiteral("uri"), uri);
    cmd->SetHeader(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    cmd->Uri(uri);
    cmd->Get();
}

void BaseJsCommonHelper::R_DownloadUrlByTypeFinished(QString code, QString reason, QByteArray body)
{
    HttpCmd* cmd = qobject_cast<HttpCmd*>(sender());
    if (!cmd)
        return;
    cmd->deleteLater();
    if (code != QLatin1String("200")) {
        LogError(__LINE__, reason);
        return;
    }
    const QString id = cmd->GetCmdDataByKey(QStringLiteral("id"));
    const QString type = cmd->GetCmdDataByKey(QStringLiteral("type"));
    // WX_VEDIO is the one type saved as swf, and any other becomes amr: id "a1" gives "a1.swf" or
    // "a1.amr".
    const QString extension = type == QLatin1String("WX_VEDIO") ? QStringLiteral("swf") : QStringLiteral("amr");
    WriteDownload(QStringLiteral("%1%2.%3").arg(UtilsHelper::GetDownloadDir(), id, extension), body);
}

bool BaseJsCommonHelper::WriteDownload(const QString& path, const QByteArray& body)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place only on commit. A failed open or a
    // short write stops before that, so an earlier file at this path stays whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
        LogError(__LINE__, QStringLiteral("download not written: %1 %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}
