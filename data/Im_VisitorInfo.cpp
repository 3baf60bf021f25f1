/*
 * Builds a visitor's short name and location line from the queue change's text fields, leaving the
 * wording to RecordText.
 */
#include "Im_VisitorInfo.h"

#include "RecordText.h"

namespace {
const int kIdTail = 5;
const int kMaxNameLength = 7;
}

QString Im_VisitorInfo::GetDisplayName() const
{
    // The city goes first here, whereas LocationText below takes the country first.
    const QString word = RecordText::LocationWord(GetValueByKey(QStringLiteral("visitor_location_city")),
                                                  GetValueByKey(QStringLiteral("visitor_location_province")),
                                                  GetValueByKey(QStringLiteral("visitor_location_country")));
    // If the word is "Rome" and the id ends in 54321, the joined "Rome54321" is cut to "Rome543":
    // a longer word leaves fewer id characters.
    const QString name = word + GetValueByKey(QStringLiteral("userId")).right(kIdTail);
    return name.left(kMaxNameLength);
}

QString Im_VisitorInfo::GetVisitorLocation() const
{
    return RecordText::LocationText(GetValueByKey(QStringLiteral("visitor_location_country")),
                                    GetValueByKey(QStringLiteral("visitor_location_province")),
                                    GetValueByKey(QStringLiteral("visitor_location_city")),
                                    GetValueByKey(QStringLiteral("visitor_ip")));
}
