#pragma once

#include "UIBaseCardDataModel.h"

// What the two supervisor card models share: they keep the agent's edits and
// save the card only for their own page, a saved card taking no origin flags.
class UIWSMonitorCardDataModel : public UIBaseCardDataModel
{
    Q_OBJECT

public slots:
    void R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data) override;
    void R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data) override;

protected:
    UIWSMonitorCardDataModel(E_TABTYPE page, int sweepIntervalMs);

private:
    const E_TABTYPE m_page;
};
