#pragma once

#include "TvdataGlobal.h"

// Registers every record and enumeration of the library that signals carry by
// value, so queued connections can deliver them. Safe to call more than once.
TVDATA_EXPORT void TvRegisterDataMetaTypes();
