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

// Assigns from unless to already holds the very same text, so a store that
// files the same texts batch after batch leaves their counters untouched:
// in a batch of a hundred thousand records each would be one more read of
// memory.
inline void Refill(QString& to, const QString& from)
{
    if (!to.isSharedWith(from))
        to = from;
}

} // namespace RecordText
