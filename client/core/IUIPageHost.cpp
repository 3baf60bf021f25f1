/*
 * Supplies the destructor body that every implementer's own destructor calls.
 */
#include "IUIPageHost.h"

IUIPageHost::~IUIPageHost() = default;
