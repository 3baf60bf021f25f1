/*
 * Keeps a depth count, on while above zero.
 */
#include "UIPutOffViews.h"

namespace {
int g_putOffDepth = 0;
} // namespace

void UIPutOffViews::Set(bool on)
{
    g_putOffDepth += on ? 1 : -1;
    // A stray off would otherwise cancel the next on.
    if (g_putOffDepth < 0)
        g_putOffDepth = 0;
}

bool UIPutOffViews::IsOn()
{
    return g_putOffDepth > 0;
}
