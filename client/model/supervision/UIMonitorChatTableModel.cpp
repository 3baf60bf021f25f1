/*
 * Feeds the table of colleagues' chats: it says which record field each column shows, what a cell
 * hands out under Qt::UserRole and how two records compare, while the base class keeps the rows,
 * the index and the sorting. New records are appended, and updates redraw a row in place where one
 * with the same id exists.
 */
#include "UIMonitorChatTableModel.h"

#include "MMonitorChatData.h"
#include "MobileNumberMask.h"
#include "UtilsHelper.h"

namespace {
const QString kCreateTime = QStringLiteral("createTime");
const QString kUrlRefer = QStringLiteral("urlRefer");
const QString kChatUrl = QStringLiteral("chatUrl");
} // namespace

UIMonitorChatTableModel::UIMonitorChatTableModel(QObject* parent)
    : UIMonitorTableModelBase(parent)
{
    SetColumns({"对话ID", "客服", "访客", "访问来源", "咨询页", "关键词", "访客渠道", "子站点", "创建时间", "访客话",
                "客服话"},
               {"chatId", "customerName", "name", "urlRefer", "chatUrl", "keyWord", "promotionId", "siteId",
                "createTime", "visitorMsgCount", "userMsgCount"});
}

QString UIMonitorChatTableModel::IdOf(const MMonitorChatData* record) const
{
    // Rows are identified by the visitor's user id, not by the chat id in column 0, so lookups and
    // removals need that value.
    return record->GetUserId();
}

QVariant UIMonitorChatTableModel::DisplayValue(const MMonitorChatData* record, const QString& key) const
{
    if (key == kCreateTime)
        return UtilsHelper::MSecsToString(record->GetInfoByKey(key), QStringLiteral("hh:mm:ss"));
    if (key == kUrlRefer || key == kChatUrl)
        return QString(); // the delegate draws these as links
    if (key == QLatin1String("promotionId"))
        return record->GetInfoByKey(QStringLiteral("promotionName"));
    if (key == QLatin1String("siteId"))
        return record->GetInfoByKey(QStringLiteral("siteName"));
    // As the chat lists show the visitor; the search keyword is the visitor's own text.
    if (key == QLatin1String("name") || key == QLatin1String("keyWord"))
        return MaskedNameHead(record->GetInfoByKey(key));
    return record->GetInfoByKey(key);
}

QVariant UIMonitorChatTableModel::UserValue(const MMonitorChatData* record, const QString& key) const
{
    // Cells that show a person's name hand out the id behind it; the link cells, empty in
    // DisplayValue, hand out their address through the last line.
    if (key == QLatin1String("name"))
        return record->GetUserId();
    if (key == QLatin1String("customerName"))
        return record->GetCustomerId();
    if (key == QLatin1String("chatId"))
        return record->GetChatId();
    return record->GetInfoByKey(key);
}

bool UIMonitorChatTableModel::Less(const MMonitorChatData* a, const MMonitorChatData* b, int column) const
{
    const QString key = m_columnKeys.value(column);
    const QString left = a->GetInfoByKey(key);
    const QString right = b->GetInfoByKey(key);
    // Compares the whole stored number, not the time of day shown, so 23:59:00 of one day ranks
    // below 00:01:00 of the next.
    if (key == kCreateTime)
        return left.toLongLong() < right.toLongLong();
    // Compared as text, "10" would rank below "9".
    if (key == QLatin1String("visitorMsgCount") || key == QLatin1String("userMsgCount"))
        return left.toInt() < right.toInt();
    // Channel and site rank by their stored ids, though their cells show names.
    return QString::compare(left, right) < 0;
}

// Every record is appended, also one whose id is listed: the index then
// points at the newest.
void UIMonitorChatTableModel::AddData(MMonitorChatData* record)
{
    if (record)
        AppendRow(record);
}

void UIMonitorChatTableModel::UpdateData(MMonitorChatData* record)
{
    // A matching row is redrawn from the record it already points at; the one passed is not put in
    // its place.
    if (record && !RefreshRowOf(record))
        AppendRow(record);
}

MMonitorChatData* UIMonitorChatTableModel::GetDataById(QString userId) const
{
    return RecordById(userId);
}

QString UIMonitorChatTableModel::GetColumnKey(int column) const
{
    // Column 0 gives an empty key here, although its cells are filled from "chatId".
    return ColumnKey(column);
}
