#include "DataMetaTypes.h"

#include "CommInfo.h"
#include "CVisitorInfo.h"
#include "DataEnums.h"
#include "Im_Message.h"
#include "OfflineMessage.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMetaType>

void TvRegisterDataMetaTypes()
{
    qRegisterMetaType<CommInfo>("CommInfo");
    qRegisterMetaType<EPRESENCESTATUS>("EPRESENCESTATUS");
    qRegisterMetaType<EUSERTYPE>("EUSERTYPE");
    qRegisterMetaType<EVISITORSTATUS>("EVISITORSTATUS");
    qRegisterMetaType<EMESSAGETYPE>("EMESSAGETYPE");
    qRegisterMetaType<ELOGINSTATUS>("ELOGINSTATUS");
    qRegisterMetaType<ESUMMARIZEONCLOSE>("ESUMMARIZEONCLOSE");
    // Protocol-side records that the protocol layer's signals carry.
    qRegisterMetaType<Im_Message>("Im_Message");
    qRegisterMetaType<Im_UserPresence>("Im_UserPresence");
    qRegisterMetaType<OfflineMessage>("OfflineMessage");
    qRegisterMetaType<QList<OfflineMessage>>("QList<OfflineMessage>");
    qRegisterMetaType<CVisitorInfo*>("CVisitorInfo*");
    qRegisterMetaType<UIChatInfo>("UIChatInfo");
    qRegisterMetaType<UIVisitorInfo>("UIVisitorInfo");
    qRegisterMetaType<UIWaitVisitorInfo>("UIWaitVisitorInfo");
    qRegisterMetaType<UICardInfo>("UICardInfo");
    // Records of the library add their registrations here.
}

namespace {
// Registered as soon as the library is loaded, before any connection is made.
const bool s_registered = (TvRegisterDataMetaTypes(), true);
}
