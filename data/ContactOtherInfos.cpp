#include "ContactOtherInfos.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

ContactOtherInfos::ContactOtherInfos(const ContactOtherInfos& other)
    : m_attrInfo(CloneOrNull(other.m_attrInfo))
{
}

ContactOtherInfos& ContactOtherInfos::operator=(const ContactOtherInfos& other)
{
    if (this != &other)
        AssignCopyOrClear(m_attrInfo, other.m_attrInfo);
    return *this;
}

ContactOtherInfos::~ContactOtherInfos()
{
    delete m_attrInfo;
}

void ContactOtherInfos::SetAttrInfo(const CommInfo& info)
{
    AssignCopy(m_attrInfo, info);
}
