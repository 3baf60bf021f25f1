#pragma once

// A logged-in agent for the tests of the history, track and colleague-monitor
// pages, the capture overlay, the chat tool bar and the font bar: the stand-in
// records commands, the pages come from the local "html" folder, and tips and
// questions are read off the screen instead of waiting for a person.

#include "AgentSessionSupport.h"
#include "CommInfo.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "IProtocolAgent.h"
#include "IUIController.h"
#include "IUIObserverImp.h"
#include "LoginService.h"
#include "PermissionsSetting.h"
#include "SessionService.h"
#include "TestSupport.h"
#include "TvprotoTesting.h"
#include "UIMessageBox.h"
#include "UIMessageTip.h"
#include "UISingleton.h"
#include "UIUserInfo.h"
#include "GlobalConfig.h"
#include "WebTestHttpServer.h"
#include "WindowAnswerer.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace PagesTest {

// Scenario() spells the same id out in its account, so change both together: LogIn sends this one.
constexpr const char* kAgent = "pg-agent";

// What a panel hears from a model, "WORD" or "WORD:object class" per notification.
class Recorder : public IUIObserverImp
{
public:
    // heard and objects grow together, so equal indexes belong to one notification. The pointers
    // are not owned and may be null.
    QStringList heard;
    QList<QObject*> objects;

    void UpdateObject(QString type, QObject* info) override
    {
        // The meta object gives the run-time class; a subclass without its own Q_OBJECT shows up
        // under its base's name.
        heard << (info ? type + QLatin1Char(':') + QString::fromLatin1(info->metaObject()->className()) : type);
        objects << info;
    }
};

class PagesFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.IsValid());
        // An ASSERT inside a called function leaves only that function; the wrapper is what stops
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(AgentSession::FreshStart(Scenario()));
        IProtocolAgent::GetInstance()->InitTcpAgent(QStringLiteral("login.example"), QStringLiteral("1890"));
        ASSERT_NO_FATAL_FAILURE(
            AgentSession::LogIn(QString::fromLatin1(kAgent), QStringLiteral("pw"), TvTestTime::Scaled(10000)));

        // Id, company and token repeat the scenario's account, so the local data and the login
        // agree.
        auto* user = new UIUserInfo;
        user->UserId(QString::fromLatin1(kAgent));
        user->CompanyId(QStringLiteral("c9"));
        user->Token(QStringLiteral("tok-1"));
        Data()->UserInfoService()->UserInfo(user);
        UISingleton<IUIController>::GetInstance()->SetUserId(QString::fromLatin1(kAgent));
        SetOther(QStringLiteral("isLoc"), QStringLiteral("1"));
        TvprotoTesting::ClearCommands();
    }

    void TearDown() override
    {
        // The handler goes first because the one from AnswerQuestions holds a pointer to this
        // fixture.
        AnswerWindows<UIMessageBox>(nullptr);
        CloseTips();
        TvprotoTesting::Reset();
        DbUiService::Release();
    }

    static QByteArray Scenario()
    {
        return R"({
          "answerDelayMs": 1, "loginDelayMs": 1,
          "accounts": [ { "id": "pg-agent", "password": "pw", "token": "tok-1",
                          "agent": { "nickName": "n", "realName": "r", "companyId": "c9" } } ],
          "answers": { "default": { "code": "200", "reason": "ok", "body": "" },
                       "DoShieldVisitor": { "code": "200", "reason": "ok", "body": "" } }
        })";
    }

    // The service's client API, answering every page's request with body.
    static void ServeClientApi(WebTestHttpServer* server, const QByteArray& body)
    {
        TestHttpResponse answer;
        // A page from the local folder has another origin than this server, so the browser wants
        // the allow-origin header, and the custom token header must be named before a request
        // carrying it is let through.
        answer.headers = {{"Content-Type", "application/json; charset=utf-8"},
                          {"Access-Control-Allow-Origin", "*"},
                          {"Access-Control-Allow-Headers", "token"}};
        answer.body = body;
        server->Route("/api/client", answer);
        GlobalConfig config;
        config.SetValueByKey(QStringLiteral("clientApiURL"), server->Url(QStringLiteral("/api/client")));
        Personal()->CreateGlobalConfig(config);
    }

    static DbUiService* Data() { return DbUiService::GetInstance(); }
    static DbUiPersonalConfigService* Personal() { return Data()->PersonalConfigService(); }

    // Changes a copy of the stored settings and puts the whole back, so the other keys survive;
    // with nothing stored yet it starts from an empty set.
    static void SetOther(const QString& key, const QString& value)
    {
        const CommInfo* stored = Personal()->GetUserOtherSetting();
        CommInfo other = stored ? *stored : CommInfo();
        other.SetValueByKey(key, value);
        Personal()->SetUserOtherSetting(other);
    }

    static QString Other(const QString& key)
    {
        const CommInfo* stored = Personal()->GetUserOtherSetting();
        return stored ? stored->GetValueByKey(key) : QString();
    }

    static void Grant(const QStringList& keys) { AgentSession::Grant(keys); }

    // Each recorded command as "Name(value, ...)".
    static QStringList Commands()
    {
        QStringList out;
        for (const TvprotoTesting::Command& c : TvprotoTesting::Commands()) {
            QStringList values;
            for (const auto& arg : c.args)
                values << arg.second;
            out << c.name + QLatin1Char('(') + values.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        return out;
    }

    // The texts of the tips on screen.
    static QStringList Tips()
    {
        // Searches the descendants of visible top-level windows. The order follows Qt's window
        // list, not the order of appearance, so sort before comparing several tips.
        QStringList texts;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (UIMessageTip* tip : window->findChildren<UIMessageTip*>())
                texts << tip->Content();
        }
        return texts;
    }

    static void CloseTips()
    {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !window->findChildren<UIMessageTip*>().isEmpty())
                window->close();
        }
    }

    // Answers every question box with OK (true) or Cancel, and keeps its text.
    void AnswerQuestions(bool ok)
    {
        // The slots are called by name, so a renamed one fails at run time, not when compiling.
        AnswerWindows<UIMessageBox>([this, ok](UIMessageBox* box) {
            m_questions << box->Content();
            QMetaObject::invokeMethod(box, ok ? "R_OKClicked" : "R_CancelClicked");
        });
    }

    TestSupport::ScopedHome m_home;
    QStringList m_questions;
};

} // namespace PagesTest
