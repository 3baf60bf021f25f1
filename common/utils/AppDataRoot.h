#pragma once

#include "TvCommonGlobal.h"

#include <QString>

// The application-data root shared by every program: "$APPDATA/TOVIRAIM" when
// APPDATA is set, else "TOVIRAIM" in the user's generic data folder. Paths use
// "/". The folder is made when it does not exist.
TVCOMMON_EXPORT QString TvAppDataRoot();

// The modes of the agent's own data: a folder only its owner enters (0700,
// made when missing) and a file only its owner reads (0600). Answer the path.
TVCOMMON_EXPORT QString TvOwnerOnlyFolder(const QString& folder);
TVCOMMON_EXPORT QString TvOwnerOnlyFile(const QString& file);
