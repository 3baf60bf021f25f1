#include "RecordText.h"

#include <QDateTime>
#include <QHash>

namespace RecordText {

QString ShortNameById(const QString& prefix, const QString& id)
{
    if (id.isEmpty())
        return QString();
    if (id.size() < 6)
        return prefix + id;
    QString name = prefix;
    for (const QChar c : id.right(5))
        name += QString::number(c.unicode());
    return name.left(12);
}

EMESSAGETYPE MessageTypeByString(const QString& text)
{
    static const QHash<QString, EMESSAGETYPE> table = {
        {QStringLiteral("close"), E_MSG_CLOSE},
        {QStringLiteral("quit"), E_MSG_QUIT},
        {QStringLiteral("autoAcceptInvite"), E_MSG_AUTO_ACCEPT_INVITE},
        {QStringLiteral("autoMonitor"), E_MSG_AUTO_MONITOR},
        {QStringLiteral("composing"), E_MSG_COMPOSING},
        {QStringLiteral("deny"), E_MSG_DENY},
        {QStringLiteral("file"), E_MSG_FILE},
        {QStringLiteral("message"), E_MSG_MESSAGE},
        {QStringLiteral("monitorSuccess"), E_MSG_MONITOR_SUCCESS},
        {QStringLiteral("opinion"), E_MSG_OPINION},
        {QStringLiteral("screenShots"), E_MSG_SCREENSHOTS},
        {QStringLiteral("trans"), E_MSG_TRANS},
        {QStringLiteral("EVENT_ACK_RESPONSE"), E_MSG_UNKNOWN},
        {QStringLiteral("EVENT_LEAVE_MSG"), E_MSG_LEAVE_MSG},
        {QStringLiteral("EVENT_FREE_PHONE"), E_MSG_FREE_PHONE},
        {QStringLiteral("EVENT_POP_MESSAGE"), E_MSG_POP_MESSAGE},
        {QStringLiteral("1"), E_MSG_MESSAGE},
        {QStringLiteral("2"), E_MSG_FILE},
        {QStringLiteral("3"), E_MSG_SCREENSHOTS},
        {QStringLiteral("EVENT_CLOSE"), E_MSG_CLOSE},
        {QStringLiteral("EVENT_END"), E_MSG_QUIT},
    };
    return table.value(text, E_MSG_UNKNOWN);
}

EVISITORSTATUS VisitorStatusByString(const QString& text)
{
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('5'))
        return static_cast<EVISITORSTATUS>(text[0].unicode() - '0');
    return E_VISITOR_STATUS_NONE;
}

QString MSecsToDateTimeString(const QString& msText)
{
    bool ok = false;
    qint64 ms = msText.toLongLong(&ok);
    if (!ok)
        ms = 0;
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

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

QString VisitorWord()
{
    return QStringLiteral("访客");
}

} // namespace RecordText
