#pragma once

#include "IRequest.h"

// "bizkeepalive": the sign of life between the supervisor and its children.
class RequestKeepLive : public IRequest
{
    Q_OBJECT
public:
    explicit RequestKeepLive(QObject* parent = nullptr);

    QString MakeXml() override;
    QString ClassName() override;
};
