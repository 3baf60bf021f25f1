#pragma once

#include "ClientEnums.h"
#include "DataEnums.h"
#include "IUIObserverImp.h"
#include "UIChatRowList.h"
#include "UIHoldTimes.h"

#include <QMap>

class MChatItemData;
class UIChatItemData;
class UIChatListHold;

// The list of the agent's open chats (editions 1 to 3). Rows keep a fixed
// order, blink on new messages and report selection and closing on the bus.
// The chat items stay the model's.
class UIChatTreePanel : public UIChatRowList, public IUIObserverImp
{
    Q_OBJECT
public:
    // Its rows are held for a resting pointer for the times given.
    explicit UIChatTreePanel(QWidget* parent = nullptr, const UIHoldTimes& holdTimes = {});
    ~UIChatTreePanel() override;

    void AddChatItem(MChatItemData* item, bool notify);
    void RemoveChatItem(QString userId);
    void SelectChatItem(MChatItemData* item);

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    UIChatItemData* RowWidget(const QString& userId) const { return m_rowWidgets.value(userId); }
    QString CurrentUserId() const { return m_currentUserId; }
    int BlinkingTotal() const { return m_blinkingTotal; }
    // User ids of the rows shown, from top to bottom.
    QStringList RowOrder() const;
    // Keeps the rows still while the pointer rests over the list.
    UIChatListHold* Hold() const { return m_hold; }

signals:
    void S_OnChatItemCloseClicked(QString vid, QString cid);
    void S_OnRemoveChatItemData(MChatItemData* obj);
    void S_OnAddChatItemData(MChatItemData* obj);
    void S_OnSelectedChatItemData(MChatItemData* obj);
    void S_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void S_ChatNumberChanged(QString val);

public slots:
    void R_ChatItemClicked(QListWidgetItem* item);
    void R_ChatItemCloseClicked(QString id, EUSERTYPE type, ECHATITEMSTATE state);
    void R_MsgNumberChanged(int n);
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);

protected:
    // A row that moved between press and release is not clicked: the open
    // chat's row stays marked.
    void mouseReleaseEvent(QMouseEvent* event) override;
    QListWidgetItem* ItemOfRow(QObject* row) const override;

private:
    void InsertChatItem(QListWidgetItem* listItem, UIChatItemData* row);
    void ModifyChatItem(MChatItemData* item);
    void TwinkleChatItem(MChatItemData* item);
    void RefreshChatItem(MChatItemData* item);
    // Shows the item afresh on its row and moves the row where the order
    // puts it; false when only making the row again gives what the agent
    // must see.
    bool RenewInPlace(MChatItemData* item);
    bool HasOtherVisitorRow(const QListWidgetItem* except) const;
    void ShowTakenOverName(UIChatItemData* row, MChatItemData* item) const;
    void ReceiveMessageChatItem(MChatItemData* item);
    void DropKeys(const QString& userId);

    QMap<QString, QListWidgetItem*> m_listItems;
    QMap<QString, UIChatItemData*> m_rowWidgets;
    QMap<QString, MChatItemData*> m_chatItems;
    QString m_currentUserId;
    int m_blinkingTotal = 0;
    UIChatListHold* m_hold = nullptr;
};
