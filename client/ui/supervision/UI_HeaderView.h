#pragma once

#include <QHeaderView>

// Header of the supervision tables: columns but the hidden first stay at
// least 120 pixels wide, and a click on a section flips the sort order.
class UI_HeaderView : public QHeaderView
{
    Q_OBJECT

public:
    UI_HeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

public slots:
    void Slot_SectionResize(int logicalIndex, int oldSize, int newSize);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_clickPending = false;
};
