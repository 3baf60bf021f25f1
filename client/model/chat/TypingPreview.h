#pragma once

#include <QString>

// The line under the transcript that shows what the visitor is typing.
// Lengths count the text as received, before masking.
class TypingPreview
{
public:
    static QString Text(const QString& typed);
};
