#pragma once

#include "UIModelBase.h"

// A model that keeps no records of its own: nothing to drop after a
// notification and every key accepted.
class UIRelayModelBase : public UIModelBase
{
    Q_OBJECT

public:
    UIRelayModelBase();
    ~UIRelayModelBase() override;

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;
};
