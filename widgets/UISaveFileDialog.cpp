#include "UISaveFileDialog.h"

#include <QFileDialog>

QString UISaveFileDialog::Ask(QWidget* parent, const QString& caption, const QString& proposedPath,
                              const QString& filter)
{
    if (Current())
        return Current()(parent, caption, proposedPath, filter);
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

QString UISaveFileDialog::AskOpen(QWidget* parent, const QString& caption, const QString& folder,
                                  const QString& filter)
{
    if (Current())
        return Current()(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void UISaveFileDialog::SetAnswerer(Answerer answerer)
{
    Current() = std::move(answerer);
}

UISaveFileDialog::Answerer& UISaveFileDialog::Current()
{
    static Answerer answerer;
    return answerer;
}
