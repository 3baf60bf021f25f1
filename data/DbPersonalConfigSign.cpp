/*
 * Creates the notifier without a parent, so its creator manages its lifetime.
 */
#include "DbPersonalConfigSign.h"

DbPersonalConfigSign::DbPersonalConfigSign()
    : QObject(nullptr)
{
}
