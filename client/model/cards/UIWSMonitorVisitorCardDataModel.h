/*
 * Declares the model that shows the card of the monitored visitor row clicked last and drops
 * cards, by way of the sweep, once their rows have left the table.
 */
#pragma once

#include "UISingleton.h"
#include "UIWSMonitorCardDataModel.h"

// The card of a monitored website visitor (edition 4).
class UIWSMonitorVisitorCardDataModel : public UIWSMonitorCardDataModel,
                                        public UISingleton<UIWSMonitorVisitorCardDataModel>
{
    Q_OBJECT

public:
    explicit UIWSMonitorVisitorCardDataModel(int sweepIntervalMs = kSweepIntervalMs);

    void Init() override;

public slots:
    void R_OnClickMonitorVisitorItem(MMonitorVisitorData* dataObj);

protected:
    QSet<QString> StaticIdsStillListed() const override;
};
