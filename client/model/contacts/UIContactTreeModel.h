#pragma once

#include "UIModelBase.h"
#include "UISingleton.h"

#include "DataEnums.h"
#include "UIChatInfo.h"
#include "UIVisitorInfo.h"

#include <QList>
#include <QMultiMap>
#include <QSet>
#include <QString>
#include <QStringList>

class MContactItemData;
class UICardInfo;
class UIWaitVisitorInfo;

// The contact tree of editions 1 to 3: the queue, colleagues' monitored
// chats, the colleagues by department and the website visitors. Additions
// and updates reach the panel deferred, removals at once; an addition or
// update whose node was unfiled on its way is not delivered, so a removal
// that overtakes it leaves no row behind. Nodes are the model's; one that
// leaves the tree is freed once control is back in the event loop (the
// panel's rows copy what they show and find nodes by key, and its deferred
// road drops a row whose node was freed).
class UIContactTreeModel : public UIModelBase, public UISingleton<UIContactTreeModel>
{
    Q_OBJECT

public:
    UIContactTreeModel();
    ~UIContactTreeModel() override;

    void SetUserId(const QString& userId);
    QString GetUserId() const { return m_userId; }
    void Init();
    void InitTree();

    MContactItemData* FindContactItem(const QString& key, int nodeType) const;
    bool HasContactItem(const QString& key, int nodeType) const;
    QList<MContactItemData*> GetChildItems(const QString& colleagueId) const;
    MContactItemData* CreateNode(const QString& key, const QString& userId, const QString& staticId,
                                 const QString& chatId, const QString& reserved, const QString& parentId,
                                 int nodeType, const QString& name);
    void RemoveContactNode(const QString& key, int nodeType);
    // The agent's own entry under the watched chats follows the agent's presence.
    void OwnPresenceChanged(EPRESENCESTATUS oldStatus, EPRESENCESTATUS newStatus);

    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;
    // Drops a deferred addition or update whose node is no longer filed.
    void NotifyObjectChange(QString type, QString strKey, QObject* info) override;

private slots:
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_ShowColleagueList();
    void R_GetVisitorInfoResult(QString userid, UICardInfo* info);
    void R_GetWaitQueueEnd();
    void R_CustomerPresenceChanged(QString fromId, EPRESENCESTATUS newStatus, EPRESENCESTATUS oldStatus);
    void R_AddWaitQueueInfo(UIWaitVisitorInfo* pinfo);
    void R_RemoveWaitQueueInfoByVid(QString fromId);
    void R_SetVisitorStatus(QString vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void R_RemoveVMVisitorList(QStringList list);
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void R_RemoveTempVMVisitorList(QStringList list);
    void R_AddVisitorInfo(UIVisitorInfo* pinfo);
    void R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    void R_OnContactDoubleClick(MContactItemData* item);
    void R_OnCommonTreeMenuClick(QString type, MContactItemData* item);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_AddChat(UIChatInfo info);
    void R_UpdateChat(UIChatInfo info);
    void R_DelChat(QString chatId, QString vid);
    void R_AddVisitor(UIVisitorInfo info);
    void R_UpdateVisitor(UIVisitorInfo info);
    void R_DelVisitor(QString uid);
    void RemoveQueueVisitor(QString vid);

private:
    // Filing: node list and key map (and, for monitored chats, the children map).
    void FileNode(MContactItemData* node);
    void NotifyDeferred(const QString& cmd, MContactItemData* node);
    void NotifyUpdate(const QString& cmd, MContactItemData* node, const QString& subCmd);
    void AddRootNode(const QString& cmd, int nodeType);

    // Colleagues and queue.
    void LoadColleagueGroups();
    void LoadColleaguesOfGroup(MContactItemData* group);
    void OnColleaguePresenceChanged(const QString& userId, EPRESENCESTATUS oldStatus, EPRESENCESTATUS newStatus);
    void AddQueueVisitor(UIWaitVisitorInfo* info);
    void LoadWaitQueue();

    // Monitored chats.
    void AddOrUpdateMonitorChat(const UIChatInfo& chat);
    void AddOwnChat(UIChatInfo* chat);
    bool IsHiddenSilentChat(const UIChatInfo& chat) const;
    void AddMonitorChatVisitor(const UIChatInfo& chat, bool intoChildren);
    void UpdateMonitorChatVisitor(MContactItemData* node, const UIChatInfo& chat);
    void UpdateColleagueChatCount(const QString& colleagueId, bool up);
    void RemoveMonitorChatVisitor(const QString& vid);
    void OnChatClosed(const QString& vid);
    QString OwnDisplayName() const;

    // Website visitors.
    void AddMonitorVisitor(const UIVisitorInfo& visitor);
    void ApplyVisitorCommand(const QString& cmd, const UIVisitorInfo& visitor, int nodeType);
    void RemoveVisitorNode(const QString& vid, const QString& cmd, int nodeType);
    void DeleteVisitor(const QString& vid);
    void MoveVisitorOffline(const QString& vid);
    void MoveVisitorOnline(const QString& vid);
    void AddCopiedVisitorNode(MContactItemData* fetched, const QString& cmd, int nodeType);
    void OnVisitorStatusChanged(const QString& vid, EVISITORSTATUS newStatus, EVISITORSTATUS oldStatus);
    void ShowVisitorStateChange(const QString& vid, int status);
    void InviteFromNode(MContactItemData* node);
    void OnVisitorNameChanged(const QString& userId, const QString& name);

    QString m_userId;
    QList<MContactItemData*> m_nodeList;
    QMultiMap<QString, MContactItemData*> m_keyMap;
    QMultiMap<QString, MContactItemData*> m_childrenMap;
    // The colleagues a department's "online" counts now: a presence change
    // whose old state is not what was counted moves the count no further
    // than to the new state.
    QSet<QString> m_countedOnline;
};
