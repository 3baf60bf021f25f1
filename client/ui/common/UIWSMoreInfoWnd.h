#pragma once

#include <QWidget>

namespace Ui {
class UIWSMoreInfoWnd;
}

// 'More information' pop-up of the user-info panel: the service's product
// pages, each opened in the system browser.
class UIWSMoreInfoWnd : public QWidget
{
    Q_OBJECT
public:
    explicit UIWSMoreInfoWnd(QWidget* parent = nullptr);
    ~UIWSMoreInfoWnd() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // Where each "查看" button leads, in row order.
    static QStringList Addresses();

private slots:
    void R_OnSystemBtnClick();
    void R_OnRobotBtnClick();
    void R_OnWendelRobotBtnClick();
    void R_OnToviraSystemBtnClick();
    void R_OnAboutBtnClick();

private:
    void OpenUrl(const QString& url);

    Ui::UIWSMoreInfoWnd* ui;
};
