#pragma once

#include <QString>

// Whether the agent's settings hide mobile numbers from him.
bool MobileNumbersHidden();

// The text as the agent may see it: while the agent's settings hide mobile
// numbers, every mobile number in it is masked ("138****5678"), not only the
// first one found; otherwise the text unchanged.
QString MaskMobileNumbers(const QString& text);

// A name as a view shows it: its head (ShownName::Cut) with mobile numbers
// masked as above, on one line without control characters (ShownName::OneLine). Only the head and a margin for a number across the cut
// are looked at, so a name of a million characters costs what a short one
// does.
QString MaskedNameHead(const QString& name);
