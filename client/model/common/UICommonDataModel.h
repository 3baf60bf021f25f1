#pragma once

#include "IUICommonData.h"
#include "UIChatInfo.h"
#include "UIModelBase.h"
#include "UIVisitorInfo.h"
#include "UISingleton.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

class CommInfo;
class CTabItemInfo;
class ExtendOrderInfo;
class MContactItemData;
class UICardInfo;
class UICommonWordInfo;
class UIContactGroupInfo;
class UIContactInfo;
class UIHistoryInfo;
class UISummarizeInfo;
class UISystemTipData;
class UITrackInfo;
class UIWaitVisitorInfo;

// The client's shared door to the data library. Every record it hands out is
// a copy made by its own factory. Chats, website visitors, colleagues,
// colleague groups and notification settings read again and again are cached
// here and dropped when the bus announces a change. Records of the caches stay
// the model's; a dropped one is released only once control is back in the
// event loop, so a pointer obtained in the same turn stays valid.
class UICommonDataModel : public UIModelBase, public UISingleton<UICommonDataModel>, public IUICommonData
{
    Q_OBJECT
public:
    UICommonDataModel();
    ~UICommonDataModel() override;

    void Init();

    // ---- cached, owned by the model ----
    UISystemTipData* GetSystemTipByKey(const QString& key) override;
    UIChatInfo* GetChatByChatId(const QString& chatId, bool reload = false);
    UIChatInfo* GetChatByVid(const QString& vid);
    UIChatInfo* GetChatInfoByChatId(const QString& chatId) override;
    UIVisitorInfo* GetVisitorInfoById(const QString& vid);
    UIContactInfo* GetColleagueMemberByID(const QString& userId);
    UIContactGroupInfo* GetColleagueGroupByID(const QString& groupId);
    void RemoveChatCache(const QString& chatId);
    void RemoveVisitorCache(const QString& vid);

    // ---- uncached, owned by the caller ----
    UITrackInfo* GetCurrentTrackByVid(const QString& vid);
    UICardInfo* GetVisitorCardByUserId(const QString& userId);
    UIWaitVisitorInfo* GetWaitQueueInfoById(const QString& id);
    ExtendOrderInfo* GetExtendInfoByKey(const QString& key);
    CommInfo* GetIconInfoByKey(const QString& key);
    UICommonWordInfo* GetCommonWordInfoById(const QString& id);
    UICommonWordInfo* GetCommonWordGroupById(const QString& rootId, const QString& id);
    UISummarizeInfo* FindSummaryTagById(const QString& id);
    bool FindSummaryTagByName(const QString& name);

    // ---- lists and maps, owned by the caller until handed to the free operation ----
    QList<UIHistoryInfo*> GetHistoryListByChatId(const QString& chatId);
    void FreeHistoryList(QList<UIHistoryInfo*>* list);
    QList<CTabItemInfo*> GetTabInfoList();
    void FreeTabInfoList(QList<CTabItemInfo*>* list);
    QList<UISystemTipData*> GetDefaultSystemTipList();
    QList<UISystemTipData*> GetCustomSystemTipList();
    void FreeSystemTipList(QList<UISystemTipData*>* list);
    QList<UITrackInfo*> GetTrackInfoByVid(const QString& vid);
    void FreeTrackInfoList(QList<UITrackInfo*>* list);
    QList<ExtendOrderInfo*> GetExtendOrderInfoList();
    QList<ExtendOrderInfo*> GetExtendCardOrderColsList();
    void FreeExtendOrderInfoList(QList<ExtendOrderInfo*>* list);
    QList<MContactItemData*> GetColleagueMemberList();
    QList<MContactItemData*> GetColleagueMemberListByGroupID(const QString& groupId);
    void FreeColleagueMemberList(QList<MContactItemData*>* list);
    QMap<QString, MContactItemData*> GetColleagueGroupList();
    void FreeColleagueGroupMap(QMap<QString, MContactItemData*>* map);
    QList<UIVisitorInfo*> GetVisitorInfoByUserId(const QString& userId);
    void FreeVisitorInfoList(QList<UIVisitorInfo*>* list);
    QList<UIChatInfo*> GetChatByUserId(const QString& userId);
    QList<UIChatInfo*> GetCustomerNewChatListByCustomerId(const QString& customerId);
    void FreeChatInfoList(QList<UIChatInfo*>* list);
    QList<CommInfo*> GetCardInfoListByKey(const QString& key);
    void FreeCommInfoList(QList<CommInfo*>* list);
    QList<UIWaitVisitorInfo*> GetWaitQueueInfoByUserId(const QString& userId);
    void FreeWaitQueueInfoList(QList<UIWaitVisitorInfo*>* list);
    QList<UICommonWordInfo*> InitCommonWordByFileName(const QString& fileName);
    void FreeCommonWordInfoList(QList<UICommonWordInfo*>* list);
    QMap<QString, UIChatInfo*> GetAllCacheChatList();
    void FreeAllCacheChatMap(QMap<QString, UIChatInfo*>* map);
    QMap<QString, UIVisitorInfo*> GetCurrentVisitorInfo();
    void FreeCurrentVisitorMap(QMap<QString, UIVisitorInfo*>* map);
    // The caller keeps the map and its records.
    QMap<QString, UISummarizeInfo*> GetSummaryTag();

protected:
    void Lazy_RemoveCache(QString type, QString strKey, QList<QObject*> infoList) override;
    void Lazy_RemoveCache(QString type, QString strKey, QObject* info) override;
    bool IsCheckByKey(QString type, QString strKey, QObject* info) override;

private slots:
    void R_OtherSettingChanged();
    void R_MessageTipSettingChanged();
    void R_UpdateChat(UIChatInfo info);
    void R_DelChat(QString chatId, QString vid);
    void R_UpdateVisitor(UIVisitorInfo info);
    void R_DelVisitor(QString uid);

private:
    // Files a fresh chat copy under its id; a record it replaces goes later.
    void FileChatLocked(const QString& chatId, UIChatInfo* chat);
    void DropSystemTips();

    QMap<QString, UISystemTipData*> m_systemTipCache;
    QMap<QString, UIChatInfo*> m_chatCache;
    QMap<QString, UIVisitorInfo*> m_visitorCache;
    QMap<QString, UIContactGroupInfo*> m_colleagueGroupCache;
    QMap<QString, UIContactInfo*> m_colleagueCache;
    QMutex m_mutex;
};
