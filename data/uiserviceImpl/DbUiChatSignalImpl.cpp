/*
 * Turns chat store calls into the signals inherited from the base class, so receivers connect to
 * that base and need not know this class.
 */
#include "DbUiChatSignalImpl.h"

DbUiChatSignalImpl::DbUiChatSignalImpl(QObject* parent)
    : DbUiChatSignal(parent)
{
}

void DbUiChatSignalImpl::EmitAddChat(UIChatInfo* chat)
{
    if (chat)
        emit S_AddChat(*chat);
}

void DbUiChatSignalImpl::EmitUpdateChat(UIChatInfo* chat)
{
    if (chat)
        emit S_UpdateChat(*chat);
}

void DbUiChatSignalImpl::EmitDelChat(const QString& chatId, const QString& visitorViewId)
{
    emit S_DelChat(chatId, visitorViewId);
}
