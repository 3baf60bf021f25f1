#pragma once

// The shortcuts the service's chat batches take, both of them unless another
// set is put in place (DataSink::SetShortcuts): the cache of every chat kept
// in step chat by chat instead of written whole at each change, and the chat
// store handed back its own record of a chat that did not change instead of
// a copy. A batch without them is the reference that they must equal.
class ChatBatchShortcuts
{
public:
    virtual ~ChatBatchShortcuts() = default;

    virtual bool CachesChatByChat() const = 0;
    virtual bool HandsBackUnchangedChats() const = 0;
};
