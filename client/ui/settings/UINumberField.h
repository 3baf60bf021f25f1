#pragma once

class QLineEdit;

// Number fields of the settings windows take digits only, so a stored value
// is always a whole number or empty.
class UINumberField
{
public:
    static void DigitsOnly(QLineEdit* edit, int maxDigits = 4);
};
