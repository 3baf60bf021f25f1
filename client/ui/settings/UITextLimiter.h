#pragma once

class QTextEdit;

// Keeps a reply text box at its most characters: the latest typed or pasted
// characters before the cursor go first.
class UITextLimiter
{
public:
    static const int kReplyMaxLength = 100;
    // Cuts the box's text when it is too long; true when it cut.
    static bool Cut(QTextEdit* edit, int maxLength = kReplyMaxLength);
};
