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

public slots:
    // The server's answer: closes on success, keeps what was typed otherwise.
    void R_ModifyPasswordFinished(bool ok);

signals:
    void S_Closed();
    void S_ModifyPassword(QString oldPassword, QString newPassword);

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    Ui::UIModifyPasswordWnd* m_ui;
};
