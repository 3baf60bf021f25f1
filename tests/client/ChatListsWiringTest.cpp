// How the running client joins the list models to the rest: the framework's
// model steps give the transcript models their list, and the login hands the
// agent's id to every list model.

#include "ChatListsFixture.h"

#include "CommonSignalController.h"
#include "GToviraFramework.h"
#include "IUIController.h"
#include "InProcessWiring.h"
#include "UIChatRecordModel.h"
#include "UIChatTreeModel.h"
#include "UIContactTreeModel.h"
#include "UIMainController.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSRecentChatTreeModel.h"

#include <gtest/gtest.h>

namespace {

// Checks, on the shared instances, that the start-up steps join each transcript model to its list
// and that the login's user id reaches the list models. RunStep runs the steps of one edition that
// bear the given name; an unknown name runs nothing, and only the expectations afterwards would
// show it. Both tests clean up at their end because the instances outlive them.
void RunStep(int edition, const QString& name)
{
    for (const GToviraFramework::ModelStep& step : GToviraFramework::ModelSteps(edition)) {
        if (step.name == name)
            step.init();
    }
}

TEST(ChatListsWiring, TheListStepsGiveTheTranscriptModelsTheirList)
{
    RunStep(3, QStringLiteral("UIChatTreeModel"));
    RunStep(4, QStringLiteral("UIWSChatTreeModel"));
    EXPECT_EQ(UIChatRecordModel::GetInstance()->GetChatListModel(), UIChatTreeModel::GetInstance());
    EXPECT_EQ(UIWSChatRecordModel::GetInstance()->GetChatListModel(), UIWSChatTreeModel::GetInstance());
    // The steps worked on shared instances, which later tests in the process may use too.
    InProcessWiring::Unplug(UIChatTreeModel::GetInstance());
    InProcessWiring::Unplug(UIWSChatTreeModel::GetInstance());
}

TEST(ChatListsWiring, TheLoginGivesTheAgentsIdToEveryListModel)
{
    // Kept because the login call overwrites the controller's id as well; the last line puts it
    // back.
    const QString before = IUIController::GetInstance()->GetUserId();
    UIMainController::GiveUserIdToModels(QStringLiteral("8001"), QStringLiteral("林晓"));
    EXPECT_EQ(UIContactTreeModel::GetInstance()->GetUserId(), QStringLiteral("8001"));
    for (UIBaseChatTreeModel* list : std::initializer_list<UIBaseChatTreeModel*>{
             UIChatTreeModel::GetInstance(), UIWSChatTreeModel::GetInstance(), UIWSRecentChatTreeModel::GetInstance()})
        EXPECT_EQ(list->GetUserId(), QStringLiteral("8001"));
    EXPECT_EQ(IUIController::GetInstance()->GetUserId(), QStringLiteral("8001"));
    UIMainController::GiveUserIdToModels(QString(), QString());
    IUIController::GetInstance()->SetUserId(before);
}

} // namespace
