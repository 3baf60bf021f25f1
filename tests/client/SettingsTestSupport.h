/*
 * Signs an agent in by handing the user info service a login record, and routes the UI
 * controller's notices to a presenter the fixture owns. Tests write the local settings, open
 * windows, then read values, tips and the autostart path back through the helpers. TearDown undoes
 * the shared state before the base fixture's own.
 */
#pragma once

// The fixture of the settings window tests: an agent logged in as 8001,
// tips caught as they open.

#include "LoginTestSupport.h"

#include "EarlierWindows.h"

#include "BaseWnd.h"
#include "CommInfo.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiUserInfoService.h"
#include "IUIController.h"
#include "UICommNoticePresenter.h"
#include "UILoginData.h"
#include "UIMessageTip.h"

#include <QApplication>

namespace SettingsTest {

inline const QString kUser = QStringLiteral("8001");
inline const QString kPassword = QStringLiteral("demo8001");

template <class T>
inline T* Child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

class Fixture : public LoginTest::LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        auto* login = new UILoginData();
        login->UserName(kUser);
        login->Password(kPassword);
        DbUiService::GetInstance()->UserInfoService()->LoginData(login);
        UISingleton<IUIController>::GetInstance()->SetNoticePresenter(&m_notices);
    }

    void TearDown() override
    {
        // The controller is a singleton that outlives this fixture, so it must let go of m_notices
        // before that member is destroyed.
        UISingleton<IUIController>::GetInstance()->SetNoticePresenter(nullptr);
        m_earlierWindows.DeleteLaterTheNewOnes();
        // deleteLater() takes effect in an event loop and none is running here, so the deletions
        // are carried out by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LoginFixture::TearDown();
    }

    // Texts of the tip windows now open; they are closed on the way.
    static QStringList TakeTips()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* frame = qobject_cast<BaseWnd*>(widget);
            // Hidden frames are passed over, so a tip already closed but not yet deleted is not
            // reported again.
            UIMessageTip* tip = frame && frame->isVisible() ? frame->findChild<UIMessageTip*>() : nullptr;
            if (tip) {
                texts << tip->Content();
                tip->R_OKClicked();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }

    // extraJson holds bare members without a leading comma: "a": "1" ends the object as "state":
    // "1", "a": "1"}. Both values go into one arg() call, so a %2 inside the first is not
    // replaced.
    void WriteCurrent(const QString& extraJson)
    {
        // The file keeps the password Base64-encoded.
        WriteLocalSettings(QStringLiteral("{\"username\": \"8001\", \"password\": \"%1\", \"state\": \"1\"%2}")
                               .arg(QString::fromLatin1(kPassword.toUtf8().toBase64()),
                                    extraJson.isEmpty() ? QString() : QStringLiteral(", ") + extraJson),
                           {});
    }

    static QString Local(const char* key)
    {
        const CommInfo* local = DbUiService::GetInstance()->SystemConfigService()->LocalConfig();
        return local ? local->GetValueByKey(QLatin1String(key)) : QStringLiteral("<none>");
    }

    UICommNoticePresenter m_notices;
    EarlierWindows m_earlierWindows;

    static QString AutostartEntry()
    {
        return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/")
            + QCoreApplication::applicationName() + QStringLiteral(".desktop");
    }
};

} // namespace SettingsTest
