#pragma once

#include "CommInfo.h"

#include <QWidget>

namespace Ui {
class UIMonitorChatFilterWnd;
}

// The filter of the chat-monitor page: six text conditions and "记住筛选".
// It keeps nothing; the page stores and applies what it emits.
class UIMonitorChatFilterWnd : public QWidget
{
    Q_OBJECT

public:
    explicit UIMonitorChatFilterWnd(QWidget* parent = nullptr);
    ~UIMonitorChatFilterWnd() override;

    void SetFilterInfo(bool isSave, CommInfo info);

signals:
    void S_OnSettingMCFilter(bool isSave, CommInfo info);
    void S_Closed();

private slots:
    void R_OnOkClick();
    void R_OnCancelClick();

private:
    Ui::UIMonitorChatFilterWnd* m_ui;
};
