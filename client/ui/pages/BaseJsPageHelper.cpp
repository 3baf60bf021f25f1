#include "BaseJsPageHelper.h"

#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "UIUserInfo.h"

#include <QDir>

BaseJsPageHelper::BaseJsPageHelper()
{
    DbUiService* data = DbUiService::GetInstance();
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
    CallJs(JsCall(QStringLiteral("InitData"), {JsonObjectText(members)}));
}

QString BaseJsPageHelper::CurrentToken()
{
    UIUserInfo* user = DbUiService::GetInstance()->UserInfoService()->UserInfo();
    return user ? user->Token() : QString();
}
