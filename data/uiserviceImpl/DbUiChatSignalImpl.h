#pragma once

#include "DbUiChatSignal.h"

// The chat store's emitting side, which the client never sees.
class TVDATA_EXPORT DbUiChatSignalImpl : public DbUiChatSignal
{
    Q_OBJECT
public:
    explicit DbUiChatSignalImpl(QObject* parent = nullptr);

    // Null emits nothing; otherwise receivers get a copy of the chat.
    void EmitAddChat(UIChatInfo* chat);
    void EmitUpdateChat(UIChatInfo* chat);
    void EmitDelChat(const QString& chatId, const QString& visitorViewId);
};
