#pragma once

#include <QLineEdit>

// The tag picker's search line. It takes no key presses itself: the picker
// edits its text on key release, always at the end of the line.
class UI_SummaryTag_LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_LineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
