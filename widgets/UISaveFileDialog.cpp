/*
 * Wraps each question to the asker in place with a start folder before it and a memory of the
 * answer after it. Saving and opening share one remembered folder, so a file opened from a folder
 * also sets where the next save without a proposal starts. The memory lasts as long as the
 * process.
 */
#include "UISaveFileDialog.h"

#include "IFileAsker.h"

#include <QDir>
#include <QFileInfo>

QString UISaveFileDialog::Ask(QWidget* parent, const QString& caption, const QString& proposedPath,
                              const QString& filter)
{
    const QString start = StartFolder(proposedPath);
    return Remember(IFileAsker::Instance().AskSave(parent, caption, start, filter));
}

QString UISaveFileDialog::AskOpen(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter)
{
    const QString start = StartFolder(folder);
    return Remember(IFileAsker::Instance().AskOpen(parent, caption, start, filter));
}

QString UISaveFileDialog::StartFolder(const QString& proposed)
{
    // The working folder is the program's own: the agent's files are not there.
    if (!proposed.isEmpty() && QDir(proposed) != QDir(QDir::currentPath()))
        return proposed;
    return LastFolder().isEmpty() ? QDir::homePath() : LastFolder();
}

QString UISaveFileDialog::Remember(const QString& chosen)
{
    // A cancel leaves the remembered folder as it was; choosing /home/a/b.txt makes it /home/a.
    if (!chosen.isEmpty())
        LastFolder() = QFileInfo(chosen).absolutePath();
    return chosen;
}

// Returned by reference, because Remember assigns through it.
QString& UISaveFileDialog::LastFolder()
{
    static QString folder;
    return folder;
}
