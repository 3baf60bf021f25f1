#pragma once

#include "ClientEnums.h"
#include "MChatItemData.h"

#include <QString>

#include <memory>
#include <vector>

// A visitor's chat as the chat lists get it, kept by `owner`; its times
// (creation, activity, last line) are epoch milliseconds, all `created`.
inline MChatItemData* MakeVisitorChat(std::vector<std::unique_ptr<MChatItemData>>& owner, const QString& userId,
                                      qint64 created, ECHATITEMSTATE state = E_CHATITEM_CHAT,
                                      int itemType = E_CHATITEMTYPE_VISITOR)
{
    auto item = std::make_unique<MChatItemData>();
    item->SetUserId(userId);
    item->SetChatId(QStringLiteral("c-") + userId);
    item->SetName(userId);
    item->SetItemType(itemType);
    item->SetChatState(state);
    const QString at = QString::number(created);
    item->SetValueByKey(QStringLiteral("CreateTime"), at);
    item->SetValueByKey(QStringLiteral("ActiveTime"), at);
    item->SetValueByKey(QStringLiteral("ReceiveMessageTime"), at);
    owner.push_back(std::move(item));
    return owner.back().get();
}
