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
    using AgentFixture::AgentFixture;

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
