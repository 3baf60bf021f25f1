/*
 * Declares the card model of the chat lists, which takes edits and saves for the chat list tab or
 * for no tab, and follows selection, adding and closing once Init has connected it.
 */
#pragma once

#include "UIBaseCardDataModel.h"
#include "UISingleton.h"

// The card of the visitor in the chat selected in the chat list.
class UICardDataModel : public UIBaseCardDataModel, public UISingleton<UICardDataModel>
{
    Q_OBJECT

public:
    using UIBaseCardDataModel::UIBaseCardDataModel;

    void Init() override;

public slots:
    void R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data) override;
    void R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data) override;
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnSelectedChatItemData(MChatItemData* currObj);
    // Both ids must match the card on show before the panel is cleared.
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_OnAddChatItemData(MChatItemData* objData);

protected:
    QSet<QString> StaticIdsStillListed() const override;

private:
    static bool IsOwnTab(E_TABTYPE type);
    void ShowChatItem(MChatItemData* item);
    void ClearCard();
};
