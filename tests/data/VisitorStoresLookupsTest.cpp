/*
 * Checks that CrossStoreLookups, built on the DbUiService registry, answers from the user, config,
 * colleague, visitor and queue stores. The test first asks empty stores and expects an empty id or
 * null pointers, then fills them through the registry and asks for the same keys again. The
 * registry is shared by the process, so it is released at both ends.
 */
#include "CrossStoreLookups.h"
#include "DbUiColleagueService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiUserInfoService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "StoresTestSupport.h"

#include <gtest/gtest.h>

using namespace StoresTest;

namespace {

// Other stores find the people of these stores through the registry.
TEST(VisitorStoresLookups, OtherStoresFindAgentColleaguesVisitorsAndQueue)
{
    DbUiService::Release();
    DbUiService* registry = DbUiService::GetInstance();
    // Built before the stores are filled, so the later answers show that it reads them at call
    // time and keeps no snapshot.
    CrossStoreLookups lookups(registry);
    EXPECT_EQ(lookups.CurrentUserId(), QString());
    EXPECT_EQ(lookups.LoggedInAgent(), nullptr);
    EXPECT_EQ(lookups.Colleague("u1"), nullptr);
    EXPECT_EQ(lookups.Visitor("v1"), nullptr);
    EXPECT_EQ(lookups.VisitorCard("static-1"), nullptr);
    EXPECT_EQ(lookups.WaitingVisitor("w1"), nullptr);

    auto* agent = new UIUserInfo;
    registry->UserInfoService()->UserInfo(agent);
    registry->PersonalConfigService()->CurrentUserId("8001");
    UIContactInfo colleague;
    colleague.UserId("u1");
    registry->ColleagueService()->AddColleagueMember(&colleague);
    UIVisitorInfo visitor;
    visitor.Vid("v1");
    visitor.StaticId("static-1");
    registry->VisitorService()->AddVisitorInfo(visitor);
    auto* card = new UICardInfo;
    card->VisitorStaticId("static-1");
    registry->VisitorService()->UpdateVisitorCard(card);
    auto* waiting = new UIWaitVisitorInfo;
    waiting->UserId("w1");
    registry->WaitVisitorInfoService()->AddQueueVisitor(waiting);

    EXPECT_EQ(lookups.CurrentUserId(), "8001");
    EXPECT_EQ(lookups.LoggedInAgent(), agent);
    // The colleague went in as a local object, so its content is compared; agent, card and waiting
    // were handed over on the heap and must come back at the same address.
    ASSERT_NE(lookups.Colleague("u1"), nullptr);
    EXPECT_EQ(lookups.Colleague("u1")->UserId(), "u1");
    ASSERT_NE(lookups.Visitor("v1"), nullptr);
    EXPECT_EQ(lookups.VisitorCard("static-1"), card);
    EXPECT_EQ(lookups.WaitingVisitor("w1"), waiting);

    registry->UserInfoService()->Clear();
    registry->VisitorService()->Clear();
    registry->WaitVisitorInfoService()->Clear();
    registry->ColleagueService()->Clear();
    DbUiService::Release();
    FlushDeferredDeletes();
}

} // namespace
