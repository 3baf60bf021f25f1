/*
 * Builds chats and participants with fixed field values, so tests can compare against known
 * strings. MakeChat creates the chat and, when given a visitor id, has MakeParticipant create the
 * visitor, sets its extra values and adds it to the chat.
 */
#pragma once

// Records built from a few fields for the view-model tests.

#include "CommInfo.h"
#include "DataEnums.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"

#include <QString>

namespace ViewModelsTest {

// Returns a plain new object that the caller must pass on or delete. The static id is derived from
// the user id, so v1 gets v1-s.
inline UIChatUserInfo* MakeParticipant(const QString& userId, EUSERTYPE type, bool watcher = false)
{
    auto* user = new UIChatUserInfo;
    user->UserId(userId);
    user->StaticId(userId + QStringLiteral("-s"));
    user->UserType(type);
    user->IsWatcher(watcher);
    return user;
}

// A chat held by customerId with the visitor viewId (none when empty).
inline UIChatInfo* MakeChat(const QString& chatId, const QString& customerId, const QString& viewId)
{
    auto* chat = new UIChatInfo;
    chat->ChatId(chatId);
    chat->CustomerID(customerId);
    // Without a customer id the name stays empty too, instead of becoming a bare -name.
    chat->CustomerName(customerId.isEmpty() ? QString() : customerId + QStringLiteral("-name"));
    chat->CreateTime(QStringLiteral("1700000000000"));
    chat->VisitorMsgCount(QStringLiteral("3"));
    chat->UserMsgCount(QStringLiteral("4"));
    chat->Visitor_ip(QStringLiteral("10.0.0.9"));
    chat->Chat_type(QStringLiteral("pc"));
    chat->NewChat(true);
    if (!viewId.isEmpty()) {
        UIChatUserInfo* visitor = MakeParticipant(viewId, E_USER_VISITOR);
        CommInfo other;
        other.SetValueByKey(QStringLiteral("searchEngineId"), QStringLiteral("baidu"));
        other.SetValueByKey(QStringLiteral("xst"), QStringLiteral("x1"));
        other.SetValueByKey(QStringLiteral("visitor_location_city"), QStringLiteral("杭州"));
        visitor->OtherInfos(other);
        chat->AddChatUser(visitor);
    }
    return chat;
}

} // namespace ViewModelsTest
