/*
 * Finds a child's program file, or whether it is a web window, by scanning one constant table for
 * the endpoint name. CreateAgent takes its path from here and starts nothing when that is empty.
 */
#include "ChildPrograms.h"

#include "ProcessEndpoints.h"

#include <QCoreApplication>

namespace {
struct ChildProgram
{
    const char* endpoint;
    const char* program;
    bool web;
};

// The web-page windows are one program under five names.
const ChildProgram kPrograms[] = {
    {ProcessEndpoints::kClient, "ToviraClient_EP", false},
    {ProcessEndpoints::kPhoneHelper, "Pellion", false},
    {ProcessEndpoints::kConsoleWeb, "TVConsole", true},
    {ProcessEndpoints::kCrmWeb, "TVCrm", true},
    {ProcessEndpoints::kRecordWeb, "TVRecord", true},
    {ProcessEndpoints::kReportWeb, "TVReport", true},
    {ProcessEndpoints::kWeb, "TVWeb", true},
};
} // namespace

QString ChildPrograms::ProgramFor(const QString& endpoint)
{
    for (const ChildProgram& entry : kPrograms) {
        if (endpoint == QLatin1String(entry.endpoint))
            return QString::fromLatin1(entry.program);
    }
    return QString();
}

QString ChildPrograms::ProgramPath(const QString& endpoint)
{
    const QString program = ProgramFor(endpoint);
    // Without this an unknown name would give the folder and a slash, which CreateAgent's test for
    // an empty path would let through.
    if (program.isEmpty())
        return QString();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
}

bool ChildPrograms::IsWebProcess(const QString& endpoint)
{
    for (const ChildProgram& entry : kPrograms) {
        // Case is ignored here but not in ProgramFor, so a name in other letter case passes this
        // test yet has no program path.
        if (entry.web && endpoint.compare(QLatin1String(entry.endpoint), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList ChildPrograms::Endpoints()
{
    QStringList names;
    for (const ChildProgram& entry : kPrograms)
        names.append(QString::fromLatin1(entry.endpoint));
    return names;
}
