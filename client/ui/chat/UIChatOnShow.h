#pragma once

#include <QString>

class MChatItemData;

// The chat a tool was opened for (a file dialog, a screen capture): what the
// tool gives goes to that chat only while it is still the chat on show, never
// to one that took its place meanwhile.
class UIChatOnShow
{
public:
    // The chat on show now, or none.
    void Remember(const MChatItemData* item);
    // The chat on show at the end is the one remembered.
    bool IsStill(const MChatItemData* item) const;
    bool IsEmpty() const { return m_chatId.isEmpty() && m_userId.isEmpty(); }

private:
    QString m_chatId;
    QString m_userId;
};
