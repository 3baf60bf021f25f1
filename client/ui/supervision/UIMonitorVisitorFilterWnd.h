#pragma once

#include "UIMonitorFilterWndBase.h"

namespace Ui {
class UIMonitorVisitorFilterWnd;
}

// The supervisor's filter of the visitor table: the visitor and device
// types besides six text conditions and "记住筛选".
class UIMonitorVisitorFilterWnd : public UIMonitorFilterWndBase
{
    Q_OBJECT

public:
    explicit UIMonitorVisitorFilterWnd(QWidget* parent = nullptr);
    ~UIMonitorVisitorFilterWnd() override;

signals:
    void S_OnSettingMVFilter(bool isSave, CommInfo info);

protected:
    void ShowChoices(const CommInfo& info) override;
    void ReadChoices(CommInfo& info) const override;
    void AnnounceFilter(bool isSave, const CommInfo& info) override;

private:
    Ui::UIMonitorVisitorFilterWnd* ui;
};
