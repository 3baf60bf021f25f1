/*
 * Prepares the surroundings the chat page tests need: an agent logged in against scripted protocol
 * answers, an emotion list written to disk and loaded, and handlers that catch opened URLs. The
 * login runs through the real session object and waits for its state changes, so it needs a
 * running Qt application.
 */
#include "ChatPagesTestSupport.h"

#include "DbUiEmotionService.h"
#include "DbUiEmotionServiceImpl.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "IProtocolAgent.h"
#include "LoginService.h"
#include "SessionService.h"
#include "TvprotoTesting.h"
#include "TestSupport.h"
#include "UIUserInfo.h"
#include "TvTestTime.h"

#include <QSignalSpy>

#include <json/value.h>
#include <json/writer.h>

namespace ChatPagesTest {

// Returns false when the session goes offline or no state change comes in time. Both texts are put
// into the JSON unescaped, so they must hold no quotes or backslashes.
bool SetLoggedInAgent(const QString& userId, const QString& realName)
{
    // The session's agent comes from a login against a one-account scenario.
    const QByteArray scenario = QStringLiteral(R"({"loginDelayMs": 1, "answerDelayMs": 1,
        "accounts": [{"id": "%1", "password": "pw", "token": "tok",
                      "agent": {"realName": "%2", "nickName": "", "companyId": "1"}}],
        "answers": {"default": {"code": "200", "reason": "ok", "body": ""}}})")
                                    .arg(userId, realName)
                                    .toUtf8();
    TvprotoTesting::Reset();
    TvprotoTesting::LoadScenario(scenario);
    SessionService* session = SessionService::GetInstance();
    IProtocolAgent::GetInstance()->InitTcpAgent(QStringLiteral("login.example"), QStringLiteral("1890"));
    // Has to exist before Login(), or an early state change would be missed.
    QSignalSpy states(session->LoginSignal(), &LoginService::S_LoginStateChanged);
    session->SetUserPass(userId, QStringLiteral("pw"));
    session->Login();
    while (session->Status() != E_LOGIN_ONLINE) {
        // The time limit applies to each state change, not to the whole login.
        if (session->Status() == E_LOGIN_OFFLINE || !states.wait(TvTestTime::Scaled(5000)))
            return false;
    }

    auto* user = new UIUserInfo;
    user->UserId(userId);
    user->RealName(realName);
    DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
    return true;
}

void SetEmotions(const QString& folder, const QList<QPair<QString, QString>>& emotions)
{
    Json::Value root(Json::arrayValue);
    for (const auto& e : emotions) {
        Json::Value entry(Json::objectValue);
        entry["key"] = e.first.toStdString();
        entry["iconName"] = e.second.toStdString();
        root.append(entry);
    }
    // The file must be written first, because the service reads the folder in the call below.
    TestSupport::WriteAll(folder + "/emotion.conf", QByteArray::fromStdString(Json::StyledWriter().write(root)));
    DbUiEmotionService* service = DbUiService::GetInstance()->EmotionService();
    service->LoadEmotionConfig(folder);
}

OpenedUrls::OpenedUrls()
{
    for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

OpenedUrls::~OpenedUrls()
{
    // URL handlers are global and point at this object, so every scheme set in the constructor has
    // to be unset here.
    for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace ChatPagesTest
