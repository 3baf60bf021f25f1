/*
 * Gives a line edit a digits-only validator, with the edit as its parent so both are freed
 * together.
 */
#include "UINumberField.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

void UINumberField::DigitsOnly(QLineEdit* edit, int maxDigits)
{
    if (!edit)
        return;
    const QRegularExpression digits(QStringLiteral("[0-9]{0,%1}").arg(maxDigits));
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
}
