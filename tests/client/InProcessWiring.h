#pragma once

// Connections the client makes once per process. Tests that run the client's
// pieces in process share them here: a second wiring would double every event.

#include "CommonSignalController.h"
#include "ConversionController.h"
#include "GToviraFramework.h"
#include "HistoryMessageController.h"
#include "IProtocolAgent.h"
#include "UICommonDataModel.h"
#include "DbUiChatService.h"
#include "DbUiService.h"
#include "DbUiVisitorService.h"
#include "UISingleton.h"
#include "UIWSMonitorChatRecordModel.h"
#include "UIWSMonitorChatTableModel.h"
#include "UIWSMonitorVisitorTableModel.h"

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

// The singleton models stay for the rest of the test program: one wired for a
// test is unplugged afterwards, deaf to the bus and the protocol agent, so a
// later test's own models are the only ones listening.
inline void Unplug(QObject* model)
{
    QObject::disconnect(CommonSignalController::GetInstance(), nullptr, model, nullptr);
    QObject::disconnect(model, nullptr, CommonSignalController::GetInstance(), nullptr);
    QObject::disconnect(IProtocolAgent::GetInstance(), nullptr, model, nullptr);
}

inline bool& MonitorChatsWired()
{
    static bool wired = false;
    return wired;
}

// Edition 4's supervision of colleagues' chats, until UnplugMonitorChats.
inline void MonitorChats()
{
    if (MonitorChatsWired())
        return;
    MonitorChatsWired() = true;
    UIWSMonitorChatTableModel::GetInstance()->Init();
    UIWSMonitorChatRecordModel::GetInstance()->Init();
}

inline void UnplugMonitorChats()
{
    if (!MonitorChatsWired())
        return;
    MonitorChatsWired() = false;
    Unplug(UIWSMonitorChatTableModel::GetInstance());
    Unplug(UIWSMonitorChatRecordModel::GetInstance());
}

// The framework listens to the visitor store it found when it was wired; a
// test that made a fresh store (DbUiService::Release) hands this one over too.
inline void VisitorStore()
{
    QObject* store = DbUiService::GetInstance()->VisitorService()->Signal();
    QObject* framework = GToviraFramework::GetInstance();
    QObject::connect(store, SIGNAL(S_AddVisitor(UIVisitorInfo)), framework, SLOT(R_AddVisitor(UIVisitorInfo)),
                     Qt::UniqueConnection);
    QObject::connect(store, SIGNAL(S_UpdateVisitor(UIVisitorInfo)), framework,
                     SLOT(R_UpdateVisitor(UIVisitorInfo)), Qt::UniqueConnection);
    QObject::connect(store, SIGNAL(S_DelVisitor(QString)), framework, SLOT(R_DelVisitor(QString)),
                     Qt::UniqueConnection);
}

// The same for the chat store.
inline void ChatStore()
{
    QObject* store = DbUiService::GetInstance()->ChatService()->Signal();
    QObject* framework = GToviraFramework::GetInstance();
    QObject::connect(store, SIGNAL(S_AddChat(UIChatInfo)), framework, SLOT(R_AddChat(UIChatInfo)),
                     Qt::UniqueConnection);
    QObject::connect(store, SIGNAL(S_UpdateChat(UIChatInfo)), framework, SLOT(R_UpdateChat(UIChatInfo)),
                     Qt::UniqueConnection);
    QObject::connect(store, SIGNAL(S_DelChat(QString, QString)), framework, SLOT(R_DelChat(QString, QString)),
                     Qt::UniqueConnection);
}

// Edition 4's supervision of the sites' visitors.
inline void MonitorVisitors()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    UIWSMonitorVisitorTableModel::GetInstance()->Init();
}

} // namespace InProcessWiring
