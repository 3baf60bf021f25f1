/*
 * Presents monitored chat records as a table of eleven columns. The constructor ties each column
 * number to a header and a field key, and data() and sort() find the field through that key. The
 * display role gives text to read, the user role the id or raw value behind a cell. m_rows holds
 * the display order and m_index finds a record by user id, so adding, removing and clearing change
 * both. No record is deleted here.
 */
#include "UIMonitorChatTableModel.h"

#include "MMonitorChatData.h"
#include "UtilsHelper.h"

#include <algorithm>

namespace {
const char* const kHeaders[] = {"对话ID", "客服", "访客", "访问来源", "咨询页", "关键词",
                                "访客渠道", "子站点", "创建时间", "访客话", "客服话"};
// Parallel to kHeaders: entry 8, createTime, is the field under 创建时间. A column added to one array
// must be added to the other at the same place, since the constructor walks both with one counter.
const char* const kKeys[] = {"chatId", "customerName", "name", "urlRefer", "chatUrl", "keyWord",
                             "promotionId", "siteId", "createTime", "visitorMsgCount", "userMsgCount"};
const QString kCreateTime = QStringLiteral("createTime");
const QString kUrlRefer = QStringLiteral("urlRefer");
const QString kChatUrl = QStringLiteral("chatUrl");
} // namespace

UIMonitorChatTableModel::UIMonitorChatTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    for (int column = 0; column < int(std::size(kHeaders)); ++column) {
        m_headers << QString::fromUtf8(kHeaders[column]);
        m_columnKeys.insert(column, QString::fromLatin1(kKeys[column]));
    }
}

// A cell has no children: item views and testers rely on it.
int UIMonitorChatTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

int UIMonitorChatTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_headers.size();
}

QVariant UIMonitorChatTableModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, so this test catches it too.
    if (index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
        return QVariant();
    const QString key = m_columnKeys.value(index.column());
    if (key.isEmpty())
        return QVariant();
    const MMonitorChatData* record = m_rows.at(index.row());
    return role == Qt::UserRole ? UserText(record, key) : DisplayText(record, key);
}

// Channel and site cells show the stored name although their key is that of the id; the user role
// still returns the id.
QString UIMonitorChatTableModel::DisplayText(const MMonitorChatData* record, const QString& key) const
{
    if (key == kCreateTime)
        return UtilsHelper::MSecsToString(record->GetInfoByKey(key), QStringLiteral("hh:mm:ss"));
    if (key == kUrlRefer || key == kChatUrl)
        return QString(); // the delegate draws these as links
    if (key == QLatin1String("promotionId"))
        return record->GetInfoByKey(QStringLiteral("promotionName"));
    if (key == QLatin1String("siteId"))
        return record->GetInfoByKey(QStringLiteral("siteName"));
    return record->GetInfoByKey(key);
}

// Name cells return an id here, so a reader of this role can identify the visitor or customer
// behind the text shown.
QString UIMonitorChatTableModel::UserText(const MMonitorChatData* record, const QString& key) const
{
    if (key == QLatin1String("name"))
        return record->GetUserId();
    if (key == QLatin1String("customerName"))
        return record->GetCustomerId();
    if (key == QLatin1String("chatId"))
        return record->GetChatId();
    return record->GetInfoByKey(key);
}

bool UIMonitorChatTableModel::setData(const QModelIndex& index, const QVariant&, int)
{
    return index.row() < m_rows.size();
}

QVariant UIMonitorChatTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_headers.value(section);
}

Qt::ItemFlags UIMonitorChatTableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index);
}

// Times and message counts are compared as numbers, because as text "10" would come before "9". A
// value that is not a number counts as 0.
bool UIMonitorChatTableModel::Less(const MMonitorChatData* a, const MMonitorChatData* b, const QString& key)
{
    const QString left = a->GetInfoByKey(key);
    const QString right = b->GetInfoByKey(key);
    if (key == kCreateTime)
        return left.toLongLong() < right.toLongLong();
    if (key == QLatin1String("visitorMsgCount") || key == QLatin1String("userMsgCount"))
        return left.toInt() < right.toInt();
    return QString::compare(left, right) < 0;
}

// Sorts by the stored field, so the site and channel columns follow the id and not the name shown.
// With counts 2, 10 and 5, ascending calls Less(b, a) and gives 10, 5, 2; equal rows keep their
// order. A column without a key leaves the rows as they are.
void UIMonitorChatTableModel::sort(int column, Qt::SortOrder order)
{
    const QString key = m_columnKeys.value(column);
    if (!key.isEmpty()) {
        // The table has always shown "ascending" as the greatest value first.
        std::stable_sort(m_rows.begin(), m_rows.end(), [&](const MMonitorChatData* a, const MMonitorChatData* b) {
            return order == Qt::AscendingOrder ? Less(b, a, key) : Less(a, b, key);
        });
    }
    if (!m_rows.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows.size() - 1, columnCount() - 1));
}

void UIMonitorChatTableModel::AddData(MMonitorChatData* record)
{
    if (!record)
        return;
    m_index.insert(record->GetUserId(), record);
    beginResetModel();
    m_rows.append(record);
    endResetModel();
}

void UIMonitorChatTableModel::ClearData()
{
    beginResetModel();
    m_rows.clear();
    m_index.clear();
    endResetModel();
}

void UIMonitorChatTableModel::RemoveDataById(const QString& userId)
{
    if (!ContainsId(userId))
        return;
    m_index.remove(userId);
    // The first row with the id is removed and the loop left at once, since later row numbers have
    // shifted.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->GetUserId() == userId) {
            beginResetModel();
            m_rows.removeAt(row);
            endResetModel();
            return;
        }
    }
}

bool UIMonitorChatTableModel::ContainsId(const QString& userId) const
{
    return m_index.contains(userId);
}

MMonitorChatData* UIMonitorChatTableModel::GetDataById(QString userId) const
{
    return m_index.value(userId);
}

// Column 0 returns an empty key although m_columnKeys has one for it; an unknown column gives the
// same.
QString UIMonitorChatTableModel::GetColumnKey(int column) const
{
    if (column == 0)
        return QString();
    return m_columnKeys.value(column);
}
