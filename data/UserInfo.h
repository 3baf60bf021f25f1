#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// The logged-in agent's data: "userName" (the agent's id), "realName",
// "nikeName", "token" and more.
class TVDATA_EXPORT UserInfo : public CommInfo
{
public:
    QString GetUserId() const;
    QString Token() const;
    // "realName", else "nikeName", else the user id.
    QString GetDisplayName() const;
};
