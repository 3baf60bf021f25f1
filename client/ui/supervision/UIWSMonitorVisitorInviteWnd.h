#pragma once

#include <QWidget>

namespace Ui {
class UIWSMonitorVisitorInviteWnd;
}

// Asks for a batch invitation by entry page and current page; the page's
// table model does the inviting.
class UIWSMonitorVisitorInviteWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIWSMonitorVisitorInviteWnd(QWidget* parent = nullptr);
    ~UIWSMonitorVisitorInviteWnd() override;

signals:
    // strType: "" browsing visitors, "1" ended, "2" refused.
    void S_OnInviteVisitor(QString strFirstUrl, QString strActiveUrl, QString strType);
    void S_Closed();

private slots:
    void R_OnCancelBtnClick();
    void R_OnOKBtnClick();

private:
    Ui::UIWSMonitorVisitorInviteWnd* ui;
};
