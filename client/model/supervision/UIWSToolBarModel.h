#pragma once

#include "UIBaseToolBarModel.h"
#include "UISingleton.h"

class MChatItemData;
class MMonitorChatData;

// The tool bar of the edition-4 chat-monitor page follows the supervised-chat
// table; a deleted chat clears it when it is the current one.
class UIWSToolBarModel : public UIBaseToolBarModel, public UISingleton<UIWSToolBarModel>
{
    Q_OBJECT

public:
    UIWSToolBarModel();

    void Init();

public slots:
    void R_DelChat(QString chatId, QString customerID);
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);

protected:
    QString KeyOf(const MChatItemData& item) const override;
};
