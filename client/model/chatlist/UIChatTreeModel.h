#pragma once

#include "UIBaseChatTreeModel.h"
#include "UISingleton.h"

class MContactItemData;

// The open-chat list of editions 1 to 3: the base list, plus items opened
// from the contact tree by a click, a double click or its menu.
class UIChatTreeModel : public UIBaseChatTreeModel, public UISingleton<UIChatTreeModel>
{
    Q_OBJECT

public:
    UIChatTreeModel();

    void Init() override;

public slots:
    void R_OnContactSingleClick(MContactItemData* item);
    void R_OnContactDoubleClick(MContactItemData* item);
    void R_OnCommonTreeMenuClick(QString type, MContactItemData* item);

private:
    // Selects the node's item when it has one; false when it has none.
    bool SelectExistingItem(MContactItemData* node);
    MChatItemData* CreateItemFromNode(MContactItemData* node, int itemType, ECHATITEMSTATE state);
    void AnnounceAndSelect(MChatItemData* item);
    void OpenColleagueNodeItem(MContactItemData* node);
    void OpenVisitorNodeItem(MContactItemData* node);
    void OpenMonitoredChatItem(MContactItemData* node);
    void OpenMonitorVisitorChat(MContactItemData* node);
    // A visitor's item without a chat becomes the supervised chat of the node.
    void TurnIntoMonitoredChat(MChatItemData* item);
    bool IsColleaguesChat(MContactItemData* node) const;
};
