#pragma once

#include "UIBaseToolBarModel.h"
#include "UISingleton.h"

class MChatItemData;

// The tool bar of the agent's own chats follows the chat-list selection; a
// closed row clears it when it is the current visitor's.
class UIToolBarModel : public UIBaseToolBarModel, public UISingleton<UIToolBarModel>
{
    Q_OBJECT

public:
    UIToolBarModel();

    void Init();

public slots:
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnSelectedChatItemData(MChatItemData* currObj);
    void R_OnChatItemCloseClicked(QString vid, QString cid);

protected:
    QString KeyOf(const MChatItemData& item) const override;
};
