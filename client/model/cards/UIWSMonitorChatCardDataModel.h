/*
 * Declares the model that shows the card of the monitored chat row clicked last and keeps cards
 * for the rows still in that table.
 */
#pragma once

#include "UISingleton.h"
#include "UIWSMonitorCardDataModel.h"

// The card of a monitored colleague's chat (edition 4).
class UIWSMonitorChatCardDataModel : public UIWSMonitorCardDataModel, public UISingleton<UIWSMonitorChatCardDataModel>
{
    Q_OBJECT

public:
    explicit UIWSMonitorChatCardDataModel(int sweepIntervalMs = kSweepIntervalMs);

    void Init() override;

public slots:
    void R_OnClickMonitorChatItem(MMonitorChatData* dataObj);

protected:
    QSet<QString> StaticIdsStillListed() const override;
};
