#pragma once

#include <QString>

class QWidget;

// Where the programs ask the agent for a file: the modal file dialogs
// (UIFileDialogAsker) unless another asker was put in place.
class IFileAsker
{
public:
    virtual ~IFileAsker() = default;

    // The chosen path, or empty when the agent cancels. start is where the
    // dialog opens: a folder, or for a save the proposed path.
    virtual QString AskSave(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;
    virtual QString AskOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter) = 0;

    static IFileAsker& Instance();
    // nullptr puts the dialogs back; returns the one set before.
    static IFileAsker* SetInstance(IFileAsker* asker);
};
