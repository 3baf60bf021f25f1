#pragma once

#include <QString>

// Location texts shared by the visitor records. Internal to the
// library.
namespace RecordText {

// The location word of a visitor: city, else province, else country.
QString LocationWord(const QString& city, const QString& province, const QString& country);
// "%1%2%3【%4】": country, province, city and IP address.
QString LocationText(const QString& country, const QString& province, const QString& city,
                     const QString& ip);

// The word used for a visitor that has no location.
QString VisitorWord();

} // namespace RecordText
