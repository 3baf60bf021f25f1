#pragma once

#include <QString>

// Texts that several visitor records build the same way. Internal to the
// library.
namespace UiRecordText {

// The word in front of a visitor's short name: city, else province, else
// country; empty when all three are.
QString LocationWord(const QString& city, const QString& province, const QString& country);

// "country province city【ip】", empty parts left out without a gap.
QString LocationText(const QString& country, const QString& province, const QString& city,
                     const QString& ip);

} // namespace UiRecordText
