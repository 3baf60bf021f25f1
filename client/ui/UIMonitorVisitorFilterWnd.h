#pragma once

#include "CommInfo.h"

#include <QWidget>

namespace Ui {
class UIMonitorVisitorFilterWnd;
}

// The supervisor's filter of the visitor table; keeps nothing, the page
// stores and applies what it emits.
class UIMonitorVisitorFilterWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorFilterWnd(QWidget* parent = nullptr);
    ~UIMonitorVisitorFilterWnd() override;

    void SetFilterInfo(bool isSave, CommInfo info);

signals:
    void S_OnSettingMVFilter(bool isSave, CommInfo info);
    void S_Closed();

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    Ui::UIMonitorVisitorFilterWnd* ui;
};
