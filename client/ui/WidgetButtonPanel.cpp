#include "WidgetButtonPanel.h"

#include <QPainter>
#include <QStyleOption>

WidgetButtonPanel::WidgetButtonPanel(QWidget* parent)
    : QWidget(parent)
{
}

void WidgetButtonPanel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    emit S_OnClicked();
}

void WidgetButtonPanel::paintEvent(QPaintEvent*)
{
    // A plain QWidget subclass draws its style sheet only through the style.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
