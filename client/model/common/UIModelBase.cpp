/*
 * Offers models two ways to notify observers: the deferred calls hand the model itself to the
 * shared LazyProcessAgent, and the direct calls notify on the spot and then run the removal hook.
 */
#include "UIModelBase.h"

#include "LazyProcessAgent.h"

UIModelBase::UIModelBase()
    : QObject(nullptr)
{
}

UIModelBase::~UIModelBase() = default;

void UIModelBase::AsyncNotifyObjectChange(QString type, QString strKey, QObject* info)
{
    UISingleton<LazyProcessAgent>::GetInstance()->AsyncNotifyObjectChange(this, type, strKey, info);
}

void UIModelBase::AsyncNotifyObjectListChange(QString type, QString strKey, QList<QObject*> infoList)
{
    UISingleton<LazyProcessAgent>::GetInstance()->AsyncNotifyObjectListChange(this, type, strKey, infoList);
}

void UIModelBase::NotifyObjectChange(QString type, QString strKey, QObject* info)
{
    // The observers come before the hook, because the hook may retire the very record they are
    // being told about.
    NotifyObject(type, info);
    Lazy_RemoveCache(type, strKey, info);
}

void UIModelBase::NotifyObjectListChange(QString type, QString strKey, QList<QObject*> infoList)
{
    NotifyList(type, infoList);
    Lazy_RemoveCache(type, strKey, infoList);
}
