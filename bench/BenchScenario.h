#pragma once

// The frame of the benchmarks' scenarios for the protocol stand-in: the demo
// agent 8001 of company 1001, one site, quick answers, the given events.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace BenchScenario {

inline QByteArray Json(const QJsonArray& events)
{
    const QJsonObject account{{"id", "8001"},
                              {"password", "demo8001"},
                              {"token", "t-8001"},
                              {"agent", QJsonObject{{"nickName", "小林"}, {"realName", "林晓"}, {"companyId", "1001"}}},
                              {"companyInfo", QJsonObject{{"viewCount", "0"}}}};
    const QJsonObject scenario{
        {"answerDelayMs", 1},
        {"loginDelayMs", 1},
        {"accounts", QJsonArray{account}},
        {"sites", QJsonArray{QJsonObject{{"siteId", "site1"}, {"siteName", "官网"}}}},
        {"events", events},
        {"answers", QJsonObject{{"default", QJsonObject{{"code", "200"}, {"reason", "ok"}}}}}};
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact);
}

} // namespace BenchScenario
