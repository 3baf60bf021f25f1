#include "AppDataRoot.h"

#include <QDir>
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
