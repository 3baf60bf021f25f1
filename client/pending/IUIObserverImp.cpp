/*
 * Default handlers that drop an object, value or list notification without any effect.
 */
#include "IUIObserverImp.h"

void IUIObserverImp::UpdateObject(QString type, QObject* info)
{
    Q_UNUSED(type);
    Q_UNUSED(info);
}

void IUIObserverImp::UpdateValue(QString type, QString value)
{
    Q_UNUSED(type);
    Q_UNUSED(value);
}

void IUIObserverImp::UpdateList(QString type, QList<QObject*> infoList)
{
    Q_UNUSED(type);
    Q_UNUSED(infoList);
}
