#pragma once

#include "CommInfo.h"
#include "Im_Message.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIWaitVisitorInfo.h"

class UIUserInfo;
struct ScenarioAccount;

// The data library's records built from the scenario's attribute maps, which
// use the service's own field names ("chatId", "vid", "staticId", ...).
class RecordBuilder
{
public:
    // A new record owned by the caller.
    static UIUserInfo* UserInfo(const ScenarioAccount& account);
    static UIChatInfo Chat(const CommInfo& data);
    static UIWaitVisitorInfo WaitVisitor(const CommInfo& data);
    static UICardInfo Card(const CommInfo& data);
    static Im_Message Message(const CommInfo& data);
};
