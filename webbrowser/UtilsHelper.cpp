/*
 * Passes lines to ProcessLine::Write with ProcessEndpoints::kWeb as the fixed sender, so a caller
 * chooses only the receiver and the body.
 */
#include "UtilsHelper.h"

#include "ProcessEndpoints.h"
#include "ProcessLine.h"

namespace WebBrowser {

void UtilsHelper::SendToCorvane(const QString& body)
{
    SendToRelay(QString::fromLatin1(ProcessEndpoints::kCorvane), body);
}

void UtilsHelper::SendToRelay(const QString& receiver, const QString& body)
{
    ProcessLine::Write(QString::fromLatin1(ProcessEndpoints::kWeb), receiver, body);
}

} // namespace WebBrowser
