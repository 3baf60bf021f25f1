#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QStringList>

class MMonitorChatData;

// The item model of the table of colleagues' chats. The rows point at records
// that the supervision model owns; this model never frees one.
class UIMonitorChatTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit UIMonitorChatTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The orders are reversed: ascending puts the greatest value first.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void AddData(MMonitorChatData* record);
    void ClearData();
    void RemoveDataById(const QString& userId);
    bool ContainsId(const QString& userId) const;
    // The cell delegate reaches these two through the meta-object.
    Q_INVOKABLE MMonitorChatData* GetDataById(QString userId) const;
    Q_INVOKABLE QString GetColumnKey(int column) const;

private:
    QString DisplayText(const MMonitorChatData* record, const QString& key) const;
    QString UserText(const MMonitorChatData* record, const QString& key) const;
    static bool Less(const MMonitorChatData* a, const MMonitorChatData* b, const QString& key);

    QList<MMonitorChatData*> m_rows;
    QMap<QString, MMonitorChatData*> m_index;
    QStringList m_headers;
    QMap<int, QString> m_columnKeys;
};
