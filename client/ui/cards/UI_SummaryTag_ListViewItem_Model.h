#pragma once

#include <QStandardItemModel>

// The tag list's rows: empty texts on a white background, light blue under
// the mouse and on the row last clicked.
class UI_SummaryTag_ListViewItem_Model : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_ListViewItem_Model(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void SetHoverRow(int row) { m_hoverRow = row; }
    void SetSelectedRow(int row) { m_selectedRow = row; }

private:
    int m_hoverRow = -1;
    int m_selectedRow = -1;
};
