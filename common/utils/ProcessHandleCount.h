#pragma once

#include "TvCommonGlobal.h"

#include <QtGlobal>

// The number of open descriptors of this process (the entries of
// /proc/self/fd, without the one the listing itself holds); 0 when they
// cannot be listed.
TVCOMMON_EXPORT quint32 TvProcessHandleCount();
