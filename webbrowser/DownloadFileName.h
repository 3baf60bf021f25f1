#pragma once

#include <QString>
#include <QStringList>

// The name proposed for a download that the page window saves: from the
// server's "Content-Disposition" when it names a file, else a fresh name.
class DownloadFileName
{
public:
    // The whole rule: disposition name, else "{uuid}" with the address's
    // extension for the service's file hosts (".zip" when it has none), else
    // "{uuid}.xls".
    static QString Choose(const QString& disposition, const QString& address);

    // The file name a "Content-Disposition" value carries ("filename*" before
    // "filename"), reduced to its base name; empty when there is none.
    static QString FromDisposition(const QString& disposition);

    // The last path component, without folders of either slash kind; empty for
    // names that would point at a folder ("", ".", "..").
    static QString BaseName(const QString& name);

    // From the last "." to the end, or empty.
    static QString Extension(const QString& name);

    // Hosts whose downloads keep the extension of their address.
    static QStringList FileHosts();
};
