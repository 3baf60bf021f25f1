#pragma once

#include "CommInfo.h"
#include "TvdataGlobal.h"

// A visitor's attributes inside a queue change: "userId", "visitor_ip" and
// the "visitor_location_*" fields among others.
class TVDATA_EXPORT Im_VisitorInfo : public CommInfo
{
public:
    // The location word and the id's last five characters, at most 7 long.
    QString GetDisplayName() const;
    // "%1%2%3【%4】": country, province, city and IP address.
    QString GetVisitorLocation() const;
};
