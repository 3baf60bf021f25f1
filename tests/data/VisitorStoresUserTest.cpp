/*
 * Checks who owns the agent's record and the login data in the user store. Setters take over heap
 * objects, getters return the same pointers, and a replaced or cleared record is freed by deferred
 * deletion, so pending deletions are run before the QPointers are checked.
 */
#include "DbUiUserInfoService.h"
#include "StoresTestSupport.h"
#include "UILoginData.h"
#include "UIUserInfo.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

TEST(VisitorStoresUser, NullUntilStoredAndAgainAfterClear)
{
    DbUiUserInfoService facade(nullptr);
    EXPECT_EQ(facade.UserInfo(), nullptr);
    EXPECT_EQ(facade.LoginData(), nullptr);

    auto* agent = new UIUserInfo;
    agent->UserId("agent-1");
    auto* login = new UILoginData;
    login->UserName("agent-1");
    facade.UserInfo(agent);
    facade.LoginData(login);
    EXPECT_EQ(facade.UserInfo(), agent);
    EXPECT_EQ(facade.LoginData(), login);

    QPointer<UIUserInfo> agentGone = agent;
    QPointer<UILoginData> loginGone = login;
    facade.Clear();
    EXPECT_EQ(facade.UserInfo(), nullptr);
    EXPECT_EQ(facade.LoginData(), nullptr);
    FlushDeferredDeletes();
    EXPECT_TRUE(agentGone.isNull());
    EXPECT_TRUE(loginGone.isNull());
}

TEST(VisitorStoresUser, ReplacedRecordsAreFreedAndNullIsIgnored)
{
    DbUiUserInfoService facade(nullptr);
    QPointer<UIUserInfo> first = new UIUserInfo;
    facade.UserInfo(first.data());
    facade.UserInfo(first.data()); // the same record again stays
    auto* second = new UIUserInfo;
    second->UserId("agent-2");
    facade.UserInfo(second);
    // Null does not act as a way to clear: the second record stays.
    facade.UserInfo(static_cast<UIUserInfo*>(nullptr));
    EXPECT_EQ(facade.UserInfo(), second);
    FlushDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // CreateInfo returns a separate object with the same content, which the caller deletes.
    auto* copy = facade.CreateInfo(second);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->UserId(), "agent-2");
    delete copy;
    // Without a source the result is a default login record, here with the remember flag off.
    auto* defaults = facade.CreateLoginInfo(nullptr);
    EXPECT_FALSE(defaults->IsRemember());
    delete defaults;
}

} // namespace
