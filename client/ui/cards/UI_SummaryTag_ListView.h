#pragma once

#include "SummaryTagItem.h"

#include <QListView>
#include <QVector>

class UI_SummaryTag_ListViewItem_Delegate;
class UI_SummaryTag_ListViewItem_Model;

// The tag picker's pop-up list. Row r shows item r of the items it is given;
// the picker adds and clears the model's rows itself.
class UI_SummaryTag_ListView : public QListView
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_ListView(QWidget* parent = nullptr);

    void SetItems(QVector<SummaryTagItem> items);
    // A copy of item row; an all-empty item for a row without one.
    SummaryTagItem ItemAt(int row) const;
    void SetCurrentRow(int row);
    void SetHoverRow(int row);
    void SetSelectedRow(int row);
    int HoverRow() const { return m_hoverRow; }
    int SelectedRow() const { return m_selectedRow; }
    UI_SummaryTag_ListViewItem_Model* ItemModel() const { return m_model; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void RepaintRow(int row);
    // Moves a row mark of the view and of the model and repaints both rows.
    void MoveMark(int& mark, void (UI_SummaryTag_ListViewItem_Model::*setOnModel)(int), int row);

    int m_hoverRow = -1;
    int m_selectedRow = -1;
    UI_SummaryTag_ListViewItem_Delegate* m_delegate;
    UI_SummaryTag_ListViewItem_Model* m_model;
    QVector<SummaryTagItem> m_items;
};
