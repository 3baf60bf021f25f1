/*
 * Builds a scenario as JSON: a fixed account, colleague, site and default answer around a timeline
 * drawn from a seeded generator. Timeline keeps the numbers of those present and at each step
 * either adds a new number or takes one out, so whatever ends or leaves has come before. The event
 * builders derive their ids from that number alone, which is how an end finds its opening. The
 * same settings give the same scenario, so a run can be repeated.
 */
#include "ChurnScenario.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRandomGenerator>

namespace {

// The envelope shared by all the events; at is in milliseconds, on the same scale as lengthMs. The
// callers put the running number into the name, and as numbers are not used twice, names within a
// timeline differ.
QJsonObject Event(const QString& name, const QString& type, int at, const QJsonObject& data)
{
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("type"), type}, {QStringLiteral("at"), at},
                       {QStringLiteral("data"), data}};
}

// The visitors' ids are what the rows show (ids of more than five characters
// are shown shortened, and may then look alike): five characters, a first one
// that differs between neighbours, so that any two rows present at once draw
// differently by more than a glyph's edge.
} // namespace

QString ChurnScenario::VisitorId(const QString& kind, int k)
{
    // Eleven first characters taken in turn: two numbers share one only if they lie a multiple of
    // eleven apart, and then their digits tell them apart.
    static const QStringList first = {QStringLiteral("王"), QStringLiteral("李"), QStringLiteral("赵"),
                                      QStringLiteral("孙"), QStringLiteral("周"), QStringLiteral("吴"),
                                      QStringLiteral("郑"), QStringLiteral("冯"), QStringLiteral("陈"),
                                      QStringLiteral("褚"), QStringLiteral("卫")};
    const QString mark = kind == QLatin1String("w") ? QStringLiteral("w") : QString();
    // Both forms come to five characters: for k = 12 a chat's visitor is 李1012 and a site visitor
    // 李w112. Chat numbers keep four digits up to k = 8999. The three digits of site visitors start
    // again after 900, but with another first character: k = 0 gives 王w100 and k = 900 gives
    // 褚w100, so a whole id comes back only after 9900 numbers.
    return first.at(k % first.size()) + mark + QString::number(mark.isEmpty() ? 1000 + k : 100 + k % 900);
}

namespace {

// A chat of the agent himself, or of his colleague 8002 (what the chat
// monitor shows and the agent's own lists do not).
QJsonObject ChatOpen(int k, int at, bool colleague)
{
    const QString id = QString::number(k);
    // The customer id and name alone decide whose chat this is; they have to match the account and
    // the colleague that Make declares.
    return Event(QStringLiteral("c%1-opens").arg(id), QStringLiteral("chatOpen"), at,
                 {{QStringLiteral("chatId"), QStringLiteral("c") + id},
                  {QStringLiteral("vid"), ChurnScenario::VisitorId(QStringLiteral("v"), k)},
                  {QStringLiteral("staticId"), QStringLiteral("st") + id},
                  {QStringLiteral("customerId"), colleague ? QStringLiteral("8002") : QStringLiteral("8001")},
                  {QStringLiteral("customerName"), colleague ? QStringLiteral("周宁") : QStringLiteral("林晓")},
                  {QStringLiteral("siteId"), QStringLiteral("s1")},
                  {QStringLiteral("chat_type"), QStringLiteral("1")}});
}

// Chat id and visitor id must be formed just as in ChatOpen, or the end would name a chat that was
// not opened.
QJsonObject ChatEnd(int k, int at)
{
    const QString id = QString::number(k);
    return Event(QStringLiteral("c%1-ends").arg(id), QStringLiteral("chatClose"), at,
                 {{QStringLiteral("chatId"), QStringLiteral("c") + id},
                  {QStringLiteral("vid"), ChurnScenario::VisitorId(QStringLiteral("v"), k)},
                  {QStringLiteral("closeType"), QStringLiteral("close")}});
}

// Site visitors take the kind w, which keeps their ids apart from those of the chats' visitors,
// though both count from 1.
QJsonObject Arrive(int k, int at)
{
    const QString id = QString::number(k);
    return Event(QStringLiteral("arrive-%1").arg(id), QStringLiteral("visitorArrive"), at,
                 {{QStringLiteral("vid"), ChurnScenario::VisitorId(QStringLiteral("w"), k)},
                  {QStringLiteral("staticId"), QStringLiteral("s") + id},
                  {QStringLiteral("siteId"), QStringLiteral("s1")},
                  {QStringLiteral("status"), QStringLiteral("1")},
                  {QStringLiteral("chatUrl"), QStringLiteral("http://shop.example/p%1").arg(k)}});
}

QJsonObject Leave(int k, int at)
{
    // The visitor id and the site repeat those of Arrive for the same number.
    return Event(QStringLiteral("leave-%1").arg(k), QStringLiteral("visitorLeave"), at,
                 {{QStringLiteral("vid"), ChurnScenario::VisitorId(QStringLiteral("w"), k)}, {QStringLiteral("siteId"), QStringLiteral("s1")}});
}

// One change each pace: something comes or goes, at random but within bounds.
QJsonArray Timeline(const ChurnSettings& settings)
{
    // Every random choice comes from this one generator in a fixed order; an extra draw anywhere
    // would change the rest of the timeline for a given seed.
    QRandomGenerator random(settings.seed);
    const bool colleague = settings.churn == QLatin1String("colleague-chats");
    const bool chats = colleague || settings.churn == QLatin1String("chats");
    // The bounds on how many are present at once; the steps below keep to them from the first fill
    // on.
    const int low = chats ? 4 : 6;
    const int high = chats ? 10 : 12;
    QJsonArray events;
    QList<int> present;
    int next = 1;
    // The list is filled before the hand starts.
    for (; next <= low + 2; ++next) {
        // The fill leaves room on both sides of the start: chats 1 to 6 open at 350 to 600 ms, or
        // visitors 1 to 8 arrive at 350 to 700 ms.
        events.append(chats ? ChatOpen(next, 300 + next * 50, colleague) : Arrive(next, 300 + next * 50));
        present << next;
    }
    // Pace 0: a minute of a change every 2 s, then a minute of one every 300 ms, in turn.
    const auto step = [&settings](int at) { return settings.paceMs > 0 ? settings.paceMs : (at / 60000) % 2 == 0 ? 2000 : 300; };
    // The step is chosen by the minute in which the current event lies. At pace 0 the events go
    // 3000, 5000 and so on to 59000 and 61000, and from there every 300 ms up to 120100, where the
    // slow minute begins again. A length of 3000 or less leaves just the fill.
    for (int at = 3000; at < settings.lengthMs; at += step(at)) {
        // At the lower bound something must come and at the upper one something must go; the coin
        // is tossed only in between. With chats, 4 present forces an opening and 10 an end.
        const bool add = present.size() <= low || (present.size() < high && random.bounded(2) == 0);
        if (add) {
            events.append(chats ? ChatOpen(next, at, colleague) : Arrive(next, at));
            // Numbers only go up, so someone who left does not come back under the same id.
            present << next++;
        } else {
            // The list cannot be empty here, as it holds more than the lower bound. Taking a
            // random place mixes short and long stays instead of ending them in order of arrival.
            const int k = present.takeAt(int(random.bounded(present.size())));
            events.append(chats ? ChatEnd(k, at) : Leave(k, at));
        }
    }
    return events;
}

} // namespace

// The ids 8001, 8002 and s1 are written out both here and in the event builders, so a change to
// one has to be made in both places.
QByteArray ChurnScenario::Make(const ChurnSettings& settings)
{
    const QJsonObject account{
        {QStringLiteral("id"), QStringLiteral("8001")},
        {QStringLiteral("password"), QStringLiteral("demo8001")},
        {QStringLiteral("token"), QStringLiteral("t-8001")},
        {QStringLiteral("agent"), QJsonObject{{QStringLiteral("nickName"), QStringLiteral("小林")},
                                             {QStringLiteral("realName"), QStringLiteral("林晓")},
                                             {QStringLiteral("companyId"), QStringLiteral("1001")}}},
        {QStringLiteral("permissions"), QJsonArray{QStringLiteral("AcceptChat"), QStringLiteral("InviteChat"),
                                                  QStringLiteral("MonitorVisitorChat")}}};
    const QJsonObject scenario{
        {QStringLiteral("loginDelayMs"), 20},
        {QStringLiteral("answerDelayMs"), 20},
        {QStringLiteral("accounts"), QJsonArray{account}},
        {QStringLiteral("colleagues"),
         QJsonArray{QJsonObject{{QStringLiteral("userId"), QStringLiteral("8002")},
                                {QStringLiteral("realName"), QStringLiteral("周宁")},
                                {QStringLiteral("nickName"), QStringLiteral("阿周")},
                                {QStringLiteral("status"), QStringLiteral("1")}}}},
        {QStringLiteral("sites"), QJsonArray{QJsonObject{{QStringLiteral("siteId"), QStringLiteral("s1")},
                                                        {QStringLiteral("siteName"), QStringLiteral("小店")}}}},
        {QStringLiteral("events"), Timeline(settings)},
        {QStringLiteral("answers"),
         QJsonObject{{QStringLiteral("default"), QJsonObject{{QStringLiteral("code"), QStringLiteral("200")},
                                                            {QStringLiteral("reason"), QStringLiteral("ok")},
                                                            {QStringLiteral("body"), QString()}}}}}};
    return QJsonDocument(scenario).toJson();
}
