#pragma once

#include <QString>

class IUIObserver;

// What the probes do with the agent's chats in either window style.
namespace ProbeChats {

// Whether the window on show is edition 4's.
bool IsMerchantsWindow();
// Shows a chat as the agent does by picking its row in the open-chat list;
// false while the chat or the list is not there.
bool ShowChat(const QString& chatId);
// Closes an ended chat's row as the agent does with its close button; false
// while the chat has no row or has not ended.
bool CloseEndedChat(const QString& chatId);
// Saves the card on show as the agent does with its save button; false
// while no card is on show.
bool SaveShownCard();
// The rows of the open-chat list of the window on show.
int ChatRows();
// Attaches an observer to the transcript model of the window on show, after
// its chat area, so the observer hears each change once the area has it.
void AttachToTranscript(IUIObserver* observer);

} // namespace ProbeChats
