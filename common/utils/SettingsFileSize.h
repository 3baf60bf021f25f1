#pragma once

#include "TvCommonGlobal.h"

#include <QString>

// No settings file the client writes comes near this size; a larger one is
// damaged, and its reader sets it aside unread rather than load it whole.
constexpr qint64 kTvMaxSettingsFileBytes = 16 * 1024 * 1024;

// True when the file exists and is larger than maxBytes.
TVCOMMON_EXPORT bool TvIsOversized(const QString& path, qint64 maxBytes = kTvMaxSettingsFileBytes);
