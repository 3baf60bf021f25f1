#pragma once

#include "TvprotoGlobal.h"

#include "IRequest.h"

// "bizlogoutinfo": the agent quit or was forced out; the supervisor ends the
// whole system.
class TVPROTO_EXPORT RequestLogoutInfo : public IRequest
{
    Q_OBJECT
public:
    explicit RequestLogoutInfo(QObject* parent = nullptr);

    QString MakeXml() override;
    QString ClassName() override;
};
