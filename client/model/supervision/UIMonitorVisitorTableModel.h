/*
 * Adapts visitor rows to a table model whose shared part is the template base. The overrides
 * supply a row's id, its cell values by column key and its place in the sort order.
 */
#pragma once

#include "UIMonitorTableModelBase.h"

class MMonitorVisitorData;

// Rows of the supervisor's visitor table, at most one per visitor id.
class UIMonitorVisitorTableModel : public UIMonitorTableModelBase<MMonitorVisitorData>
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorTableModel(QObject* parent = nullptr);

    void AddData(MMonitorVisitorData* dataObj);
    // Q_INVOKABLE lets this be called by name through the meta-object system, so a rename can
    // break callers without a compile error.
    Q_INVOKABLE MMonitorVisitorData* GetDataById(QString id) const;
    Q_INVOKABLE QString GetColumnKey(int column) const;

protected:
    QString IdOf(const MMonitorVisitorData* row) const override;
    QVariant DisplayValue(const MMonitorVisitorData* row, const QString& key) const override;
    QVariant UserValue(const MMonitorVisitorData* row, const QString& key) const override;
    bool IsSortable(int column) const override;
    bool Less(const MMonitorVisitorData* a, const MMonitorVisitorData* b, int column) const override;

private:
    QString SortText(const MMonitorVisitorData* row, int column) const;
};
