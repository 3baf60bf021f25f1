/*
 * Drops show requests while the row waits; hiding always goes through.
 */
#include "UIChatListRow.h"

UIChatListRow::UIChatListRow(QWidget* parent)
    : QWidget(parent)
{
}

void UIChatListRow::setVisible(bool visible)
{
    if (visible && m_waitsForPlace)
        return;
    QWidget::setVisible(visible);
}
