/*
 * Registers the argument types with Qt's meta-type system once per process; the function-local
 * static makes later calls do nothing.
 */
#include "ClientMetaTypes.h"

#include "ClientEnums.h"

#include <QList>
#include <QMetaType>
#include <QObject>

void ClientMetaTypes::Register()
{
    static const bool done = [] {
        qRegisterMetaType<QList<QObject*>>("QList<QObject*>");
        qRegisterMetaType<E_TABTYPE>("E_TABTYPE");
        qRegisterMetaType<ECHATITEMSTATE>("ECHATITEMSTATE");
        return true;
    }();
    Q_UNUSED(done);
}
