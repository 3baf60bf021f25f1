/*
 * Turns one visitor's details into what the chat page needs. ToMap gives each field under its own
 * name, and PageText looks those names up again to build the rows of text the page would show. The
 * two are tied only by the key strings: a key spelt differently in one of them drops its row
 * without any error.
 */
#include "JsVisitorPageInfo.h"

#include <QRegularExpression>
#include <QStringList>

#include <map>

// Empty fields are included too; PageText is the one that leaves them out.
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

QString JsVisitorPageInfo::PageText(const QMap<QString, QString>& extra, bool* sameOrder) const
{
    struct Label
    {
        const char* key;
        const char* label;
    };
    // The order of this table is the order of the rows, as the map from ToMap is sorted by key. A
    // new field needs an entry here and in ToMap to be shown.
    static const Label kLabels[] = {
        {"cusName", "访客名称"}, {"visitorUserId", "访客ID"}, {"location", "地区"}, {"ip", "IP"},
        {"IPexplain", "IP说明"}, {"device", "设备"}, {"system", "操作系统"}, {"ie", "浏览器"},
        {"baselineSize", "分辨率"}, {"colorDepth", "颜色"}, {"language", "语言"}, {"timeSet", "时区"},
        {"searchEngineId", "搜索引擎"}, {"keyWord", "关键词"}, {"fromWeb", "来源网页"},
        {"cusSource", "首次访问"}, {"lastActiveUrl", "当前页面"}, {"lastActiveUrlTitle", "页面标题"},
        {"browserTitle", "浏览标题"}, {"visitorTime", "访问时间"}, {"stayTime", "停留时间"},
        {"visitorCount", "访问次数"}, {"invteChatCount", "邀请次数"}, {"denyCount", "拒绝次数"},
        {"cusType", "访客类型"}, {"chatType", "对话类型"}, {"chatid", "对话ID"}};
    // The service names the visitor's device by a code word.
    static const QMap<QString, QString> kDevices{{QStringLiteral("pc"), QStringLiteral("电脑")},
                                                 {QStringLiteral("phone"), QStringLiteral("手机")},
                                                 {QStringLiteral("wx"), QStringLiteral("微信")}};
    // Matches whole numbers without leading zeros: "0" and "12" match, "012" and "-1" do not.
    static const QRegularExpression number(QStringLiteral("^(0|[1-9][0-9]*)$"));
    const QString colon = QStringLiteral("：");
    *sameOrder = true;
    QStringList rows;
    const QMap<QString, QString> fields = ToMap();
    for (const Label& label : kLabels) {
        QString value = fields.value(QLatin1String(label.key));
        // An unknown key also reads as empty here, so it gives no row.
        if (value.isEmpty())
            continue;
        // A code word missing from the table is shown as it came: "pc" becomes 电脑, "tablet" stays
        // "tablet".
        if (QLatin1String(label.key) == QLatin1String("device"))
            value = kDevices.value(value, value);
        rows << QString::fromUtf8(label.label) + colon + value;
    }
    // Sorted by UTF-8 bytes because QString compares UTF-16 units, which differs beyond U+FFFF:
    // U+1F600 starts with D83D and would come before U+FF1A, but its first byte F0 puts it after
    // EF.
    std::map<QByteArray, QString> byBytes;
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        // A script walks number labels first.
        if (number.match(it.key()).hasMatch()) {
            *sameOrder = false;
            // The rows gathered so far are dropped. The caller must read sameOrder to tell this
            // from a visitor without details, which also gives an empty text but leaves it true.
            return QString();
        }
        // Unlike the fields above, an extra label with an empty value still gets its row.
        byBytes[it.key().toUtf8()] = it.key() + colon + it.value();
    }
    for (const auto& row : byBytes)
        rows << row.second;
    return rows.join(QLatin1Char('\n'));
}
