/*
 * Fills the map that ContactInfo reads for its display name.
 */
#include "ContactOtherInfos.h"

#include "RecordOwnership.h"

using namespace RecordOwnership;

void ContactOtherInfos::SetAttrInfo(const CommInfo& info)
{
    m_attrInfo.Assign(info);
}
