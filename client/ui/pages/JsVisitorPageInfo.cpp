#include "JsVisitorPageInfo.h"

QMap<QString, QString> JsVisitorPageInfo::ToMap() const
{
    return {
            {QStringLiteral("cusName"), cusName},
            {QStringLiteral("cusType"), cusType},
            {QStringLiteral("visitorUserId"), visitorUserId},
            {QStringLiteral("lastActiveUrl"), lastActiveUrl},
            {QStringLiteral("fromWeb"), fromWeb},
            {QStringLiteral("cusSource"), cusSource},
            {QStringLiteral("keyWord"), keyWord},
            {QStringLiteral("searchEngineId"), searchEngineId},
            {QStringLiteral("ip"), ip},
            {QStringLiteral("location"), location},
            {QStringLiteral("ie"), ie},
            {QStringLiteral("chatType"), chatType},
            {QStringLiteral("visitorTime"), visitorTime},
            {QStringLiteral("stayTime"), stayTime},
            {QStringLiteral("visitorCount"), visitorCount},
            {QStringLiteral("lastActiveUrlTitle"), lastActiveUrlTitle},
            {QStringLiteral("invteChatCount"), invteChatCount},
            {QStringLiteral("denyCount"), denyCount},
            {QStringLiteral("IPexplain"), IPexplain},
            {QStringLiteral("baselineSize"), baselineSize},
            {QStringLiteral("colorDepth"), colorDepth},
            {QStringLiteral("system"), system},
            {QStringLiteral("language"), language},
            {QStringLiteral("timeSet"), timeSet},
            {QStringLiteral("device"), device},
            {QStringLiteral("browserTitle"), browserTitle},
            {QStringLiteral("chatid"), chatid}};
}
