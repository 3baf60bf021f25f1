/*
 * Brings the list's current row in line with the open chat's, doing nothing when they already
 * match.
 */
#include "UIChatListSelection.h"

#include <QListWidget>

void UIChatListSelection::FollowChat(QListWidget* list, QListWidgetItem* openChatRow)
{
    if (!list || list->currentItem() == openChatRow)
        return;
    if (openChatRow) {
        list->setCurrentItem(openChatRow);
        return;
    }
    list->clearSelection();
    list->setCurrentItem(nullptr);
}
