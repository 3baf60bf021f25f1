#pragma once

#include "TvprotoGlobal.h"

#include "IRequest.h"

// The phone helper's adapt-status request; the client sets its request id
// with SetReq.
class TVPROTO_EXPORT RequestWxGetAdaptStatus : public IRequest
{
    Q_OBJECT
public:
    explicit RequestWxGetAdaptStatus(QObject* parent = nullptr);

    QString MakeXml() override;
    QString ClassName() override;
};
