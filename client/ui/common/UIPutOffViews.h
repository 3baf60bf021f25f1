#pragma once

// While on (calls nest), web views made get their engine view on a later turn
// (UIWebView). Kept below the pages, so that whatever builds a window's parts
// can put off the views they hold without knowing the view.
class UIPutOffViews
{
public:
    static void Set(bool on);
    static bool IsOn();
};
