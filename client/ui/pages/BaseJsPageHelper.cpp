/*
 * Takes the agent's identity once, in the constructor, and puts it into the InitData call that a
 * derived bridge sends to its page. Such a call goes straight to CallJs or, while the page is out
 * of sight, waits in m_heldInitData until the view's Show event releases it through eventFilter.
 */
#include "BaseJsPageHelper.h"

#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "UIUserInfo.h"

#include <QDir>
#include <QEvent>

#include <utility>

BaseJsPageHelper::BaseJsPageHelper()
{
    DbUiService* data = DbUiService::GetInstance();
    // Without a logged-in user the token, company and user id stay empty; only the version is
    // still read.
    if (UIUserInfo* user = data->UserInfoService()->UserInfo()) {
        m_token = user->Token();
        m_companyId = user->CompanyId();
        m_userId = user->UserId();
    }
    m_version = data->SystemConfigService()->GetCurrentVersion();
}

BaseJsPageHelper::~BaseJsPageHelper() = default;

QUrl BaseJsPageHelper::PageUrl(const QString& path)
{
    // A local page comes as a plain absolute path, which a URL reads as relative.
    const QUrl url(path);
    if (url.scheme().isEmpty() && QDir::isAbsolutePath(path))
        return QUrl::fromLocalFile(path);
    return url;
}

void BaseJsPageHelper::Load(const QString& path)
{
    if (UIWebView* view = WebView())
        view->Load(PageUrl(path));
}

QMap<QString, QString> BaseJsPageHelper::AgentMembers() const
{
    return {{QStringLiteral("token"), m_token},
            {QStringLiteral("companyid"), m_companyId},
            {QStringLiteral("userid"), m_userId},
            {QStringLiteral("version"), m_version}};
}

void BaseJsPageHelper::SendInitData(const QMap<QString, QString>& members)
{
    // A call sent now outdates any kept one.
    m_heldInitData.clear();
    CallJs(JsCall(QStringLiteral("InitData"), {JsonObjectText(members)}));
}

void BaseJsPageHelper::SendInitDataWhenShown(const QMap<QString, QString>& members)
{
    UIWebView* view = WebView();
    // A window not shown yet (or a panel of its own) takes its calls as they come.
    if (!view || view->isVisible() || !view->window()->isVisible()) {
        SendInitData(members);
        return;
    }
    m_heldInitData = JsCall(QStringLiteral("InitData"), {JsonObjectText(members)});
    // Installing the same filter again does not add it twice, so repeated calls on a hidden page
    // replace the held call and still send one.
    view->installEventFilter(this);
}

bool BaseJsPageHelper::eventFilter(QObject* watched, QEvent* event)
{
    // After SendInitData has emptied the held call the filter may still be installed; the isEmpty
    // test then keeps a Show event from sending an empty script.
    if (event->type() == QEvent::Show && watched == WebView() && !m_heldInitData.isEmpty()) {
        watched->removeEventFilter(this);
        CallJs(std::exchange(m_heldInitData, QString()));
    }
    return BaseJsCommonHelper::eventFilter(watched, event);
}

QString BaseJsPageHelper::CurrentToken()
{
    UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    return user ? user->Token() : QString();
}
