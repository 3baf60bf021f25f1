#pragma once

#include "IFileAsker.h"

// The agent answers in the modal file dialogs.
class UIFileDialogAsker : public IFileAsker
{
public:
    QString AskSave(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
    QString AskOpen(QWidget* parent, const QString& caption, const QString& start, const QString& filter) override;
};
