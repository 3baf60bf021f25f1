#pragma once

#include "UIWebPagePanel.h"

class JsHistoryHelper;

// The chat-history page: follows the selected chat or monitored chat.
class UIChatHistoryWidgetPanel : public UIWebPagePanel
{
    Q_OBJECT

public:
    explicit UIChatHistoryWidgetPanel(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;
    void ScrollBottom();

    JsHistoryHelper* Bridge() const { return m_helper; }

private:
    JsHistoryHelper* m_helper = nullptr;
};
