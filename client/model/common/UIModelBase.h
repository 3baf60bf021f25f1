#pragma once

#include "IUISubjectImp.h"
#include "UIBaseFactory.h"

#include <QList>
#include <QObject>
#include <QString>

// The base of every model: a subject that tells its observers at once or
// deferred (through LazyProcessAgent), and afterwards runs the model's
// Lazy_RemoveCache hook so the model can drop what the command retired. It is
// also the model's record factory, handed to the data library's getters.
class UIModelBase : public QObject, public IUISubjectImp, public UIBaseFactory
{
    Q_OBJECT

public:
    UIModelBase();
    ~UIModelBase() override;

    virtual void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) = 0;
    virtual void Lazy_RemoveCache(QString type, QString strKey, QObject* info) = 0;
    virtual bool IsCheckByKey(QString type, QString strKey, QObject* info) = 0;

    // Deferred: returns at once; the observers hear it later on the GUI
    // thread, in order behind earlier deferred notifications.
    virtual void AsyncNotifyObjectChange(QString type, QString strKey, QObject* info);
    virtual void AsyncNotifyObjectListChange(QString type, QString strKey, QList<QObject*> infoList);
    // At once: every observer, then the hook.
    virtual void NotifyObjectChange(QString type, QString strKey, QObject* info);
    virtual void NotifyObjectListChange(QString type, QString strKey, QList<QObject*> infoList);
};
