#pragma once

#include <QString>

// Whether the agent's settings hide mobile numbers from him.
bool MobileNumbersHidden();

// The text as the agent may see it: while the agent's settings hide mobile
// numbers, every mobile number in it is masked ("138****5678"), not only the
// first one found; otherwise the text unchanged.
QString MaskMobileNumbers(const QString& text);
