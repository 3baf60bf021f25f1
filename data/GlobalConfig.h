#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// The company-wide configuration values by name ("clientApiURL",
// "fileUploadURL", ...), read with the CommInfo operations.
class TVDATA_EXPORT GlobalConfig : public CommInfo
{
};
