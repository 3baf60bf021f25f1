#pragma once

#include "UIWebPagePanel.h"

class JsNewTrackHelper;

// The visitor-track page: follows the selected chat, monitored chat or
// monitored visitor.
class UIVisitorTrackHistoryWidgetPanel : public UIWebPagePanel
{
    Q_OBJECT

public:
    explicit UIVisitorTrackHistoryWidgetPanel(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;

    JsNewTrackHelper* Bridge() const { return m_helper; }

private:
    JsNewTrackHelper* m_helper = nullptr;
};
