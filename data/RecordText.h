#pragma once

#include "DataEnums.h"

#include <QString>

// The text maps and name rules that the protocol-side records share with the
// rest of the library, gathered in one place. Internal to the library.
namespace RecordText {

// A visitor's short display name from a location word (or "访客") and an id.
QString ShortNameById(const QString& prefix, const QString& id);
EMESSAGETYPE MessageTypeByString(const QString& text);
EVISITORSTATUS VisitorStatusByString(const QString& text);
// Epoch milliseconds (decimal text) as local "yyyy-MM-dd hh:mm:ss".
QString MSecsToDateTimeString(const QString& msText);

// The location word of a visitor: city, else province, else country.
QString LocationWord(const QString& city, const QString& province, const QString& country);
// "%1%2%3【%4】": country, province, city and IP address.
QString LocationText(const QString& country, const QString& province, const QString& city,
                     const QString& ip);

// The word used for a visitor that has no location.
QString VisitorWord();

} // namespace RecordText
