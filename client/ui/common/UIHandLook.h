#pragma once

class QWidget;

// The window system does not always tell a view that the hand is on its
// rows: back from the view's scroll bar, or after a box of the program's own
// closed over a hand that had come in untold, the rows may hear nothing, and
// a view that believes the hand gone lets rows move under it. Before rows
// move, the pointer is looked for where it is, once an event loop turn per
// view, and the view is told as the window system would have told it.
namespace UIHandLook {

// Tells the viewport the hand came (an Enter, to every watcher of it) when
// the pointer is on it, no other window or widget over the spot; true when
// it is. Asked only by views that believe the hand is not there.
bool Look(QWidget* viewport);
// The viewport was told the hand left: its next look, in this turn too, is
// not spared.
void Forget(const QWidget* viewport);

} // namespace UIHandLook
