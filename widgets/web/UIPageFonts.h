#pragma once

// The fonts of the web pages the programs show.
class UIPageFonts
{
public:
    // Text without a font of its own (and what a page's fonts fall back to)
    // is set in the sans family, as the windows are: the engine's standard
    // family would otherwise be a serif one.
    static void UseSans();
};
