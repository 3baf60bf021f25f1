/*
 * Presents visitor records as a table of eleven columns, the last of which has a header but no
 * field key. Column numbers lead to keys, and data() turns key and record into text to read or,
 * for the user role, into the raw value or id. m_rows holds the display order and m_index the
 * record for a visitor id; AddData, RemoveDataById and ClearData update both. The model keeps
 * plain pointers, so a record must be taken out here before it is freed.
 */
#include "UIMonitorVisitorTableModel.h"

#include "MMonitorVisitorData.h"
#include "UtilsHelper.h"

#include <algorithm>

namespace {

const int kColumnCount = 11;

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Any status other than 1, 2 or 3, an empty one included, gets the last label.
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
    : QAbstractTableModel(parent)
{
    const char* const headers[kColumnCount] = {"访客ID",   "访客",     "入口页",   "当前访问页", "关键词", "访问来源",
                                               "访客状态", "进入时间", "访客渠道", "子站点",     "操作"};
    // One key fewer than there are headers: column 10 gets none, so data() returns nothing for it
    // and GetColumnKey an empty string.
    const char* const keys[kColumnCount - 1] = {"vid",      "name",          "firstActiveUrl", "lastActiveUrl",
                                                "keyWord",  "urlRefer",      "visitorStatus",  "createTime",
                                                "promotionId", "siteId"};
    for (int column = 0; column < kColumnCount; ++column)
        m_headers.append(Text(headers[column]));
    for (int column = 0; column < kColumnCount - 1; ++column)
        m_columnKeys.insert(column, QLatin1String(keys[column]));
}

int UIMonitorVisitorTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int UIMonitorVisitorTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant UIMonitorVisitorTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
        return QVariant();
    const QString key = m_columnKeys.value(index.column());
    if (key.isEmpty())
        return QVariant();
    const MMonitorVisitorData* row = m_rows.at(index.row());
    return role == Qt::UserRole ? UserValue(row, key) : DisplayValue(row, key);
}

QVariant UIMonitorVisitorTableModel::DisplayValue(const MMonitorVisitorData* row, const QString& key) const
{
    if (key == QLatin1String("promotionId"))
        return row->GetInfoByKey(QStringLiteral("promotionName"));
    if (key == QLatin1String("createTime"))
        return UtilsHelper::MSecsToString(row->GetInfoByKey(key), QStringLiteral("hh:mm:ss"));
    // The two page columns show no text; the user role still returns their stored values.
    if (key == QLatin1String("firstActiveUrl") || key == QLatin1String("lastActiveUrl"))
        return QVariant();
    if (key == QLatin1String("siteId"))
        return row->GetInfoByKey(QStringLiteral("siteName"));
    if (key == QLatin1String("visitorStatus"))
        return StatusText(row->GetInfoByKey(key));
    return row->GetInfoByKey(key);
}

// Both the id and the name column return the visitor id, so either cell identifies the record.
QVariant UIMonitorVisitorTableModel::UserValue(const MMonitorVisitorData* row, const QString& key) const
{
    if (key == QLatin1String("name") || key == QLatin1String("vid"))
        return row->GetVid();
    return row->GetInfoByKey(key);
}

bool UIMonitorVisitorTableModel::setData(const QModelIndex& index, const QVariant&, int)
{
    return index.row() >= 0 && index.row() < m_rows.size();
}

QVariant UIMonitorVisitorTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_headers.value(section);
}

Qt::ItemFlags UIMonitorVisitorTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

// Column 1 sorts by GetName(), the others by the stored field: the status column thus follows its
// code and the site column its id, not the text shown.
QString UIMonitorVisitorTableModel::SortText(const MMonitorVisitorData* row, int column) const
{
    if (column == 1)
        return row->GetName();
    return row->GetInfoByKey(m_columnKeys.value(column));
}

void UIMonitorVisitorTableModel::sort(int column, Qt::SortOrder order)
{
    if (m_rows.isEmpty())
        return;
    // Columns 0 and 10 do not reorder the rows, though the refresh below is still sent. For the
    // texts "a" and "b", ascending puts the side with a positive compare result first and so gives
    // "b", "a"; equal texts keep their order.
    if (column >= 1 && column <= 9) {
        // Ascending puts the greatest text first: the table has always shown it so.
        std::stable_sort(m_rows.begin(), m_rows.end(),
                         [this, column, order](const MMonitorVisitorData* a, const MMonitorVisitorData* b) {
                             const int result = QString::compare(SortText(a, column), SortText(b, column));
                             return order == Qt::AscendingOrder ? result > 0 : result < 0;
                         });
    }
    emit dataChanged(index(0, 0), index(m_rows.size() - 1, kColumnCount - 1));
}

// Adds a record or refreshes the row of its visitor id, so that an id keeps one row. The same
// pointer again only repaints its row; a different record with a known id takes over the old one's
// row; an unknown id is appended. With rows A, B, C, a new record for B lands at row 1 and the
// count stays 3.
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
        emit dataChanged(index(at, 0), index(at, kColumnCount - 1));
        return;
    }
    beginResetModel();
    if (at >= 0)
        m_rows[at] = dataObj;
    else
        m_rows.append(dataObj);
    m_index.insert(id, dataObj);
    endResetModel();
}

void UIMonitorVisitorTableModel::ClearData()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    endResetModel();
}

void UIMonitorVisitorTableModel::RemoveDataById(const QString& id)
{
    // An unknown id returns before the reset, so views are not rebuilt for nothing.
    if (!ContainsId(id))
        return;
    beginResetModel();
    m_index.remove(id);
    for (int at = 0; at < m_rows.size(); ++at) {
        if (m_rows.at(at)->GetVid() == id) {
            m_rows.removeAt(at);
            break;
        }
    }
    endResetModel();
}

bool UIMonitorVisitorTableModel::ContainsId(const QString& id) const
{
    return m_index.contains(id);
}

MMonitorVisitorData* UIMonitorVisitorTableModel::GetDataById(QString id) const
{
    return m_index.value(id);
}

QString UIMonitorVisitorTableModel::GetColumnKey(int column) const
{
    if (column == 0)
        return QString();
    return m_columnKeys.value(column);
}
