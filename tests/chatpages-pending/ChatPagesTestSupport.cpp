/*
 * Puts a logged-in agent and a list of emotions into the process-wide services, and routes URLs
 * opened through QDesktopServices to an OpenedUrls object for as long as it lives.
 */
#include "ChatPagesTestSupport.h"

#include "DbUiEmotionService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "SessionService.h"
#include "TestSupport.h"
#include "UIUserInfo.h"

#include <json/value.h>
#include <json/writer.h>

namespace ChatPagesTest {

void SetLoggedInAgent(const QString& userId, const QString& realName)
{
    // Each of the two services gets a UIUserInfo of its own, not a shared pointer.
    for (int i = 0; i < 2; ++i) {
        auto* user = new UIUserInfo;
        user->UserId(userId);
        user->RealName(realName);
        if (i == 0)
            DbUiService::GetInstance()->UserInfoService()->UserInfo(user);
        else
            SessionService::GetInstance()->SetUserInfo(user);
    }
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
    // The file is written and the folder set before the load below; an empty list still writes a
    // valid empty array.
    TestSupport::WriteAll(folder + "/emotion.conf", QByteArray::fromStdString(Json::StyledWriter().write(root)));
    DbUiEmotionService* service = DbUiService::GetInstance()->EmotionService();
    service->StoreImpl()->SetProgramDir(folder);
    service->LoadEmotionConfig();
}

OpenedUrls::OpenedUrls()
{
    // Qt keeps one handler per scheme for the whole process, so a second object alive at once
    // would take over from the first.
    for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

OpenedUrls::~OpenedUrls()
{
    // Keep this list the same as the constructor's, so that each handler set there is removed.
    for (const char* scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace ChatPagesTest
