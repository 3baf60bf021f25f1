/*
 * Filters the edit and save signals by the page given at construction, so a signal for another
 * page leaves this model's cache and the stored card untouched.
 */
#include "UIWSMonitorCardDataModel.h"

UIWSMonitorCardDataModel::UIWSMonitorCardDataModel(E_TABTYPE page, int sweepIntervalMs)
    : UIBaseCardDataModel(sweepIntervalMs)
    , m_page(page)
{
}

void UIWSMonitorCardDataModel::R_TempCacheMCardInfo(E_TABTYPE type, const MUICardInfoData& data)
{
    if (type == m_page)
        KeepEdits(data);
}

void UIWSMonitorCardDataModel::R_OnSaveVisitorCardBtnClick(E_TABTYPE type, bool isNew, const MUICardInfoData& data)
{
    if (type == m_page)
        SaveCard(data, isNew, QStringLiteral("0"), QStringLiteral("0"));
}
