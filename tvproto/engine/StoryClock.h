#pragma once

#include "CommInfo.h"

#include <QString>

#include <atomic>

struct ScenarioEvent;

// The scenario's dates as the service tells them: a scenario written for a
// login at its "loginTime" keeps the distance of each of its times from that
// login, whenever the agent really logs in. A chat the story begins seven
// minutes before the login shows as begun seven minutes before it. Without a
// login time the scenario's times stand as written.
class StoryClock
{
public:
    static StoryClock* GetInstance();

    // At each login: the scenario's login time ("yyyy-MM-dd hh:mm:ss"), or
    // empty for none.
    void Start(const QString& storyLoginTime);
    // A time of the scenario, "yyyy-MM-dd hh:mm:ss" or milliseconds since the
    // epoch, moved and written in the same form; any other text stays.
    QString Moved(const QString& time) const;
    // A scenario map with its times moved: "createTime", "editTime", "time",
    // "joinQueueTime", and the "time" of each of its "messages".
    CommInfo Moved(const CommInfo& data) const;
    ScenarioEvent Moved(const ScenarioEvent& event) const;

    static const QString& TimeFormat();

private:
    StoryClock() = default;

    std::atomic<qint64> m_offsetMs{0};
};
