/*
 * Compares a file's size without opening it; exactly maxBytes still passes.
 */
#include "SettingsFileSize.h"

#include <QFileInfo>

bool TvIsOversized(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    return info.exists() && info.size() > maxBytes;
}
