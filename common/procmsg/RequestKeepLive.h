#pragma once

#include "TvCommonGlobal.h"

#include "IRequest.h"

// "bizkeepalive": the sign of life between the supervisor and its children.
class TVCOMMON_EXPORT RequestKeepLive : public IRequest
{
    Q_OBJECT
public:
    explicit RequestKeepLive(QObject* parent = nullptr);

    QString MakeXml() override;
    QString ClassName() override;
};
