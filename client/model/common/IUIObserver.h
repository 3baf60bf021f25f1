#pragma once

#include <QList>
#include <QObject>
#include <QString>

// What a panel hears from a model: a command word with an object, a string
// value or a list of objects. The payload objects stay the model's.
class IUIObserver
{
public:
    virtual void UpdateObject(QString type, QObject* info) = 0;
    virtual void UpdateValue(QString type, QString value) = 0;
    virtual void UpdateList(QString type, QList<QObject*> infoList) = 0;

protected:
    ~IUIObserver() = default;
};
