#pragma once

#include "ShownName.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <initializer_list>
#include <numeric>

// What the supervisor's two table models share: rows that point at records
// the supervision model owns (never freed here), an index of them by id,
// the fixed header texts and column keys, and the sort plumbing. A table
// says how its record is identified, shown and compared.
template <class Record>
class UIMonitorTableModelBase : public QAbstractTableModel
{
public:
    // A cell has no children: item views and testers rely on it.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }

    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_headers.size();
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (index.row() < 0 || index.row() >= m_rows.size())
            return QVariant();
        if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::UserRole)
            return QVariant();
        const QString key = m_columnKeys.value(index.column());
        if (key.isEmpty())
            return QVariant();
        const Record* record = m_rows.at(index.row());
        if (role == Qt::UserRole)
            return UserValue(record, key);
        // A cell is one line: a name or title with line breaks shows them as
        // blanks; and no cell lays out more than a name's head.
        const QVariant shown = DisplayValue(record, key);
        return shown.type() == QVariant::String ? QVariant(ShownName::OneLine(ShownName::Cut(shown.toString())))
                                                : shown;
    }

    // Stores nothing: the cells are read-only views of the records.
    bool setData(const QModelIndex& index, const QVariant&, int = Qt::EditRole) override
    {
        return index.row() >= 0 && index.row() < m_rows.size();
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (orientation == Qt::Vertical)
            return section + 1;
        return m_headers.value(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override { return QAbstractTableModel::flags(index); }

    // The orders are reversed: ascending puts the greatest value first, as
    // the tables have always shown it. The rows move as a layout change, so
    // the view's selection, current cell and cell widgets go with their
    // records, not stay at their row numbers over other visitors.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override
    {
        if (!IsSortable(column) || m_rows.size() < 2)
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QVector<int> moved = SortedRowOrder(column, order);
        QVector<int> newRowOf(moved.size());
        QList<Record*> sorted;
        sorted.reserve(moved.size());
        for (int row = 0; row < moved.size(); ++row) {
            sorted.append(m_rows.at(moved.at(row)));
            newRowOf[moved.at(row)] = row;
        }
        m_rows = sorted;
        MovePersistentRows(newRowOf);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    void ClearData()
    {
        beginResetModel();
        m_rows.clear();
        m_index.clear();
        endResetModel();
    }

    // Drops the index entry and the first row of the id.
    void RemoveDataById(const QString& id)
    {
        if (!ContainsId(id))
            return;
        m_index.remove(id);
        // The rows around keep their selection and place: no reset.
        const int row = RowOfId(id);
        if (row < 0)
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

    bool ContainsId(const QString& id) const { return m_index.contains(id); }

    // The record's row shows its fields anew; no reset, so the selection and
    // the cell widgets stay. False when the table has no row of its id.
    bool RefreshRowOf(const Record* record)
    {
        const int row = record ? RowOfId(IdOf(record)) : -1;
        if (row < 0)
            return false;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return true;
    }

protected:
    explicit UIMonitorTableModelBase(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    // Column n shows headers[n] and the record field keys[n]; a column past
    // the keys has none.
    void SetColumns(std::initializer_list<const char*> headers, std::initializer_list<const char*> keys)
    {
        for (const char* header : headers)
            m_headers.append(QString::fromUtf8(header));
        int column = 0;
        for (const char* key : keys)
            m_columnKeys.insert(column++, QString::fromLatin1(key));
    }

    virtual QString IdOf(const Record* record) const = 0;
    virtual QVariant DisplayValue(const Record* record, const QString& key) const = 0;
    virtual QVariant UserValue(const Record* record, const QString& key) const = 0;
    virtual bool IsSortable(int column) const { return !m_columnKeys.value(column).isEmpty(); }
    virtual bool Less(const Record* a, const Record* b, int column) const = 0;

    // Appends the record; the index then maps its id to it. The rows there
    // keep their selection.
    void AppendRow(Record* record)
    {
        beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size());
        m_rows.append(record);
        m_index.insert(IdOf(record), record);
        endInsertRows();
    }

    int RowOfId(const QString& id) const
    {
        for (int row = 0; row < m_rows.size(); ++row) {
            if (IdOf(m_rows.at(row)) == id)
                return row;
        }
        return -1;
    }

    // The old row numbers in their sorted order; equal keys keep theirs.
    QVector<int> SortedRowOrder(int column, Qt::SortOrder order) const
    {
        QVector<int> rows(m_rows.size());
        std::iota(rows.begin(), rows.end(), 0);
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const Record* left = m_rows.at(a);
            const Record* right = m_rows.at(b);
            return order == Qt::AscendingOrder ? Less(right, left, column) : Less(left, right, column);
        });
        return rows;
    }

    // Every persistent index of old row r goes to row newRowOf[r], same column.
    void MovePersistentRows(const QVector<int>& newRowOf)
    {
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before)
            after.append(index(newRowOf.value(old.row()), old.column()));
        changePersistentIndexList(before, after);
    }

    Record* RecordById(const QString& id) const { return m_index.value(id); }
    QString ColumnKey(int column) const { return column == 0 ? QString() : m_columnKeys.value(column); }

    QList<Record*> m_rows;
    QMap<QString, Record*> m_index;
    QStringList m_headers;
    QMap<int, QString> m_columnKeys;
};
