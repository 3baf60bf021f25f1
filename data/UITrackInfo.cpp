/*
 * Copies page track entries. Both copying constructors hand over to CopyFields, which takes the
 * texts and the end mark and leaves QObject state such as parent and connections behind.
 */
#include "UITrackInfo.h"

UITrackInfo::UITrackInfo() = default;

UITrackInfo::UITrackInfo(const UITrackInfo& other)
    : QObject()
{
    CopyFields(other);
}

UITrackInfo::UITrackInfo(const UITrackInfo* other)
    : QObject()
{
    if (other)
        CopyFields(*other);
}

UITrackInfo::~UITrackInfo() = default;

// A field missing here would come out empty in copies, with no compile error.
void UITrackInfo::CopyFields(const UITrackInfo& other)
{
    m_activeTime = other.m_activeTime;
    m_companyId = other.m_companyId;
    m_createTime = other.m_createTime;
    m_htmlName = other.m_htmlName;
    m_id = other.m_id;
    m_keyWord = other.m_keyWord;
    m_promotionId = other.m_promotionId;
    m_promotionName = other.m_promotionName;
    m_refer = other.m_refer;
    m_searchEngineId = other.m_searchEngineId;
    m_searching = other.m_searching;
    m_siteId = other.m_siteId;
    m_spreadFlag = other.m_spreadFlag;
    m_url = other.m_url;
    m_staticId = other.m_staticId;
    m_viewerId = other.m_viewerId;
    m_htmlAlias = other.m_htmlAlias;
    m_isEndBrowser = other.m_isEndBrowser;
}
