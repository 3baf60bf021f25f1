#pragma once

#include <QWidget>

namespace Ui {
class UIModifyPasswordWnd;
}

// Asks for the current password and the new one twice; whoever opened it
// sends the change.
class UIModifyPasswordWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIModifyPasswordWnd(QWidget* parent = nullptr);
    ~UIModifyPasswordWnd() override;

signals:
    void S_Closed();
    void S_ModifyPassword(QString oldPassword, QString newPassword);

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    Ui::UIModifyPasswordWnd* m_ui;
};
