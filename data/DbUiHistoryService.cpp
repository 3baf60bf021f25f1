/*
 * Gives access to stored history messages by chat and by sender, with the store calls made under
 * the facade lock. The list queries take one of two paths: with both a factory and a container,
 * messages are visited and copied out one at a time; otherwise a whole list goes to CopyOut.
 * Records for callers are created and freed here without involving the store.
 */
#include "DbUiHistoryService.h"

#include "CopyOut.h"
#include "DbUiHistoryServiceImpl.h"
#include "UIHistoryInfo.h"

namespace {
// The store makes a record of a message only for the call: a caller with a
// factory gets its copy as from any other list.
void CopyOne(UIHistoryInfo* message, const QString& typeKey, ConstructionData* factory, void* container)
{
    // Wraps the single message in a one-element list, so it goes through the same conversion as a
    // full list. The pointer is not kept, as the record lasts only for the call.
    CopyOut::List(QList<UIHistoryInfo*>{message}, typeKey, factory, container);
}
} // namespace

DbUiHistoryService::DbUiHistoryService(DbUiService* owner)
    : DbUiFacade<DbUiHistoryServiceImpl>(owner)
{
}

DbUiHistoryService::~DbUiHistoryService() = default;

UIHistoryInfo* DbUiHistoryService::CreateInfo(UIHistoryInfo* source)
{
    return new UIHistoryInfo(source);
}

void DbUiHistoryService::FreeObj(UIHistoryInfo* message)
{
    delete message;
}

void DbUiHistoryService::AddHistoryMessage(const UIHistoryInfo& message)
{
    Locked([&](Store* s) { s->AddHistoryMessage(message); });
}

int DbUiHistoryService::GetHistoryListByChatId(const QString& chatId, const QString& typeKey,
                                               ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) {
        if (factory && container) {
            s->ForEachByChatId(chatId, [&](UIHistoryInfo* message) { CopyOne(message, typeKey, factory, container); });
            // Zero is not a count: if the store visits three messages, CopyOne runs three times
            // and the result is still 0.
            return 0;
        }
        // Reached when the factory or the container is null; the return value is then the one from
        // CopyOut::List.
        return CopyOut::List(s->GetHistoryListByChatId(chatId), typeKey, factory, container);
    });
}

int DbUiHistoryService::GetHistoryListByVid(const QString& senderId, const QString& typeKey,
                                            ConstructionData* factory, void* container)
{
    return Locked([&](Store* s) {
        if (factory && container) {
            // The visitor runs with the lock held, so the factory's work on each message delays
            // other calls on this facade.
            s->ForEachByVid(senderId, [&](UIHistoryInfo* message) { CopyOne(message, typeKey, factory, container); });
            return 0;
        }
        return CopyOut::List(s->GetHistoryListByVid(senderId), typeKey, factory, container);
    });
}

bool DbUiHistoryService::HasRecordHistoryByVid(const QString& senderId)
{
    return Locked([&](Store* s) { return s->HasRecordHistoryByVid(senderId); });
}

bool DbUiHistoryService::HasRecordHistoryByChatId(const QString& chatId, const QString& senderId)
{
    return Locked([&](Store* s) { return s->HasRecordHistoryByChatId(chatId, senderId); });
}
