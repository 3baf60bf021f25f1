#pragma once

// The floor under the chat views: bare web views on an empty page with a
// script context, held the way the chat area holds its views (in one widget, one shown at a time), no
// client around them. Prints "webviews probe: report first_kb=<> all_kb=<>"
// for one view and for all; answers the exit code.
int RunWebViewsFloor(int views);
