/*
 * Gives out one asker for the whole process: the one last set, else file dialogs built on first
 * use.
 */
#include "IFileAsker.h"

#include "UIFileDialogAsker.h"

namespace {
// Borrowed, not owned: an asker must stay alive while it is set.
IFileAsker* g_asker = nullptr;
}

IFileAsker& IFileAsker::Instance()
{
    if (g_asker)
        return *g_asker;
    static UIFileDialogAsker dialogs;
    return dialogs;
}

IFileAsker* IFileAsker::SetInstance(IFileAsker* asker)
{
    IFileAsker* before = g_asker;
    g_asker = asker;
    return before;
}
