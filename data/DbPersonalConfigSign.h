/*
 * Turns plain method calls into Qt signals, one for each group of settings, so code that changes a
 * setting can announce it without knowing who listens. The signals carry no values: a receiver has
 * to read the settings again. Directly connected slots have run when an Emit method returns,
 * queued ones run later.
 */
#pragma once

#include "TvdataGlobal.h"

#include <QObject>

// The change announcements of the agent's own settings.
class TVDATA_EXPORT DbPersonalConfigSign : public QObject
{
    Q_OBJECT

public:
    DbPersonalConfigSign();

    void EmitOtherSettingChanged() { emit S_OtherSettingChanged(); }
    void EmitChatSettingChanged() { emit S_ChatSettingChanged(); }
    void EmitMonitorChatFilterSettingChanged() { emit S_MonitorChatFilterSettingChanged(); }
    void EmitMonitorVisitorFilterSettingChanged() { emit S_MonitorVisitorFilterSettingChanged(); }
    void EmitMonitorCustomerFilterSettingChanged() { emit S_MonitorCustomerFilterSettingChanged(); }
    void EmitMessageTipSettingChanged() { emit S_MessageTipSettingChanged(); }

signals:
    void S_OtherSettingChanged();
    void S_ChatSettingChanged();
    void S_MonitorChatFilterSettingChanged();
    void S_MonitorVisitorFilterSettingChanged();
    void S_MonitorCustomerFilterSettingChanged();
    void S_MessageTipSettingChanged();
};
