#pragma once

// How long the lists and trees keep their rows for a resting pointer. A view
// made without times of its own takes these.
struct UIHoldTimes
{
    // From the first change a view held to the hold's end (UIPointerHold).
    static constexpr int PauseMs = 1200;
    // How long an ended chat's row stays under the pointer, from its end
    // (UIChatListHold).
    static constexpr int EndedKeepMs = 3000;

    int pauseMs = PauseMs;
    int endedKeepMs = EndedKeepMs;
};
