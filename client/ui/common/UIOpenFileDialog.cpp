#include "UIOpenFileDialog.h"

#include "UISaveFileDialog.h"

#include <QFileDialog>

QString UIOpenFileDialog::Ask(QWidget* parent, const QString& caption, const QString& folder, const QString& filter)
{
    const QString start = UISaveFileDialog::StartFolder(folder);
    return UISaveFileDialog::Remember(Current() ? Current()(parent, caption, start, filter)
                                                : QFileDialog::getOpenFileName(parent, caption, start, filter));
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
