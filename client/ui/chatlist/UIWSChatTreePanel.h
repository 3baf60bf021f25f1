#pragma once

#include "UIWSChatListPanelBase.h"

#include "DataEnums.h"

class UIWSChatTreeItemData;

// The edition-4 open-chat list: ordered by the agent's sort key with ended
// chats last; selecting a chat clears its unread count.
class UIWSChatTreePanel : public UIWSChatListPanelBase
{
    Q_OBJECT
public:
    explicit UIWSChatTreePanel(QWidget* parent = nullptr, const UIHoldTimes& holdTimes = {});

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    void SelectChatItem(MChatItemData* item);
    void RefreshChatItem(MChatItemData* item);
    void ReloadChatItems();
    void UpdateChatCount();
    int SortType() const { return m_sortType; }

signals:
    void S_OnChatItemCloseClicked(QString vid, QString cid);
    void S_OnAddChatItemData(MChatItemData* obj);
    void S_OnSelectedChatItemData(MChatItemData* obj);
    void S_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void S_OnChatItemUnreadNumber(MChatItemData* currObj, int unReadNumber);
    void S_ChatListChanged(int chatNumber, int allChatNumber);

public slots:
    void R_ChatItemClicked(QListWidgetItem* listItem);
    void R_ChatItemCloseClicked(QString id, EUSERTYPE type, ECHATITEMSTATE state);
    void R_UnReadMessageNumberChanged(QString id, int number);
    void R_MessageContentChanged(QString id, QString message);
    void R_NoReplyStateChanged(QString id, bool isNoReply);

protected:
    UIWSChatRowBase* CreateRow(QWidget* parent) override;
    void ConnectRow(UIWSChatRowBase* row) override;
    bool GoesBefore(const UIWSChatRowBase* newRow, const UIWSChatRowBase* existing) const override;
    void SetRowUnreadNumber(UIWSChatRowBase* row, int number) override;
    void OnChatAdded(MChatItemData* item) override;

private:
    UIWSChatTreeItemData* OpenRow(const QString& userId) const;
    void ApplyChange(MChatItemData* item, const QString& change);
    void ApplySettingChange(const QString& type);
    void ReceiveMessage(MChatItemData* item);
    void UpdateMessageContent(MChatItemData* item);
    // The chat's last line on its row; received: a new line rather than one changed.
    void ShowLastLine(MChatItemData* item, bool received);
    void ReceiveVisitorMessage(MChatItemData* item);
    void ShowMessageTime(MChatItemData* item);
    // A row whose order may have changed goes to its new place.
    void MoveToItsPlace(MChatItemData* item);

    int m_sortType = 1;
    QString m_chatEnd;
};
