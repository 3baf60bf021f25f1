/*
 * Holds plain observer pointers in attach order and passes each notification form to them in that
 * order.
 */
#include "IUISubjectImp.h"

#include "IUIObserver.h"

void IUISubjectImp::Attach(IUIObserver* observer)
{
    // Duplicates are kept: an observer attached twice is told twice, and each Detach takes out one
    // entry.
    if (observer)
        m_observers.append(observer);
}

void IUISubjectImp::Detach(IUIObserver* observer)
{
    if (observer)
        m_observers.removeOne(observer);
}

void IUISubjectImp::NotifyObject(QString type, QObject* info)
{
    // A handler may detach observers during the walk; the copy still reaches them, so they must
    // live until it ends.
    const QList<IUIObserver*> observers = m_observers;
    for (IUIObserver* observer : observers) {
        if (observer)
            observer->UpdateObject(type, info);
    }
}

void IUISubjectImp::NotifyList(QString type, QList<QObject*> infoList)
{
    const QList<IUIObserver*> observers = m_observers;
    for (IUIObserver* observer : observers) {
        if (observer)
            observer->UpdateList(type, infoList);
    }
}

void IUISubjectImp::NotifyValue(QString type, QString value)
{
    const QList<IUIObserver*> observers = m_observers;
    for (IUIObserver* observer : observers) {
        if (observer)
            observer->UpdateValue(type, value);
    }
}
