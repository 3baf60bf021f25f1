#pragma once

#include <QWidget>

// A styled panel that acts as a button: a mouse release on it is a click.
class WidgetButtonPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetButtonPanel(QWidget* parent = nullptr);

signals:
    void S_OnClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
