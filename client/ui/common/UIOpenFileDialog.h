#pragma once

#include <QString>

class QWidget;

// Where the client asks the agent for a file to open, through the file asker
// in place (IFileAsker).
class UIOpenFileDialog
{
public:
    // The chosen path, or empty when the agent cancels.
    static QString Ask(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
};
