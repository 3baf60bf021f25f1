#pragma once

// An agent's session through the protocol stand-in, for the tests that run
// the data library and controllers in process: the scenario, the login and
// the agent's rights.

#include "DataEnums.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "PermissionsSetting.h"
#include "SessionService.h"
#include "TvTestTime.h"
#include "TvprotoTesting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace AgentSession {

// Gives the stand-in its scenario; a fatal failure with the reason when it is
// refused (callers wrap it in ASSERT_NO_FATAL_FAILURE).
inline void LoadScenario(const QByteArray& scenario)
{
    QString error;
    ASSERT_TRUE(TvprotoTesting::LoadScenario(scenario, &error)) << error.toStdString();
}

// Fresh stores, and the stand-in afresh on the scenario.
inline void FreshStart(const QByteArray& scenario)
{
    DbUiService::Release();
    TvprotoTesting::Reset();
    LoadScenario(scenario);
}

// Logs the agent in and waits until the session is online.
inline void LogIn(const QString& agent, const QString& password, int timeoutMs)
{
    SessionService::GetInstance()->SetUserPass(agent, password);
    SessionService::GetInstance()->Login();
    TV_TRY_ASSERT_EQ(SessionService::GetInstance()->Status(), E_LOGIN_ONLINE, timeoutMs);
}

// The logged-in agent holds exactly these rights.
inline void Grant(const QStringList& keys)
{
    PermissionsSetting permissions;
    for (const QString& key : keys)
        permissions.AddPermission(key);
    DbUiService::GetInstance()->PersonalConfigService()->SetPermissionsSetting(permissions);
}

} // namespace AgentSession
