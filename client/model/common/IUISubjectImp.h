#pragma once

#include "IUISubject.h"

// The observer list and the notification walk. A walk goes over a copy of the
// list, so an observer attached meanwhile is first told at the next one.
class IUISubjectImp : public IUISubject
{
public:
    void Attach(IUIObserver* observer) override;
    void Detach(IUIObserver* observer) override;
    void NotifyObject(QString type, QObject* info) override;
    void NotifyList(QString type, QList<QObject*> infoList) override;
    virtual void NotifyValue(QString type, QString value);

protected:
    ~IUISubjectImp() = default;

private:
    QList<IUIObserver*> m_observers;
};
