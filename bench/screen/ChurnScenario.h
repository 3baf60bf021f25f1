#pragma once

// The stand-in's scenario for a screen probe run: the demo agent 8001 and
// seeded churn on a timeline, one change every pace ms. Chats "c<k>" of
// visitors "v<k>" (the agent's own, or colleague 8002's) open and end (the open ones stay between four and ten);
// site visitors "w<k>" arrive and leave (between six and twelve on the sites).
// Pace 0 alternates a minute of a change every 2 s and one every 300 ms.
#include <QByteArray>
#include <QString>

struct ChurnSettings
{
    quint32 seed = 1;
    int paceMs = 2000;
    int lengthMs = 30 * 60 * 1000;
    // "chats": the agent's chats come and go; "colleague-chats": his
    // colleague's; "visitors": visitors come and go.
    QString churn = QStringLiteral("chats");
};

class ChurnScenario
{
public:
    static QByteArray Make(const ChurnSettings& settings);
    // The id of the k-th visitor of a kind ("v": chats, "w": site visitors),
    // which is what the rows show.
    static QString VisitorId(const QString& kind, int k);
};
