#pragma once

#include <QString>

#include <functional>

class QWidget;

// Where the client asks the agent for a file to open. Tests put an answerer
// in place of the modal dialog.
class UIOpenFileDialog
{
public:
    using Answerer = std::function<QString(QWidget* parent, const QString& caption, const QString& folder,
                                           const QString& filter)>;

    // The chosen path, or empty when the agent cancels.
    static QString Ask(QWidget* parent, const QString& caption, const QString& folder, const QString& filter);
    // An empty answerer brings the real dialog back.
    static void SetAnswerer(Answerer answerer);

private:
    static Answerer& Current();
};
