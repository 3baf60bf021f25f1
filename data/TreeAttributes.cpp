/*
 * Reads a tree node's name and id from its attribute map.
 */
#include "TreeAttributes.h"

QString CTreeNode_Data::GetDisplayName() const
{
    return GetValueByKey(QStringLiteral("text"));
}

QString CTreeNode_Data::GetUserId() const
{
    return GetValueByKey(QStringLiteral("id"));
}
