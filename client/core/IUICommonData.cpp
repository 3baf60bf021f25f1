/*
 * Keeps the interface's virtual destructor defined in a single translation unit.
 */
#include "IUICommonData.h"

IUICommonData::~IUICommonData() = default;
