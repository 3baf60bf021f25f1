/*
 * Joins the listed-chat connections and the base's own in one Init.
 */
#include "UIChatRecordModel.h"

void UIChatRecordModel::Init()
{
    InitListedConnections();
    InitBaseConnections();
}
