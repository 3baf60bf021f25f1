#pragma once

#include <QStringList>

#include <functional>

// The agent's own phrase tree, for the targets that change it: its outline,
// and the check that what the store saves reads back as the same tree.
namespace FuzzPhrases {

// A fresh data library with the agent "fuzz" logged in.
void FreshStore();
// One line per node, in order, indented by depth: id, title, content, hot
// key and whether it is a folder, as the phrase file carries them.
QStringList OwnOutline();

// The agent's phrase file as the checks judge it; RealFile() gives the store's.
struct File
{
    // Saves the store's tree to the file.
    std::function<void()> save;
    // Reads the file into the (fresh) store.
    std::function<void()> load;
};
File RealFile();
// The agent's phrase file.
QString FilePath();

// Saves the own tree, reads the file into a fresh store and compares; a tree
// beyond the phrase bounds must leave the file as it was instead.
void CheckSaveReadsBack(const File& file = RealFile());

} // namespace FuzzPhrases
