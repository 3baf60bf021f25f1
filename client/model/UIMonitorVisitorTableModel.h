#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class MMonitorVisitorData;

// Rows of the supervisor's visitor table; the records belong to the
// supervision model, this model only points at them.
class UIMonitorVisitorTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The table's order is the reverse of the usual meaning of the two orders.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddData(MMonitorVisitorData* dataObj);
    void ClearData();
    void RemoveDataById(const QString& id);
    bool ContainsId(const QString& id) const;
    Q_INVOKABLE MMonitorVisitorData* GetDataById(QString id) const;
    Q_INVOKABLE QString GetColumnKey(int column) const;

private:
    QVariant DisplayValue(const MMonitorVisitorData* row, const QString& key) const;
    QVariant UserValue(const MMonitorVisitorData* row, const QString& key) const;
    QString SortText(const MMonitorVisitorData* row, int column) const;

    QList<MMonitorVisitorData*> m_rows;
    QMap<QString, MMonitorVisitorData*> m_index;
    QStringList m_headers;
    QMap<int, QString> m_columnKeys;
};
