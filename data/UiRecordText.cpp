/*
 * Builds short display texts from places, ids and millisecond times; the functions keep no state
 * between calls.
 */
#include "UiRecordText.h"

#include <QDateTime>

namespace UiRecordText {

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
    return QStringLiteral("%1%2%3【%4】").arg(country, province, city, ip);
}

QString ShortNameById(const QString& prefix, const QString& id)
{
    if (id.isEmpty())
        return QString();
    if (id.size() <= 5)
        return prefix + id;
    QString name = prefix;
    // Each character becomes its decimal code: "12345" gives "4950515253", so with prefix "AB" the
    // name is "AB4950515253", exactly 12 long.
    for (const QChar c : id.right(5))
        name += QString::number(c.unicode());
    // The cut counts the prefix too: "London" leaves room for "495051" only.
    return name.left(12);
}

QString MSecsToDateTimeString(const QString& msText)
{
    bool ok = false;
    qint64 ms = msText.toLongLong(&ok);
    if (!ok)
        ms = 0;
    // Shown in local time; unreadable text gives the epoch.
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace UiRecordText
