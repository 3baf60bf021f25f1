/*
 * Only the constructor needs code here; the signals' bodies come from Qt's moc.
 */
#include "LoginService.h"

LoginService::LoginService(QObject* parent)
    : QObject(parent)
{
}
