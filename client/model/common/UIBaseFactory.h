#pragma once

#include "ClientEnums.h"
#include "ConstructionData.h"

class MCardColData;
class MChatItemData;
class MCommonWordData;
class MContactItemData;
class UIChatInfo;
class UICommonWordInfo;
class UIContactGroupInfo;
class UIContactInfo;
class UIVisitorCol;
class UIVisitorInfo;
class UIWaitVisitorInfo;

// The client's record factory: the data library's copies first, then the
// view records the models show. A type key names the record through the row
// literal it contains (case-insensitive, first row wins) and the container
// through its suffix.
class UIBaseFactory : public ConstructionData
{
public:
    UIBaseFactory();
    ~UIBaseFactory() override;

    void* Create(const QString& typeKey, void* source) override;
    int AddItem(const QString& typeKey, void* item, void* container) override;

    // Chat-list entries; each new record belongs to the caller.
    MChatItemData* CreateWaitVisitorChatItem(const UIWaitVisitorInfo* visitor);
    MChatItemData* CreateVisitorChatItem(const UIVisitorInfo* visitor);
    MChatItemData* CreateColleagueChatItem(const UIContactInfo* colleague);
    MChatItemData* CreateChatItem(const UIChatInfo* chat, ECHATITEMSTATE state);
    MChatItemData* CreateCacheChatItem(const UIChatInfo* chat);

    // Contact-tree nodes of the given node type.
    MContactItemData* CreateQueueVisitorNode(const UIWaitVisitorInfo* visitor, int nodeType);
    MContactItemData* CreateColleagueNode(const UIContactInfo* colleague, int nodeType);
    MContactItemData* CreateColleagueGroupNode(const UIContactGroupInfo* group, int nodeType);
    MContactItemData* CreateMonitorVisitorNode(const UIVisitorInfo* visitor, int nodeType);
    MContactItemData* CreateMonitorChatVisitorNode(const UIChatInfo* chat, int nodeType);

    MCardColData* CreateCardCol(const UIVisitorCol* column);
    MCommonWordData* CreateCommonWord(const UICommonWordInfo* word);

private:
    void* CreateViewRecord(const QString& typeKey, void* source);
    QString VisitorDisplayName(const UIChatInfo& chat);
};
