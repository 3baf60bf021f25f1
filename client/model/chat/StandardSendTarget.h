#pragma once

#include <QString>

#include <functional>

class MChatItemData;

// Whether the chat item selected in the standard window's list can receive
// what the agent sends (text, files, screenshots).
class StandardSendTarget
{
public:
    using Lookup = std::function<bool(const QString&)>;

    // isColleague: the colleague cache holds the user id; chatHeld: the
    // conversation store still holds the closed chat.
    static bool CanReceive(const MChatItemData* item, const Lookup& isColleague, const Lookup& chatHeld);
    // The same with the client's colleague cache and conversation store.
    static bool CanReceive(const MChatItemData* item);
};
