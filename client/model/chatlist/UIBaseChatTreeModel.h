#pragma once

#include "DataEnums.h"
#include "MChatIdIndex.h"
#include "UIModelBase.h"

#include "CommInfo.h"
#include "Im_Message.h"
#include "UIChatInfo.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class MChatItemData;
class UICardInfo;
class UIContactInfo;

// The agent's open chats: one item per visitor chat, colleague chat,
// supervised chat or notice. Bus events decide which items exist and in which
// state; the list panels hear about it through the observer commands.
// Items belong to the model; a dropped item leaves list and map at once and
// is deleted once control is back in the event loop.
class UIBaseChatTreeModel : public UIModelBase
{
    Q_OBJECT

public:
    UIBaseChatTreeModel();
    ~UIBaseChatTreeModel() override;

    virtual void Init();

    void SetUserId(const QString& userId);
    QString GetUserId() const { return m_userId; }
    MChatItemData* GetCurrentChatItem() const;
    MChatItemData* GetChatItemByUserId(const QString& userId) const;
    MChatItemData* GetChatItemByChatId(const QString& chatId) const;
    bool HasChatId(const QString& chatId) const;
    void ClearClosedChatItems();
    void NotifyRobotTakeOver(MChatItemData* item);
    void NotifyRobotAutoReplayError(MChatItemData* item);
    void AddChatItem(UIChatInfo* info, const QString& action);
    void OpenColleagueChatItem(UIContactInfo* contact);

    // Items in list order, for the panels that draw them all.
    QList<MChatItemData*> GetChatItemList() const { return m_itemList; }
    QStringList GetHeldBackChatIds() const { return m_heldBackChatIds; }

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;
    // A deferred command for an item that was dropped on its way is not
    // passed on: the panels may already have let go of it.
    void NotifyObjectChange(QString type, QString strKey, QObject* info) override;

signals:
    void S_RemoveChatItem(QString vid);

public slots:
    void R_OnChatItemSelectChanged(MChatItemData* oldObj, MChatItemData* currObj);
    void R_OnRemoveChatItemData(MChatItemData* obj);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_CloseChat(MChatItemData* dataObj);
    void R_AddChat(UIChatInfo info);
    void R_UpdateChat(UIChatInfo info);
    void R_DelChat(QString chatID, QString vid);
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_ShowNotice(CommInfo* pInfo);
    void R_GetVisitorInfoResult(QString userid, UICardInfo* info);
    void R_ReceiveMessage(Im_Message msg);
    void R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    void R_OtherSettingChanged();
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);

protected:
    virtual void OnRemoveChatItemData(MChatItemData* item);
    virtual void OnChatItemCloseClicked(QString vid);
    virtual void OnCloseChat(MChatItemData* item);
    virtual void OnAddChat(UIChatInfo info);
    virtual void OnUpdateChat(UIChatInfo info);
    virtual void OnDelChat(QString chatId, QString vid);
    virtual void OnCreateTempChat(UIChatInfo* info);
    virtual void OnShowNotice(CommInfo* notice);
    virtual void OnGetVisitorInfoResult(QString userid, UICardInfo* info);
    virtual void OnReceiveMessage(Im_Message msg);
    virtual void OnCustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    virtual void OnOtherSettingChanged();
    virtual void OnCreateTransferChat(UIChatInfo* pinfo, QString msgData);
    virtual void OnReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    virtual void AppendChatItem(MChatItemData* item);

    bool HasChatItem(const QString& userId) const;
    void InsertChatItem(MChatItemData* item);
    void SelectChatItem(MChatItemData* item);
    void TwinkleChatItem(MChatItemData* item);
    void TwinkleChatItemByChatId(const QString& chatId);
    void RemoveChatItem(const QString& userId);
    // The list's own row goes, and nothing else hears of it.
    void RemoveListRow(const QString& userId);
    void DropChatItem(const QString& userId);
    void DropChatItemByData(QObject* info);
    void ChangeChatItemState(const QString& userId, const QString& chatId, ECHATITEMSTATE state);
    void SetChatItemState(MChatItemData* item, ECHATITEMSTATE state);
    void CloseChatItem(MChatItemData* item);
    void CloseReceivedChat(const QString& vid, const QString& chatId);
    void SetCurrentChatItem(MChatItemData* item);
    void UpdateChatItemOnMessage(const QString& chatId);
    void UpdateColleagueState(const QString& userId, EPRESENCESTATUS oldStatus, EPRESENCESTATUS newStatus);
    void UpdateVisitorName(const QString& staticId, const QString& name);
    void AddNoticeItem(CommInfo* notice);
    void ApplyNoShowVisitorSetting();
    // The chat record of a chat id from the shared cache, or null.
    UIChatInfo* FindChatRecord(const QString& chatId);
    // "UPDATE_MESSAGETIME" for the user id's item, when it has one.
    void NotifyMessageTime(const QString& userId);
    // The edition-4 lists' handling of a message; the current-chat list also
    // announces the received text ("UPDATE_RECEIVEMESSAGECONTENT").
    void ReceiveEdition4Message(const Im_Message& msg, bool announceContent);

    QString m_userId;
    QList<MChatItemData*> m_itemList;
    QMap<QString, MChatItemData*> m_itemMap;
    // Told of every change to m_itemList.
    MChatIdIndex m_chatIdIndex;
    QStringList m_heldBackChatIds;
    // Every list hears every selection: the current item may be another list's.
    QPointer<MChatItemData> m_currentItem;

private:
    // Whether a list or a line naming the chat may have been written before
    // the service took the agent's close of it.
    static bool PassedOver(const QString& chatId);

    void OnAddOrUpdateChat(const UIChatInfo& info);
    void InsertNewChatItem(UIChatInfo* info, const QString& action);
    ECHATITEMSTATE GetChatItemState(UIChatInfo* info, const QString& action) const;
    ECHATITEMSTATE NewStateOfExistingItem(const MChatItemData& item, const UIChatInfo& info, bool own) const;
    // The chat record of a held-back chat id turned into an item, or null.
    MChatItemData* BuildHeldBackItem(const QString& chatId);
    void ReleaseHeldBackChat(const QString& chatId);
    // The visitor's item takes the chat of an item built for it; built is freed.
    void MergeBuiltItem(MChatItemData* existing, MChatItemData* built);
    void ModifyReopenedItem(MChatItemData* item, ECHATITEMSTATE oldState, ECHATITEMSTATE newState);
    void NotifyModify(MChatItemData* item, const QString& cmd);
    void ReceiveEdition4VisitorMessage(const QString& chatId, const QString& text, bool announceContent);
    void ReceiveEdition4ColleagueMessage(const QString& sender);
    void AnnounceReceivedContent(MChatItemData* item, bool announceContent);
};
