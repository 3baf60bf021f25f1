#include "UIOpenFileDialog.h"

#include <QFileDialog>

QString UIOpenFileDialog::Ask(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    if (Current())
        return Current()(parent, caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void UIOpenFileDialog::SetAnswerer(Answerer answerer)
{
    Current() = std::move(answerer);
}

UIOpenFileDialog::Answerer& UIOpenFileDialog::Current()
{
    static Answerer answerer;
    return answerer;
}
