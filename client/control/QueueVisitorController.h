#pragma once

#include "UISingleton.h"

#include <QObject>

// The wait-queue controller. Queue events are handled by the framework and
// the models, so it has nothing to connect.
class QueueVisitorController : public QObject, public UISingleton<QueueVisitorController>
{
    Q_OBJECT

public:
    QueueVisitorController();

    void Init();
};
