#pragma once

#include "UIWSChatListPanelBase.h"

#include "DataEnums.h"

// The edition-4 recent-chat list: the chat with the latest activity on top.
class UIWSRecentChatTreePanel : public UIWSChatListPanelBase
{
    Q_OBJECT
public:
    explicit UIWSRecentChatTreePanel(QWidget* parent = nullptr, const UIHoldTimes& holdTimes = {});

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

signals:
    void S_OnRecentChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);

public slots:
    void R_ChatItemClicked(QListWidgetItem* listItem);
    void R_ChatItemCloseClicked(QString id, EUSERTYPE type, ECHATITEMSTATE state);

protected:
    UIWSChatRowBase* CreateRow(QWidget* parent) override;
    void ConnectRow(UIWSChatRowBase* row) override;
    bool GoesBefore(const UIWSChatRowBase* newRow, const UIWSChatRowBase* existing) const override;
    void SetRowUnreadNumber(UIWSChatRowBase* row, int number) override;

private:
    void TouchChatItem(MChatItemData* item);
    void MoveToItsPlace(MChatItemData* item);
    void ApplyChange(MChatItemData* item, const QString& change);
};
