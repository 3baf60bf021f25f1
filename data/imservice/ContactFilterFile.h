#pragma once

#include "TvdataGlobal.h"

#include <QMap>
#include <QString>

// The per-user file "contactfilter.conf": which colleagues the agent shows.
// One JSON object, a member per colleague user id with "1" (shown) or "0"
// (hidden), written by jsoncpp's styled writer. Shared by the protocol-side
// colleague service and the colleague store of the views.
class TVDATA_EXPORT ContactFilterFile
{
public:
    // "<per-user folder>/contactfilter.conf"; with an empty user id the file
    // lies directly in the application-data folder.
    static QString FilePath(const QString& userId);

    // Merges the file's members into filter (overwriting entries of the same
    // id, keeping the others). A missing, empty or unusable file changes nothing.
    static void Load(const QString& userId, QMap<QString, bool>& filter);
    // Replaces the file with the whole filter map. A file that could not be
    // read back is kept aside as "contactfilter.conf.bad" first.
    static bool Save(const QString& userId, const QMap<QString, bool>& filter);

    // The file's text for a filter map: "null\n" for an empty one.
    static QString ToText(const QMap<QString, bool>& filter);
    // The members of a file text; false (and out untouched) when the text is
    // no JSON object (an empty object written as null counts as one).
    static bool FromText(const QString& text, QMap<QString, bool>& out);

private:
    ContactFilterFile() = delete;
};
