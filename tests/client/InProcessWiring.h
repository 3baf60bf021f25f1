#pragma once

// Connections the client makes once per process. Tests that run the client's
// pieces in process share them here: a second wiring would double every event.

#include "CommonSignalController.h"
#include "ConversionController.h"
#include "GToviraFramework.h"
#include "HistoryMessageController.h"
#include "UICommonDataModel.h"
#include "UISingleton.h"
#include "UIWSMonitorChatRecordModel.h"
#include "UIWSMonitorChatTableModel.h"

namespace InProcessWiring {

inline bool& ControllersWired()
{
    static bool wired = false;
    return wired;
}

// The protocol agent's events through the framework onto the bus and the cache.
inline void Framework()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    GToviraFramework::GetInstance()->InitProtocolAgent();
    // The bus wires the controllers with it.
    CommonSignalController::GetInstance()->Init();
    ControllersWired() = true;
    UICommonDataModel::GetInstance()->Init();
}

inline void Controllers()
{
    if (ControllersWired())
        return;
    ControllersWired() = true;
    UISingleton<ConversionController>::GetInstance()->Init();
    UISingleton<HistoryMessageController>::GetInstance()->Init();
}

// Edition 4's supervision of colleagues' chats.
inline void MonitorChats()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    UIWSMonitorChatTableModel::GetInstance()->Init();
    UIWSMonitorChatRecordModel::GetInstance()->Init();
}

} // namespace InProcessWiring
