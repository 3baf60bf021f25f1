/*
 * Pairs a model that supplies only the rows with a separate item vector, joined by row number
 * alone, so both must keep the same order. The hover and selection marks live twice: the view
 * compares and repaints, the model colours the background. MoveMark changes both copies together.
 */
#include "UI_SummaryTag_ListView.h"

#include "UI_SummaryTag_ListViewItem_Delegate.h"
#include "UI_SummaryTag_ListViewItem_Model.h"

#include <QMouseEvent>

UI_SummaryTag_ListView::UI_SummaryTag_ListView(QWidget* parent)
    : QListView(parent)
    , m_delegate(new UI_SummaryTag_ListViewItem_Delegate(this))
    , m_model(new UI_SummaryTag_ListViewItem_Model(this))
{
    setMouseTracking(true);
    setItemDelegate(m_delegate);
    setModel(m_model);
}

void UI_SummaryTag_ListView::SetItems(QVector<SummaryTagItem> items)
{
    m_items = std::move(items);
}

SummaryTagItem UI_SummaryTag_ListView::ItemAt(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : SummaryTagItem();
}

void UI_SummaryTag_ListView::SetCurrentRow(int row)
{
    QStandardItem* item = m_model->item(row, 0);
    // A row the model lacks gives an invalid index, which leaves no current row.
    setCurrentIndex(item ? item->index() : QModelIndex());
}

void UI_SummaryTag_ListView::RepaintRow(int row)
{
    for (int column = m_model->columnCount() - 1; column >= 0; --column)
        update(m_model->index(row, column));
}

void UI_SummaryTag_ListView::MoveMark(int& mark, void (UI_SummaryTag_ListViewItem_Model::*setOnModel)(int), int row)
{
    if (row == mark)
        return;
    (m_model->*setOnModel)(row);
    // The old row needs repainting too, or it would keep its highlight. A mark of -1 gives invalid
    // indexes, which update() ignores.
    RepaintRow(mark);
    RepaintRow(row);
    mark = row;
}

void UI_SummaryTag_ListView::SetHoverRow(int row)
{
    MoveMark(m_hoverRow, &UI_SummaryTag_ListViewItem_Model::SetHoverRow, row);
}

void UI_SummaryTag_ListView::SetSelectedRow(int row)
{
    MoveMark(m_selectedRow, &UI_SummaryTag_ListViewItem_Model::SetSelectedRow, row);
}

void UI_SummaryTag_ListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->pos());
    setCurrentIndex(index);
    // A click below the last row clears the selection mark with -1.
    SetSelectedRow(index.isValid() ? index.row() : -1);
}

void UI_SummaryTag_ListView::mouseMoveEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    SetHoverRow(index.isValid() ? index.row() : -1);
}

void UI_SummaryTag_ListView::leaveEvent(QEvent* event)
{
    m_model->SetHoverRow(-1);
    RepaintRow(m_hoverRow);
    m_hoverRow = -1;
    QListView::leaveEvent(event);
}
