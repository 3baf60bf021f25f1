#pragma once

// The agent's chat list and the transcript model that reads it, both started
// for the agent, for the transcript and auto-reply tests on chat "c1".

#include "ChatModelsFixture.h"
#include "UIBaseChatTreeModel.h"
#include "UIChatRecordModel.h"

namespace ChatModels {

class ChatRecordFixture : public AgentFixture
{
protected:
    // The transcript model's second and bounds as the model takes them.
    explicit ChatRecordFixture(std::optional<QMap<QString, QString>> otherSettings = std::nullopt,
                               int secondMs = UIBaseChatRecordModel::kSecondMs,
                               int pendingPerChat = UIBaseChatRecordModel::kPendingPerChat,
                               int pendingChats = UIBaseChatRecordModel::kPendingChats)
        : AgentFixture(std::move(otherSettings))
        , m_model(secondMs, pendingPerChat, pendingChats)
    {
    }

    void SetUp() override
    {
        AgentFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_list.Init();
        m_list.SetUserId(kAgent);
        m_model.Init();
        m_model.SetUserId(kAgent);
        m_model.SetChatListModel(&m_list);
    }
    void TearDown() override
    {
        ForgetChats({QStringLiteral("c1")});
        TvprotoTesting::ClearCommands();
    }

    UIBaseChatTreeModel m_list;
    UIChatRecordModel m_model;
};

} // namespace ChatModels
