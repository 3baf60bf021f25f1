#pragma once

#include <QObject>

class QPlainTextEdit;

// A send box takes text only: pasting a clipboard that holds a picture and no
// text would do nothing, so the agent is told at the box instead.
class UITextOnlyPaste : public QObject
{
    Q_OBJECT
public:
    // Watches the box; lives as its child.
    static void Install(QPlainTextEdit* box);
    static const char* TipText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit UITextOnlyPaste(QPlainTextEdit* box);
};
