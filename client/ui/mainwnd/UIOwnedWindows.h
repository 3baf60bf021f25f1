#pragma once

// The main frame's own windows: every dialog and pop-up of the client that
// was made without a parent widget names the main frame as its parent window
// when it is shown (a window manager then keeps it above the frame), is placed
// over the frame when nothing placed it, and is lifted above the frame again
// whenever the frame is raised, also on a desktop without a window manager.

class QWidget;

namespace UIOwnedWindows {

// From now on the application's parentless windows belong to this frame.
void Adopt(QWidget* mainFrame);
// The frame's own visible windows go back above it, modal ones last; the
// window that takes the keyboard is the modal one when there is one.
void RaiseAbove(QWidget* frame);
// One of the frame's own windows has the keyboard (the agent is using it).
bool OwnWindowIsActive(QWidget* frame);

} // namespace UIOwnedWindows
