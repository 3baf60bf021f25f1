#pragma once

#include "ClientEnums.h"
#include "IUIObserverImp.h"
#include "UIChatRowList.h"
#include "UIHoldTimes.h"

#include <QMap>
#include <QSet>
#include <QStringList>

class MChatItemData;
class MWSChatItemData;
class UIChatListHold;
class UIWSChatRowBase;

// What the open-chat and recent-chat lists of edition 4 share: one row per
// visitor chat keyed by the visitor's user id, and a record per chat of what
// its row shows, so a row can be re-created without losing it.
class UIWSChatListPanelBase : public UIChatRowList, public IUIObserverImp
{
    Q_OBJECT
public:
    ~UIWSChatListPanelBase() override;

    // Adds a row for a visitor chat (item type 2); notify marks a new chat
    // rather than a re-created row.
    void AddChatItem(MChatItemData* item, bool notify);
    // Drops the row; dropRecord also forgets what it showed.
    void RemoveChatItem(const QString& userId, bool dropRecord);
    // Drops the chat and what its row showed, but keeps the row hidden for
    // the chat added next in the same turn, which fills it anew: a full list
    // drops its oldest chat for each new one, and making a row costs more
    // than the line that brought the chat. A row still unused when the turn
    // ends goes.
    void SetAsideChatItem(const QString& userId);

    // The user ids of the rows shown, from the top.
    QStringList RowOrder() const;
    // Keeps the rows still while the pointer rests over the list.
    UIChatListHold* Hold() const { return m_hold; }
    UIWSChatRowBase* Row(const QString& userId) const { return m_rows.value(userId); }
    MWSChatItemData* Record(const QString& userId) const { return m_records.value(userId); }
    QString CurrentUserId() const { return m_currentUserId; }

protected:
    // Its rows are held for a resting pointer for the times given.
    UIWSChatListPanelBase(QWidget* parent, const UIHoldTimes& holdTimes);

    // The row is made in the list, where it is shown: a row moved in had
    // all its widgets styled again.
    virtual UIWSChatRowBase* CreateRow(QWidget* parent) = 0;
    // Once the row is filled, so its filling reports nothing to the records.
    virtual void ConnectRow(UIWSChatRowBase* row) = 0;
    virtual bool GoesBefore(const UIWSChatRowBase* newRow, const UIWSChatRowBase* existing) const = 0;
    virtual void SetRowUnreadNumber(UIWSChatRowBase* row, int number) = 0;
    // After a row was added with notify.
    virtual void OnChatAdded(MChatItemData*) {}

    // Moves the row of a chat where the order puts it now, keeping its row
    // widget; false when the chat has no row.
    bool MoveRowToItsPlace(const QString& userId);
    // Shows the chat afresh on its row, as a row made again for it would,
    // and moves the row where the order puts it; false when only making the
    // row again gives what the agent must see.
    bool RenewChatItem(MChatItemData* item);
    // The colleague-presence and visitor-name changes both lists apply alike.
    void ApplyRowChange(MChatItemData* item, const QString& change);
    // Clears the list and adds every chat again in user-id order.
    QList<MChatItemData*> TakeAllRows();
    MChatItemData* ChatItem(const QString& userId) const { return m_chatItems.value(userId); }
    QListWidgetItem* ListItem(const QString& userId) const { return m_listItems.value(userId); }
    bool HasRow(MChatItemData* item) const;
    int RowTotal() const { return m_rows.size(); }
    const QMap<QString, MChatItemData*>& ChatItems() const { return m_chatItems; }
    // The listed chats still running, kept as chats come, change and go: a
    // count of every row at each arrival and end grew with the list.
    int RunningTotal() const { return m_running.size(); }

    QString m_currentUserId;

    // A row that moved between press and release is not clicked: the open
    // chat's row stays marked.
    void mouseReleaseEvent(QMouseEvent* event) override;
    QListWidgetItem* ItemOfRow(QObject* row) const override;
    void PutAway(QWidget* row) override;
    void CameInSight(QWidget* row) override;

protected slots:
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_ActiveTimeChanged(QString id);
    void R_MessageTimeChanged(QString id);

private:
    void RestoreRow(UIWSChatRowBase* row, const MWSChatItemData* record);
    void Place(QListWidgetItem* listItem, UIWSChatRowBase* row);
    // The row set aside, made ready for another chat; null when none is.
    UIWSChatRowBase* TakeSpareRow(QListWidgetItem** listItem);
    void DropSpareRow();
    // Making a row (its form, its styles) costs far more than filling it, so
    // a few are made on later turns before the chats come, one a turn.
    void PostReadyRow();
    UIWSChatRowBase* MakeReadyRow();
    void SetChatItem(const QString& userId, MChatItemData* item);
    void DropChatItem(const QString& userId);

    QMap<QString, QListWidgetItem*> m_listItems;
    QMap<QString, UIWSChatRowBase*> m_rows;
    QMap<QString, MChatItemData*> m_chatItems;
    QMap<QString, MWSChatItemData*> m_records;
    QSet<QString> m_running;
    // The row set aside, hidden and under no chat.
    QListWidgetItem* m_spareItem = nullptr;
    UIWSChatRowBase* m_spareRow = nullptr;
    // Made ahead, shown out of sight in the list's viewport, connected,
    // showing no chat.
    QList<UIWSChatRowBase*> m_ready;
    bool m_readyPosted = false;
    UIChatListHold* m_hold = nullptr;
};
