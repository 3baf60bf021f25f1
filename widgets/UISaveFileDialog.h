#pragma once

#include <QString>

class QWidget;

// Where the client and the page window ask the agent for a file to save to
// (or, in the client, to open), through the file asker in place
// (IFileAsker), and where the next dialog opens.
class UISaveFileDialog
{
public:
    // The chosen path, or empty when the agent cancels.
    static QString Ask(QWidget* parent, const QString& caption, const QString& proposedPath, const QString& filter);
    // The file to open, or empty when the agent cancels.
    static QString AskOpen(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    // Where a dialog opens: the proposed place, or, for none or the program's
    // working folder, the folder last chosen in, else the agent's home.
    static QString StartFolder(const QString& proposed);
    // Notes the folder of a chosen path; gives the path back.
    static QString Remember(const QString& chosen);

private:
    static QString& LastFolder();
};
