/*
 * Answers both questions with Qt's static file dialogs, which block the caller until the agent
 * picks a file or cancels; a cancel comes back as an empty string.
 */
#include "UIFileDialogAsker.h"

#include <QFileDialog>

QString UIFileDialogAsker::AskSave(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, start, filter);
}

QString UIFileDialogAsker::AskOpen(QWidget* parent, const QString& caption, const QString& start,
                                   const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, start, filter);
}
