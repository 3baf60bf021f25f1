#pragma once

class QListWidget;
class QListWidgetItem;

// The row a chat list shows as current is the open chat's row. A press marks
// the row under it at once; when the rows move before the release, no click
// opens a chat, and the mark goes back to the open chat's row.
class UIChatListSelection
{
public:
    // Marks the open chat's row (none: no row) as the current one.
    static void FollowChat(QListWidget* list, QListWidgetItem* openChatRow);
};
