/*
 * Makes pointer and enumeration types known to Qt's meta-type system by name, so that queued
 * signals can carry them.
 */
#include "ClientMetaTypes.h"

#include "ClientEnums.h"
#include "UIContactTreePanel.h"
#include "UIModelBase.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QTreeWidgetItem>

// QTreeWidgetItem is no QObject, so its pointer must be declared before the registration below
// compiles.
Q_DECLARE_METATYPE(QTreeWidgetItem*)

void ClientMetaTypes::Register()
{
    // The static's initializer runs once; later calls skip the registrations.
    static const bool done = [] {
        qRegisterMetaType<UIModelBase*>("UIModelBase*");
        qRegisterMetaType<QList<QObject*>>("QList<QObject*>");
        qRegisterMetaType<UIContactTreePanel*>("UIContactTreePanel*");
        qRegisterMetaType<QTreeWidgetItem*>("QTreeWidgetItem*");
        // Records are registered by name: the relay only passes them on.
        qRegisterMetaType<void*>();
        QMetaType::registerTypedef("MContactItemData*", QMetaType::VoidStar);
        qRegisterMetaType<E_TABTYPE>("E_TABTYPE");
        qRegisterMetaType<ECHATITEMSTATE>("ECHATITEMSTATE");
        return true;
    }();
    Q_UNUSED(done);
}
