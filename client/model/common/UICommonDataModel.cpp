/*
 * Hands the client copies of the data library's records and decides who releases them. A getter
 * asks one of the services behind DbUiService, passing a type key that names the record and
 * container to build and this model as the builder. Single chats, visitors, colleagues, colleague
 * groups and tips are kept in maps by id and stay the model's. Other results are fetched anew on
 * each call and belong to the caller, and a list or map goes back through the Free method that
 * uses the same key. Bus signals take changed chats, visitors and tips out of their maps, so the
 * next getter fetches a fresh copy.
 */
#include "UICommonDataModel.h"

#include "GlobalConstants.h"

#include "CTabItemInfo.h"
#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiChatService.h"
#include "DbUiColleagueService.h"
#include "DbUiCommonWordService.h"
#include "DbUiConversationService.h"
#include "DbUiExtendConfigService.h"
#include "DbUiHistoryService.h"
#include "DbUiOtherService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiTrackInfoService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "ExtendOrderInfo.h"
#include "MContactItemData.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UICommonWordInfo.h"
#include "UIContactGroupInfo.h"
#include "UIContactInfo.h"
#include "UIHistoryInfo.h"
#include "UISummarizeInfo.h"
#include "UISystemTipData.h"
#include "UITrackInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <QMutexLocker>

namespace {

DbUiService* CommonData()
{
    return DbUiService::GetInstance();
}

// Releases a record once control is back in the event loop.
void ReleaseLater(QObject* record)
{
    // The null test lets callers pass the result of QMap::take directly: an id that was not cached
    // gives null and nothing happens.
    if (record)
        record->deleteLater();
}

using GlobalConst::MapChat;
using GlobalConst::MapSummarize;
using GlobalConst::MapVisitor;
using GlobalConst::TypeCardInfo;
using GlobalConst::TypeChatInfo;
using GlobalConst::TypeCommInfo;
using GlobalConst::TypeCommonWordInfo;
using GlobalConst::TypeContactGroupInfo;
using GlobalConst::TypeContactInfo;
using GlobalConst::TypeExtendOrderInfo;
using GlobalConst::TypeSummarizeInfo;
using GlobalConst::TypeSystemTipData;
using GlobalConst::TypeTrackInfo;
using GlobalConst::TypeVisitorInfo;
using GlobalConst::TypeWaitVisitorInfo;

// A key must agree with the element type of the list it fills, because the list travels to the
// service as a bare pointer and the key tells the factory what to build. The getter and its Free
// method share one constant, so records are destroyed as the type they were created as.
const QString kHistoryList = QStringLiteral("UIHISTORYINFO-LIST");
const QString kTabList = QStringLiteral("CTABITEMINFO-LIST");
const QString kSystemTipList = QStringLiteral("UISYSTEMTIPDATA-LIST");
const QString kTrackList = QStringLiteral("UITRACKINFO-LIST");
const QString kExtendOrderList = QStringLiteral("EXTENDORDERINFO-LIST");
const QString kVisitorList = QStringLiteral("UIVISITORINFO-LIST");
const QString kChatList = QStringLiteral("UICHATINFO-LIST");
const QString kCommInfoList = QStringLiteral("COMMINFO-LIST");
const QString kWaitVisitorList = QStringLiteral("UIWAITVISITORINFO-LIST");
const QString kCommonWordList = QStringLiteral("UICOMMONWORDINFO-LIST");
// This key and the next name a contact-tree node type instead of a record class, so the colleague
// lists hold MContactItemData nodes, not UIContactInfo records.
const QString kColleagueNodeList = QStringLiteral("E_UI_MODEL_COLLEAGUE_CUSTOMER-LIST");
// The GROUPMAP suffix selects a map keyed by string; the LIST keys above fill a QList.
const QString kColleagueGroupNodeMap = QStringLiteral("E_UI_MODEL_COLLEAGUE_GROUP-GROUPMAP");

// The view services read the shared records through IUICommonData.
const bool kInstalled = UIServiceSlot<IUICommonData>::InstallSingleton<UICommonDataModel>();
} // namespace

UICommonDataModel::UICommonDataModel()
{
    Init();
}

UICommonDataModel::~UICommonDataModel() = default;

// Callable more than once: it only makes connections, and it keeps no state of its own. The
// constructor already calls it, so a model is listening to the bus as soon as it exists.
void UICommonDataModel::Init()
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    // Init runs twice at start-up; unique connections keep one delivery each.
    const auto unique = Qt::UniqueConnection;
    // This signal and the next lead to the same action, dropping the cached tips, since either
    // kind of setting can change what a tip lookup returns.
    connect(bus, &CommonSignalController::S_OtherSettingChanged, this, &UICommonDataModel::R_OtherSettingChanged,
            unique);
    connect(bus, &CommonSignalController::S_MessageTipSettingChanged, this,
            &UICommonDataModel::R_MessageTipSettingChanged, unique);
    connect(bus, &CommonSignalController::S_UpdateChat, this, &UICommonDataModel::R_UpdateChat, unique);
    connect(bus, &CommonSignalController::S_DelChat, this, &UICommonDataModel::R_DelChat, unique);
    connect(bus, &CommonSignalController::S_UpdateVisitor, this, &UICommonDataModel::R_UpdateVisitor, unique);
    connect(bus, &CommonSignalController::S_DelVisitor, this, &UICommonDataModel::R_DelVisitor, unique);
}

// ---- cached getters ----

UISystemTipData* UICommonDataModel::GetSystemTipByKey(const QString& key)
{
    {
        // The inner block ends the lock before the services are asked, so m_mutex is not held
        // during the two lookups below and is taken again for the insert.
        QMutexLocker lock(&m_mutex);
        if (UISystemTipData* cached = m_systemTipCache.value(key, nullptr))
            return cached;
    }
    // The agent's own setting wins over the system default.
    auto* tip = static_cast<UISystemTipData*>(
        CommonData()->PersonalConfigService()->GetSystemTipByKey(key, TypeSystemTipData, this));
    // The system default is asked only when the personal lookup gave null. A key with a personal
    // tip therefore never reaches this call, and the result is cached under the same key whichever
    // service supplied it.
    if (!tip)
        tip = static_cast<UISystemTipData*>(
            CommonData()->SystemConfigService()->GetSystemTipByKey(key, TypeSystemTipData, this));
    // A miss in both services is not cached: null is returned and the next call for that key asks
    // both again.
    if (tip) {
        QMutexLocker lock(&m_mutex);
        m_systemTipCache.insert(key, tip);
    }
    return tip;
}

// The caller must already hold m_mutex; locking here would deadlock, as a QMutex is not recursive
// by default. The chat must not be null, since GetChatByChatId treats the presence of a key as a
// usable record. Example: with c1 filed as A, filing B under c1 schedules A for release and leaves
// c1 pointing to B.
void UICommonDataModel::FileChatLocked(const QString& chatId, UIChatInfo* chat)
{
    UIChatInfo* replaced = m_chatCache.value(chatId, nullptr);
    // If the pointer being filed is the one already cached, releasing it would leave the map
    // holding a deleted record.
    if (replaced != chat)
        ReleaseLater(replaced);
    m_chatCache.insert(chatId, chat);
}

UIChatInfo* UICommonDataModel::GetChatByChatId(const QString& chatId, bool reload)
{
    // The lock spans the service call as well as the map access, so the lookup and the filing are
    // one step for other threads. Code reached from that call on this thread must not enter a
    // method that locks m_mutex.
    QMutexLocker lock(&m_mutex);
    // With reload set, the cached copy is skipped and a successful fetch replaces it. If that
    // fetch gives null, null is returned while the older entry stays in the map.
    if (!reload && m_chatCache.contains(chatId))
        return m_chatCache.value(chatId);
    auto* chat = static_cast<UIChatInfo*>(CommonData()->ConversationService()->GetChatByChatId(chatId, TypeChatInfo, this));
    if (chat)
        FileChatLocked(chatId, chat);
    return chat;
}

// Asks the service on every call, because the chat map is keyed by chat id and cannot be searched
// by vid. The fresh copy replaces the one filed under its chat id, so a pointer to that chat from
// an earlier getter does not outlive the return to the event loop.
UIChatInfo* UICommonDataModel::GetChatByVid(const QString& vid)
{
    QMutexLocker lock(&m_mutex);
    auto* chat = static_cast<UIChatInfo*>(CommonData()->ConversationService()->GetChatByVid(vid, TypeChatInfo, this));
    // The null test must come first, as the map key is read from the record itself.
    if (chat)
        FileChatLocked(chat->ChatId(), chat);
    return chat;
}

// Uses a different service call from GetChatByChatId but the same map. Whichever of them runs
// first for an id fills the entry, and the other then returns that same record.
UIChatInfo* UICommonDataModel::GetChatInfoByChatId(const QString& chatId)
{
    QMutexLocker lock(&m_mutex);
    if (UIChatInfo* cached = m_chatCache.value(chatId, nullptr))
        return cached;
    auto* chat =
        static_cast<UIChatInfo*>(CommonData()->ConversationService()->GetChatInfoByChatId(chatId, TypeChatInfo, this));
    if (chat)
        FileChatLocked(chatId, chat);
    return chat;
}

// The first successful lookup files the visitor under vid and later calls return the same pointer,
// until RemoveVisitorCache takes it out. The record is the model's, so callers must not delete it.
UIVisitorInfo* UICommonDataModel::GetVisitorInfoById(const QString& vid)
{
    if (UIVisitorInfo* cached = m_visitorCache.value(vid, nullptr))
        return cached;
    auto* visitor =
        static_cast<UIVisitorInfo*>(CommonData()->VisitorService()->GetVisitorInfoById(vid, TypeVisitorInfo, this));
    // Only a found visitor is filed; a failed lookup is tried again on the next call.
    if (visitor)
        m_visitorCache.insert(vid, visitor);
    return visitor;
}

// Works like GetVisitorInfoById with the colleague map: a hit returns the stored pointer without
// asking the service, and a null result is not stored.
UIContactInfo* UICommonDataModel::GetColleagueMemberByID(const QString& userId)
{
    if (UIContactInfo* cached = m_colleagueCache.value(userId, nullptr))
        return cached;
    auto* colleague =
        static_cast<UIContactInfo*>(CommonData()->ColleagueService()->GetColleagueMemberByID(userId, TypeContactInfo, this));
    // The type key in the call above and the cast must name the same class, because static_cast
    // does no check at run time.
    if (colleague)
        m_colleagueCache.insert(userId, colleague);
    return colleague;
}

// Groups have a map of their own, so a group id equal to a user id cannot return the wrong kind of
// record.
UIContactGroupInfo* UICommonDataModel::GetColleagueGroupByID(const QString& groupId)
{
    if (UIContactGroupInfo* cached = m_colleagueGroupCache.value(groupId, nullptr))
        return cached;
    auto* group = static_cast<UIContactGroupInfo*>(
        CommonData()->ColleagueService()->GetColleagueGroupByID(groupId, TypeContactGroupInfo, this));
    if (group)
        m_colleagueGroupCache.insert(groupId, group);
    return group;
}

void UICommonDataModel::RemoveChatCache(const QString& chatId)
{
    QMutexLocker lock(&m_mutex);
    // take removes the entry at once, so a getter called right after this fetches a new copy,
    // while the old record lives until the event loop deletes it. An id that is not cached changes
    // nothing.
    ReleaseLater(m_chatCache.take(chatId));
}

void UICommonDataModel::RemoveVisitorCache(const QString& vid)
{
    QMutexLocker lock(&m_mutex);
    ReleaseLater(m_visitorCache.take(vid));
}

void UICommonDataModel::DropSystemTips()
{
    // A caller may still hold a tip it looked up in this event-loop turn.
    QMap<QString, UISystemTipData*> dropped;
    {
        QMutexLocker lock(&m_mutex);
        // The swap empties the cache in one short step under the lock and leaves the old tips in
        // the local map, so the release loop runs without holding m_mutex.
        dropped.swap(m_systemTipCache);
    }
    // qAsConst keeps the range loop from detaching the map, which would copy it if it were shared.
    for (UISystemTipData* tip : qAsConst(dropped))
        ReleaseLater(tip);
}

// ---- uncached getters ----

UITrackInfo* UICommonDataModel::GetCurrentTrackByVid(const QString& vid)
{
    // Nothing is filed here, so two calls for one vid give two separate records, and the caller
    // has to release both. The single-record getters that follow work the same way.
    return static_cast<UITrackInfo*>(
        CommonData()->TrackInfoService()->GetCurrentTrackByVid(vid, TypeTrackInfo, this));
}

UICardInfo* UICommonDataModel::GetVisitorCardByUserId(const QString& userId)
{
    return static_cast<UICardInfo*>(
        CommonData()->VisitorService()->GetVisitorCardByUserId(userId, TypeCardInfo, this));
}

UIWaitVisitorInfo* UICommonDataModel::GetWaitQueueInfoById(const QString& id)
{
    return static_cast<UIWaitVisitorInfo*>(
        CommonData()->WaitVisitorInfoService()->GetWaitQueueInfoById(id, TypeWaitVisitorInfo, this));
}

ExtendOrderInfo* UICommonDataModel::GetExtendInfoByKey(const QString& key)
{
    return static_cast<ExtendOrderInfo*>(
        CommonData()->ExtendConfigService()->GetExtendInfoByKey(key, TypeExtendOrderInfo, this));
}

CommInfo* UICommonDataModel::GetIconInfoByKey(const QString& key)
{
    return static_cast<CommInfo*>(
        CommonData()->PersonalConfigService()->GetIconInfoByKey(key, TypeCommInfo, this));
}

UICommonWordInfo* UICommonDataModel::GetCommonWordInfoById(const QString& id)
{
    return static_cast<UICommonWordInfo*>(
        CommonData()->CommonWordService()->GetCommonWordInfoById(id, TypeCommonWordInfo, this));
}

UICommonWordInfo* UICommonDataModel::GetCommonWordGroupById(const QString& rootId, const QString& id)
{
    return static_cast<UICommonWordInfo*>(
        CommonData()->CommonWordService()->GetCommonWordGroupById(rootId, id, TypeCommonWordInfo, this));
}

UISummarizeInfo* UICommonDataModel::FindSummaryTagById(const QString& id)
{
    return static_cast<UISummarizeInfo*>(
        CommonData()->OtherService()->findSummaryTagById(id, TypeSummarizeInfo, this));
}

bool UICommonDataModel::FindSummaryTagByName(const QString& name)
{
    // Only a bool comes back: no type key or factory is passed, so there is no record to release.
    return CommonData()->OtherService()->findSummaryTagByName(name);
}

// ---- lists and maps ----

QList<UIHistoryInfo*> UICommonDataModel::GetHistoryListByChatId(const QString& chatId)
{
    QList<UIHistoryInfo*> list;
    // The service fills the local list through its address, using the key and this model to build
    // the records. If it adds nothing, the caller gets an empty list, which is not an error sign
    // in itself.
    CommonData()->HistoryService()->GetHistoryListByChatId(chatId, kHistoryList, this, &list);
    return list;
}

void UICommonDataModel::FreeHistoryList(QList<UIHistoryInfo*>* list)
{
    // Goes through the inherited Destroy with the key the list was built with; another key would
    // treat the records as a different type.
    Destroy(kHistoryList, list);
}

QList<CTabItemInfo*> UICommonDataModel::GetTabInfoList()
{
    QList<CTabItemInfo*> list;
    CommonData()->PersonalConfigService()->GetTabInfoList(kTabList, this, &list);
    return list;
}

void UICommonDataModel::FreeTabInfoList(QList<CTabItemInfo*>* list)
{
    Destroy(kTabList, list);
}

// Builds records of its own and leaves m_systemTipCache alone. These belong to the caller, unlike
// the tip that GetSystemTipByKey returns.
QList<UISystemTipData*> UICommonDataModel::GetDefaultSystemTipList()
{
    QList<UISystemTipData*> list;
    CommonData()->SystemConfigService()->DefaultSystemTipList(kSystemTipList, this, &list);
    return list;
}

QList<UISystemTipData*> UICommonDataModel::GetCustomSystemTipList()
{
    QList<UISystemTipData*> list;
    CommonData()->PersonalConfigService()->CustomSystemTipList(kSystemTipList, this, &list);
    return list;
}

// Serves both the default and the custom list, as they are built with the same key. A tip from
// GetSystemTipByKey must not be put in such a list, because the cache would keep a pointer to a
// destroyed record.
void UICommonDataModel::FreeSystemTipList(QList<UISystemTipData*>* list)
{
    Destroy(kSystemTipList, list);
}

QList<UITrackInfo*> UICommonDataModel::GetTrackInfoByVid(const QString& vid)
{
    QList<UITrackInfo*> list;
    CommonData()->TrackInfoService()->GetTrackInfoByVid(vid, kTrackList, this, &list);
    return list;
}

void UICommonDataModel::FreeTrackInfoList(QList<UITrackInfo*>* list)
{
    Destroy(kTrackList, list);
}

QList<ExtendOrderInfo*> UICommonDataModel::GetExtendOrderInfoList()
{
    QList<ExtendOrderInfo*> list;
    CommonData()->ExtendConfigService()->ExtendOrderInfoList(kExtendOrderList, this, &list);
    return list;
}

// Shares its key with GetExtendOrderInfoList, so FreeExtendOrderInfoList takes either list.
QList<ExtendOrderInfo*> UICommonDataModel::GetExtendCardOrderColsList()
{
    QList<ExtendOrderInfo*> list;
    CommonData()->ExtendConfigService()->ExtendCardOrderColsList(kExtendOrderList, this, &list);
    return list;
}

void UICommonDataModel::FreeExtendOrderInfoList(QList<ExtendOrderInfo*>* list)
{
    Destroy(kExtendOrderList, list);
}

// The nodes are separate from the records in m_colleagueCache, so freeing this list does not
// affect pointers from GetColleagueMemberByID.
QList<MContactItemData*> UICommonDataModel::GetColleagueMemberList()
{
    QList<MContactItemData*> list;
    CommonData()->ColleagueService()->GetColleagueMemberList(kColleagueNodeList, this, &list);
    return list;
}

QList<MContactItemData*> UICommonDataModel::GetColleagueMemberListByGroupID(const QString& groupId)
{
    QList<MContactItemData*> list;
    CommonData()->ColleagueService()->GetColleagueMemberListByGroupID(groupId, kColleagueNodeList, this, &list);
    return list;
}

void UICommonDataModel::FreeColleagueMemberList(QList<MContactItemData*>* list)
{
    Destroy(kColleagueNodeList, list);
}

QMap<QString, MContactItemData*> UICommonDataModel::GetColleagueGroupList()
{
    QMap<QString, MContactItemData*> map;
    CommonData()->ColleagueService()->GetColleagueGroupList(kColleagueGroupNodeMap, this, &map);
    return map;
}

// Needs the map key rather than the node list key: the container is a QMap, and Destroy is told
// its shape only through the key.
void UICommonDataModel::FreeColleagueGroupMap(QMap<QString, MContactItemData*>* map)
{
    Destroy(kColleagueGroupNodeMap, map);
}

QList<UIVisitorInfo*> UICommonDataModel::GetVisitorInfoByUserId(const QString& userId)
{
    QList<UIVisitorInfo*> list;
    CommonData()->VisitorService()->GetVisitorInfoByUserId(userId, kVisitorList, this, &list);
    return list;
}

void UICommonDataModel::FreeVisitorInfoList(QList<UIVisitorInfo*>* list)
{
    Destroy(kVisitorList, list);
}

QList<UIChatInfo*> UICommonDataModel::GetChatByUserId(const QString& userId)
{
    QList<UIChatInfo*> list;
    CommonData()->ConversationService()->GetChatByUserId(userId, kChatList, this, &list);
    return list;
}

// Comes from the chat service, while GetChatByUserId uses the conversation service. Both build
// with kChatList, so FreeChatInfoList fits either result.
QList<UIChatInfo*> UICommonDataModel::GetCustomerNewChatListByCustomerId(const QString& customerId)
{
    QList<UIChatInfo*> list;
    CommonData()->ChatService()->GetCustomerNewChatListByCustomerId(customerId, kChatList, this, &list);
    return list;
}

// Meant for lists from the two getters above. A chat from GetChatByChatId, GetChatByVid or
// GetChatInfoByChatId is still filed in m_chatCache and must not be freed this way.
void UICommonDataModel::FreeChatInfoList(QList<UIChatInfo*>* list)
{
    Destroy(kChatList, list);
}

QList<CommInfo*> UICommonDataModel::GetCardInfoListByKey(const QString& key)
{
    QList<CommInfo*> list;
    CommonData()->ExtendConfigService()->GetCardInfoListByKey(key, kCommInfoList, this, &list);
    return list;
}

void UICommonDataModel::FreeCommInfoList(QList<CommInfo*>* list)
{
    Destroy(kCommInfoList, list);
}

QList<UIWaitVisitorInfo*> UICommonDataModel::GetWaitQueueInfoByUserId(const QString& userId)
{
    QList<UIWaitVisitorInfo*> list;
    CommonData()->WaitVisitorInfoService()->GetWaitQueueInfoByUserId(userId, kWaitVisitorList, this, &list);
    return list;
}

void UICommonDataModel::FreeWaitQueueInfoList(QList<UIWaitVisitorInfo*>* list)
{
    Destroy(kWaitVisitorList, list);
}

QList<UICommonWordInfo*> UICommonDataModel::InitCommonWordByFileName(const QString& fileName)
{
    QList<UICommonWordInfo*> list;
    CommonData()->CommonWordService()->InitCommonWordByFileName(fileName, kCommonWordList, this, &list);
    return list;
}

void UICommonDataModel::FreeCommonWordInfoList(QList<UICommonWordInfo*>* list)
{
    Destroy(kCommonWordList, list);
}

// Neither reads nor fills m_chatCache, whatever the name suggests: the map comes from the
// conversation service and is the caller's to free with FreeAllCacheChatMap.
QMap<QString, UIChatInfo*> UICommonDataModel::GetAllCacheChatList()
{
    QMap<QString, UIChatInfo*> map;
    CommonData()->ConversationService()->GetAllCacheChatList(MapChat, this, &map);
    return map;
}

void UICommonDataModel::FreeAllCacheChatMap(QMap<QString, UIChatInfo*>* map)
{
    Destroy(MapChat, map);
}

// As with the chat map, m_visitorCache is not involved, so removing a visitor there leaves the
// records of this map alone.
QMap<QString, UIVisitorInfo*> UICommonDataModel::GetCurrentVisitorInfo()
{
    QMap<QString, UIVisitorInfo*> map;
    CommonData()->VisitorService()->GetCurrentVisitorInfo(MapVisitor, this, &map);
    return map;
}

void UICommonDataModel::FreeCurrentVisitorMap(QMap<QString, UIVisitorInfo*>* map)
{
    Destroy(MapVisitor, map);
}

QMap<QString, UISummarizeInfo*> UICommonDataModel::GetSummaryTag()
{
    QMap<QString, UISummarizeInfo*> map;
    CommonData()->OtherService()->GetSummaryTag(MapSummarize, this, &map);
    return map;
}

// ---- model hooks: no observers, nothing to drop ----

void UICommonDataModel::Lazy_RemoveCache(QString, QString, QList<QObject*>) {}

void UICommonDataModel::Lazy_RemoveCache(QString, QString, QObject*) {}

// Gives true for any type, key or record, so no record is told apart here.
bool UICommonDataModel::IsCheckByKey(QString, QString, QObject*)
{
    return true;
}

// ---- bus ----

void UICommonDataModel::R_OtherSettingChanged()
{
    // The signal brings no key, so the whole tip cache goes, and each tip is looked up again when
    // next asked for.
    DropSystemTips();
}

void UICommonDataModel::R_MessageTipSettingChanged()
{
    DropSystemTips();
}

// Only the chat id of the announced record is used. The record is not filed; the next getter
// fetches the chat from the service instead.
void UICommonDataModel::R_UpdateChat(UIChatInfo info)
{
    RemoveChatCache(info.ChatId());
}

// The vid is left unused because the chat map is keyed by chat id alone.
void UICommonDataModel::R_DelChat(QString chatId, QString /*vid*/)
{
    RemoveChatCache(chatId);
}

void UICommonDataModel::R_UpdateVisitor(UIVisitorInfo info)
{
    RemoveVisitorCache(info.Vid());
}

// The uid is used as the key of m_visitorCache, where visitors are filed by vid; if no entry
// matches, nothing happens.
void UICommonDataModel::R_DelVisitor(QString uid)
{
    RemoveVisitorCache(uid);
}
