#pragma once

// The chat-list panels of either window style on their own, after a login.

#include "IUIChatCloseGate.h"
#include "PagesTestSupport.h"

#include "ClientEnums.h"
#include "ClientMetaTypes.h"
#include "MChatItemData.h"
#include "VisitorChatsForTests.h"

#include <memory>
#include <vector>

class ChatListPanelsFixture : public PagesTest::PagesFixture
{
protected:
    void SetUp() override
    {
        PagesFixture::SetUp();
        ClientMetaTypes::Register();
        qRegisterMetaType<MChatItemData*>("MChatItemData*");
        // The lists alone: a controller an earlier test of this process wired
        // would otherwise judge the rows' closes by its own agent's rights.
        m_gate = IUIChatCloseGate::Instance();
        IUIChatCloseGate::Install(nullptr);
    }

    void TearDown() override
    {
        IUIChatCloseGate::Install(m_gate);
        PagesFixture::TearDown();
    }

    // A visitor chat, kept by the fixture; times are epoch milliseconds.
    MChatItemData* Chat(const QString& userId, qint64 created, ECHATITEMSTATE state = E_CHATITEM_CHAT,
                        int itemType = E_CHATITEMTYPE_VISITOR)
    {
        return MakeVisitorChat(m_items, userId, created, state, itemType);
    }

    std::vector<std::unique_ptr<MChatItemData>> m_items;

private:
    IUIChatCloseGate* m_gate = nullptr;
};
