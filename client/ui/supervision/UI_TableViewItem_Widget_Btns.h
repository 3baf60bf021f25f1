#pragma once

#include <QPointer>
#include <QWidget>

class MMonitorVisitorData;

namespace Ui {
class UI_TableViewItem_Widget_BtnsClass;
}

// The invitation buttons of a visitor row; a visitor who is not browsing
// shows a dash instead.
class UI_TableViewItem_Widget_Btns : public QWidget
{
    Q_OBJECT

public:
    explicit UI_TableViewItem_Widget_Btns(QWidget* parent = nullptr);
    ~UI_TableViewItem_Widget_Btns() override;

    void SetMonitorVisitorData(MMonitorVisitorData* dataObj);

private slots:
    void R_OnInviteBtnClick();
    void R_OnDirectBtnClick();

private:
    void Invite(const QString& how);

    Ui::UI_TableViewItem_Widget_BtnsClass* ui;
    // The supervision model may drop the row while the cell still shows.
    QPointer<MMonitorVisitorData> m_data;
};
