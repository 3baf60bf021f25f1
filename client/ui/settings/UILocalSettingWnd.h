#pragma once

#include <QWidget>

namespace Ui {
class UILocalSettingWnd;
}

// The machine-local options of the account that is logged in: start at
// log-in, automatic login, remembered password and idle leave.
class UILocalSettingWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UILocalSettingWnd(QWidget* parent = nullptr);
    ~UILocalSettingWnd() override;

signals:
    void S_Closed();

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();
    void R_AutoLoginStateChanged(int state);
    void R_RememberStateChanged(int state);
    void R_AutoLeaveStateChanged(int state);

private:
    void LoadValues();
    void ShowLeaveMinutes(bool visible);

    Ui::UILocalSettingWnd* m_ui;
};
