#pragma once

#include <QString>
#include <QWidget>

// A plain panel that acts as a flat button: a border that lights up under the
// mouse, and a click on release while the mouse is over it.
class WidgetButtonPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetButtonPanel(QWidget* parent = nullptr);

signals:
    void S_OnClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The border goes after the owner's own sheet (a portrait, say), which stays.
    void ApplyBorder(const QString& border);

    bool m_hover = false;
    QString m_border;
};
