#pragma once

#include <QLabel>

// A label that looks like a link and reports its trimmed text on a left click.
class ClickedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickedLabel(QWidget* parent = nullptr);

    void SetSelected(bool selected);

signals:
    void S_OnClicked(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetUnderline(bool on);
};
