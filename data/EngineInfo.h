#pragma once

#include "TvdataGlobal.h"

#include <QString>

// One search engine of "engines.conf".
class TVDATA_EXPORT EngineInfo
{
public:
    QString Id;
    QString Name;
    QString CName;
    QString Url;
};
