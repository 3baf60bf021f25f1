/*
 * Declares the singleton card model for monitored visitors, which adds a handler for clicked
 * visitor rows to the base model and overrides its empty edit and save handlers.
 */
#pragma once

#include "UIBaseCardDataModel.h"
#include "UISingleton.h"

// The card of a monitored website visitor (edition 4).
class UIWSMonitorVisitorCardDataModel : public UIBaseCardDataModel, public UISingleton<UIWSMonitorVisitorCardDataModel>
{
    Q_OBJECT

public:
    void Init() override;

public slots:
    void R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data) override;
    void R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data) override;
    void R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);
};
