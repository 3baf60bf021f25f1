#include "Im_Queue.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

Im_Queue::Im_Queue(const Im_Queue& other)
    : m_firstText(other.m_firstText)
    , m_action(other.m_action)
    , m_vid(other.m_vid)
    , m_fourthText(other.m_fourthText)
    , m_visitorInfo(CloneOrNull(other.m_visitorInfo))
{
}

Im_Queue& Im_Queue::operator=(const Im_Queue& other)
{
    if (this != &other) {
        m_firstText = other.m_firstText;
        m_action = other.m_action;
        m_vid = other.m_vid;
        m_fourthText = other.m_fourthText;
        AssignCopyOrClear(m_visitorInfo, other.m_visitorInfo);
    }
    return *this;
}

Im_Queue::~Im_Queue()
{
    delete m_visitorInfo;
}

void Im_Queue::SetVisitorInfo(const Im_VisitorInfo& info)
{
    AssignCopy(m_visitorInfo, info);
}
