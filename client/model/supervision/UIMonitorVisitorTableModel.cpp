#include "UIMonitorVisitorTableModel.h"

#include "MMonitorVisitorData.h"
#include "MobileNumberMask.h"
#include "UtilsHelper.h"

namespace {

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString StatusText(const QString& status)
{
    if (status == QLatin1String("1"))
        return Text("浏览中");
    if (status == QLatin1String("2"))
        return Text("会话中");
    if (status == QLatin1String("3"))
        return Text("邀请中");
    return Text("其他");
}

} // namespace

UIMonitorVisitorTableModel::UIMonitorVisitorTableModel(QObject* parent)
    : UIMonitorTableModelBase(parent)
{
    // The last column holds the delegate's buttons and no field.
    SetColumns({"访客ID", "访客", "入口页", "当前访问页", "关键词", "访问来源", "访客状态", "进入时间", "访客渠道",
                "子站点", "操作"},
               {"vid", "name", "firstActiveUrl", "lastActiveUrl", "keyWord", "urlRefer", "visitorStatus",
                "createTime", "promotionId", "siteId"});
}

QString UIMonitorVisitorTableModel::IdOf(const MMonitorVisitorData* row) const
{
    return row->GetVid();
}

QVariant UIMonitorVisitorTableModel::DisplayValue(const MMonitorVisitorData* row, const QString& key) const
{
    if (key == QLatin1String("promotionId"))
        return row->GetInfoByKey(QStringLiteral("promotionName"));
    if (key == QLatin1String("createTime"))
        return UtilsHelper::MSecsToString(row->GetInfoByKey(key), QStringLiteral("hh:mm:ss"));
    if (key == QLatin1String("firstActiveUrl") || key == QLatin1String("lastActiveUrl"))
        return QVariant();
    if (key == QLatin1String("siteId"))
        return row->GetInfoByKey(QStringLiteral("siteName"));
    if (key == QLatin1String("visitorStatus"))
        return StatusText(row->GetInfoByKey(key));
    // As the chat lists show the visitor; the search keyword is the visitor's own text.
    if (key == QLatin1String("name") || key == QLatin1String("keyWord"))
        return MaskedNameHead(row->GetInfoByKey(key));
    return row->GetInfoByKey(key);
}

QVariant UIMonitorVisitorTableModel::UserValue(const MMonitorVisitorData* row, const QString& key) const
{
    if (key == QLatin1String("name") || key == QLatin1String("vid"))
        return row->GetVid();
    return row->GetInfoByKey(key);
}

// The hidden id column and the buttons column keep their order.
bool UIMonitorVisitorTableModel::IsSortable(int column) const
{
    return column >= 1 && column <= 9;
}

QString UIMonitorVisitorTableModel::SortText(const MMonitorVisitorData* row, int column) const
{
    if (column == 1)
        return row->GetName();
    return row->GetInfoByKey(m_columnKeys.value(column));
}

// Every column, "createTime" too, compares as text.
bool UIMonitorVisitorTableModel::Less(const MMonitorVisitorData* a, const MMonitorVisitorData* b, int column) const
{
    return QString::compare(SortText(a, column), SortText(b, column)) < 0;
}

void UIMonitorVisitorTableModel::AddData(MMonitorVisitorData* dataObj)
{
    if (!dataObj)
        return;
    const QString id = dataObj->GetVid();
    MMonitorVisitorData* listed = m_index.value(id);
    const int at = listed ? m_rows.indexOf(listed) : -1;
    if (listed == dataObj && at >= 0) {
        // A record refreshed in place changes one row: a reset of a large
        // table for it would stall the window at every visitor's page move.
        emit dataChanged(index(at, 0), index(at, columnCount() - 1));
        return;
    }
    if (at < 0) {
        AppendRow(dataObj);
        return;
    }
    // Another record of the same visitor takes his row.
    m_rows[at] = dataObj;
    m_index.insert(id, dataObj);
    emit dataChanged(index(at, 0), index(at, columnCount() - 1));
}

MMonitorVisitorData* UIMonitorVisitorTableModel::GetDataById(QString id) const
{
    return RecordById(id);
}

QString UIMonitorVisitorTableModel::GetColumnKey(int column) const
{
    return ColumnKey(column);
}
