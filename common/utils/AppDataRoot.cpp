/*
 * Works out the data folder's path and narrows the modes of the folders and files put in it; the
 * results of making folders and setting modes are not reported to callers.
 */
#include "AppDataRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString TvAppDataRoot()
{
    QString base = qEnvironmentVariable("APPDATA");
    base.replace('\\', '/');
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString root = base + QStringLiteral("/TOVIRAIM");
    QDir().mkpath(root);
    return root;
}

QString TvOwnerOnlyFolder(const QString& folder)
{
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    // Set on every call, so a folder that already existed with wider modes is narrowed too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

QString TvOwnerOnlyFile(const QString& file)
{
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    return file;
}
