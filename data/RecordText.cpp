/*
 * Picks the narrowest known location word and formats the full location text; no state is kept.
 */
#include "RecordText.h"

namespace RecordText {

QString LocationWord(const QString& city, const QString& province, const QString& country)
{
    if (!city.isEmpty())
        return city;
    if (!province.isEmpty())
        return province;
    return country;
}

QString LocationText(const QString& country, const QString& province, const QString& city,
                     const QString& ip)
{
    // One arg call fills all four places at once, so a "%1" inside a value stays text.
    return QStringLiteral("%1%2%3【%4】").arg(country, province, city, ip);
}

QString VisitorWord()
{
    return QStringLiteral("访客");
}

} // namespace RecordText
