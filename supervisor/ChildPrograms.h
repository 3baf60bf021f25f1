#pragma once

#include <QString>
#include <QStringList>

// The one table from a child's endpoint name to the program file that runs
// it. Programs are started by absolute path from Corvane's own folder.
class ChildPrograms
{
public:
    // Program file name for the endpoint (letter case counts), or empty text.
    static QString ProgramFor(const QString& endpoint);
    // Absolute path of the endpoint's program beside Corvane, or empty text.
    static QString ProgramPath(const QString& endpoint);
    // One of the five web-page window endpoints (letter case ignored).
    static bool IsWebProcess(const QString& endpoint);
    static QStringList Endpoints();
};
