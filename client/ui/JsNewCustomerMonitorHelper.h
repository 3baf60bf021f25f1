#pragma once

#include "BaseJsPageHelper.h"

#include <QString>

// The bridge of the colleague-monitor page, published as "customerMonitorObj":
// hands the page its filter and refresh settings, keeps what the page changes,
// and forces a colleague (never the agent himself) offline once the agent has
// confirmed it.
class JsNewCustomerMonitorHelper : public BaseJsPageHelper
{
    Q_OBJECT

public:
    JsNewCustomerMonitorHelper();

    void InitData();
    void SetFilterSetting();
    // "SetRefreshSetting(1)" or "(0)": a stored value that is neither counts as the default 1.
    void SetRefreshSetting();

    static const QString RefreshSettingKey;

signals:
    void S_OnViewCountChanged(int number);

public slots:
    void OnRefreshSetting(bool isAuto);
    void OnFilterSettingChanged(QString setting);
    void OnLogout(QString userid);
    void OnViewCountChanged(int number);

private slots:
    // The answer of the confirmation; only the box may give it, never the page.
    void R_OnLogoutResultOK(bool isOk);

private:
    QString m_logoutUserId;
};
