#include "UIChatRecordModel.h"

UIChatRecordModel::UIChatRecordModel() = default;

void UIChatRecordModel::Init()
{
    InitListedConnections();
    InitBaseConnections();
}
