/*
 * Declares the card model for monitored chats, whose slots take card edits, card saves and clicks
 * on a chat, the last connected to its signal in Init.
 */
#pragma once

#include "UIBaseCardDataModel.h"
#include "UISingleton.h"

// The card of a monitored colleague's chat (edition 4).
class UIWSMonitorChatCardDataModel : public UIBaseCardDataModel, public UISingleton<UIWSMonitorChatCardDataModel>
{
    Q_OBJECT

public:
    void Init() override;

public slots:
    void R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data) override;
    void R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data) override;
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);
};
