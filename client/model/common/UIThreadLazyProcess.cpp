#include "UIThreadLazyProcess.h"

UIThreadLazyProcess::UIThreadLazyProcess()
    : QThread(nullptr)
{
    // The thread object belongs to the thread it runs, so its slots run there.
    moveToThread(this);
}

void UIThreadLazyProcess::run()
{
    exec();
}

void UIThreadLazyProcess::R_Model_AsyncNotifyObjectChange(UIModelBase* objData, QString type, QString strKey,
                                                          QObject* info)
{
    msleep(kSleepBeforeMs);
    emit S_Model_AsyncNotifyObjectChange_Lazy(objData, type, strKey, info);
    msleep(kSleepAfterMs);
}

void UIThreadLazyProcess::R_Model_AsyncNotifyObjectListChange(UIModelBase* objData, QString type, QString strKey,
                                                              QList<QObject*> info)
{
    msleep(kSleepBeforeMs);
    emit S_Model_AsyncNotifyObjectListChange_Lazy(objData, type, strKey, info);
    msleep(kSleepAfterMs);
}
