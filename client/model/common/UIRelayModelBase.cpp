/*
 * Supplies empty removal hooks and a key check that returns true, so derived models need not write
 * them.
 */
#include "UIRelayModelBase.h"

UIRelayModelBase::UIRelayModelBase() = default;

UIRelayModelBase::~UIRelayModelBase() = default;

void UIRelayModelBase::Lazy_RemoveCache(QString, QString, QList<QObject*>)
{
}

void UIRelayModelBase::Lazy_RemoveCache(QString, QString, QObject*)
{
}

bool UIRelayModelBase::IsCheckByKey(QString, QString, QObject*)
{
    return true;
}
