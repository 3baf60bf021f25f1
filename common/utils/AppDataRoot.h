#pragma once

#include "TvCommonGlobal.h"

#include <QString>

// The application-data root shared by every program: "$APPDATA/TOVIRAIM" when
// APPDATA is set, else "TOVIRAIM" in the user's generic data folder. Paths use
// "/". The folder is made when it does not exist.
TVCOMMON_EXPORT QString TvAppDataRoot();
