#pragma once

#include "TvdataGlobal.h"

// The company's counters of online users and of views.
class TVDATA_EXPORT CompanyInfoSetting
{
public:
    int OnlineUserCount() const { return m_onlineUserCount; }
    void OnlineUserCount(int count) { m_onlineUserCount = count; }
    int ViewCount() const { return m_viewCount; }
    void ViewCount(int count) { m_viewCount = count; }

private:
    int m_onlineUserCount = 0;
    int m_viewCount = 0;
};
