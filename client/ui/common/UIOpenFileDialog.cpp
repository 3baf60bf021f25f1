/*
 * Passes the question unchanged to UISaveFileDialog and returns its answer as it is.
 */
#include "UIOpenFileDialog.h"

#include "UISaveFileDialog.h"

QString UIOpenFileDialog::Ask(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    return UISaveFileDialog::AskOpen(parent, caption, folder, filter);
}
