#pragma once

#include "UIWebPagePanel.h"

#include <QString>

class JsNewCustomerMonitorHelper;

// The colleague-monitoring page of edition 4; turns the page's count of shown
// colleagues into the window's "shown/total" text.
class UICustomerMonitorWidgetPanel : public UIWebPagePanel
{
    Q_OBJECT

public:
    explicit UICustomerMonitorWidgetPanel(QWidget* parent = nullptr);

    void UpdateObject(QString type, QObject* info) override;

    JsNewCustomerMonitorHelper* Bridge() const { return m_helper; }
    int TotalCount() const { return m_totalCount; }

signals:
    void S_CustomerViewCountChanged(QString text);

public slots:
    void R_OnViewCountChanged(int shown);

private:
    void InitMonitorPage();

    JsNewCustomerMonitorHelper* m_helper = nullptr;
    int m_totalCount = 0;
};
