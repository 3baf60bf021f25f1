#pragma once

#include <QList>
#include <QObject>
#include <QString>

class IUIObserver;

// A model as its panels see it: observers attach, and the model tells them
// about changes with a command word and a payload.
class IUISubject
{
public:
    virtual void Attach(IUIObserver* observer) = 0;
    virtual void Detach(IUIObserver* observer) = 0;
    virtual void NotifyObject(QString type, QObject* info) = 0;
    virtual void NotifyList(QString type, QList<QObject*> infoList) = 0;

protected:
    ~IUISubject() = default;
};
