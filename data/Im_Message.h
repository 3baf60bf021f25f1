#pragma once

#include "CommInfo.h"
#include "DataEnums.h"
#include "TvdataGlobal.h"

// One received chat message or chat event, under the server's field names
// ("type", "chatId", "fromUserId", "msg", ...). Read with the CommInfo
// operations.
class TVDATA_EXPORT Im_Message : public CommInfo
{
public:
    // The kind of message from its "type".
    EMESSAGETYPE GetMsgType() const;
};

// One presence change of a colleague: "from", "status", "runningStatus".
class TVDATA_EXPORT Im_UserPresence : public CommInfo
{
};

Q_DECLARE_METATYPE(Im_Message)
Q_DECLARE_METATYPE(Im_UserPresence)
