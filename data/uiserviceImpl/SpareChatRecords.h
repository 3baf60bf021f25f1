#pragma once

#include <QMutex>

#include <vector>

class UIChatInfo;

// Chats the store no longer needs, refilled by the next hand-over instead of
// being freed and allocated anew on every batch. The protocol side asks for
// copies without the store's lock, so the spares have their own.
class SpareChatRecords
{
public:
    SpareChatRecords() = default;
    SpareChatRecords(const SpareChatRecords&) = delete;
    SpareChatRecords& operator=(const SpareChatRecords&) = delete;
    ~SpareChatRecords();

    // A copy of source (a default chat for null): a spare refilled, else new.
    UIChatInfo* Copy(const UIChatInfo* source);
    // That very spare, when it is still waiting (null: handed out or none).
    UIChatInfo* Take(const UIChatInfo* chat);
    // Takes the chats; beyond limit spares in all, the oldest are freed.
    void Keep(std::vector<UIChatInfo*>& chats, int limit);
    int Count() const;

private:
    mutable QMutex m_mutex;
    std::vector<UIChatInfo*> m_spares; // those before m_next are handed out
    size_t m_next = 0;
};
