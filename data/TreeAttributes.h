#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// Attribute maps of the server's trees. Each is a CommInfo under another name;
// callers read and write them with the CommInfo operations.

// One node of a server tree: "id", "text" and, for a colleague, "parentId".
class TVDATA_EXPORT CTreeNode_Data : public CommInfo
{
public:
    // The name shown ("text").
    QString GetDisplayName() const;
    // The node id ("id"): for a colleague the agent's user id.
    QString GetUserId() const;
};

class TVDATA_EXPORT ColleagueAttributes : public CommInfo
{
};

class TVDATA_EXPORT ColleagueGroupAttributes : public CommInfo
{
};

class TVDATA_EXPORT TreeNodeAttributes : public CommInfo
{
};
