#pragma once

#include <QToolButton>

// A tool button that reports the pointer entering (true) and leaving (false).
class CustomToolBtn : public QToolButton
{
    Q_OBJECT
public:
    explicit CustomToolBtn(QWidget* parent = nullptr);

signals:
    void S_MoveOnButton(bool isOn);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
