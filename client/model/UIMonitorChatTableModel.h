#pragma once

#include "UIMonitorTableModelBase.h"

class MMonitorChatData;

// The item model of the table of colleagues' chats, indexed by the visitor's
// user id.
class UIMonitorChatTableModel : public UIMonitorTableModelBase<MMonitorChatData>
{
    Q_OBJECT

public:
    explicit UIMonitorChatTableModel(QObject* parent = nullptr);

    void AddData(MMonitorChatData* record);
    // A refilled record: its row shows the new fields, or it is added when
    // the table did not show it.
    void UpdateData(MMonitorChatData* record);
    // The cell delegate reaches these two through the meta-object.
    Q_INVOKABLE MMonitorChatData* GetDataById(QString userId) const;
    Q_INVOKABLE QString GetColumnKey(int column) const;

protected:
    QString IdOf(const MMonitorChatData* record) const override;
    QVariant DisplayValue(const MMonitorChatData* record, const QString& key) const override;
    QVariant UserValue(const MMonitorChatData* record, const QString& key) const override;
    bool Less(const MMonitorChatData* a, const MMonitorChatData* b, int column) const override;
};
