#pragma once

#include "UIMonitorFilterWndBase.h"

namespace Ui {
class UIMonitorChatFilterWnd;
}

// The filter of the chat-monitor page: six text conditions and "记住筛选".
class UIMonitorChatFilterWnd : public UIMonitorFilterWndBase
{
    Q_OBJECT

public:
    explicit UIMonitorChatFilterWnd(QWidget* parent = nullptr);
    ~UIMonitorChatFilterWnd() override;

signals:
    void S_OnSettingMCFilter(bool isSave, CommInfo info);

protected:
    void AnnounceFilter(bool isSave, const CommInfo& info) override;

private:
    Ui::UIMonitorChatFilterWnd* m_ui;
};
