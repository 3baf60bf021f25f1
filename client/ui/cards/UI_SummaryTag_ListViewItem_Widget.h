#pragma once

#include "SummaryTagItem.h"

#include <QWidget>

namespace Ui {
class UI_SummaryTag_ListViewItem_WidgetClass;
}

// One row of the tag list: a colour chip and the tag's title, cut to fit
// with the whole title in the tool tip.
class UI_SummaryTag_ListViewItem_Widget : public QWidget
{
    Q_OBJECT

public:
    explicit UI_SummaryTag_ListViewItem_Widget(QWidget* parent = nullptr);
    ~UI_SummaryTag_ListViewItem_Widget() override;

    void SetItem(SummaryTagItem item);
    QString GetId() const { return m_id; }
    QString GetName() const { return m_name; }
    QString GetColor() const { return m_color; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ElideTitle(const QString& title);

    Ui::UI_SummaryTag_ListViewItem_WidgetClass* m_ui;
    QString m_name;
    QString m_color;
    QString m_id;
};
