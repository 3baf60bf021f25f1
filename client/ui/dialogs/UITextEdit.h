#pragma once

#include <QTextEdit>

// The note box of the chat summary dialog; a form's layout gives it its parent.
class UITextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit UITextEdit(QWidget* parent = nullptr);

    // A key handed over by a window that holds the keyboard grab.
    void HandleKey(QKeyEvent* event) { keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
