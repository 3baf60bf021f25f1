/*
 * Asks for a save path through the shared answerer if one is set, and otherwise through Qt's own
 * dialog.
 */
#include "SaveFileAsker.h"

#include <QFileDialog>

QString SaveFileAsker::Ask(QWidget* parent, const QString& caption, const QString& proposedPath,
                           const QString& filter)
{
    if (Current())
        return Current()(parent, caption, proposedPath, filter);
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

void SaveFileAsker::SetAnswerer(Answerer answerer)
{
    // An empty function brings the dialog back.
    Current() = std::move(answerer);
}

SaveFileAsker::Answerer& SaveFileAsker::Current()
{
    static Answerer answerer;
    return answerer;
}
