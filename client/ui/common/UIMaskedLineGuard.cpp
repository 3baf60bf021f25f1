/*
 * Turns the check's yes or no into Acceptable or Invalid, never Intermediate, so refused edits
 * stay out.
 */
#include "UIMaskedLineGuard.h"

#include <utility>

UIMaskedLineGuard::UIMaskedLineGuard(Check check, QObject* parent)
    : QValidator(parent)
    , m_check(std::move(check))
{
}

QValidator::State UIMaskedLineGuard::validate(QString& input, int& pos) const
{
    return m_check(input, pos) ? Acceptable : Invalid;
}
