/*
 * Keeps the visitor cards of the session in a cache keyed by static id and moves them between the
 * data library, the card panel and the saver. Row clicks, service answers, rules and detected
 * numbers change the cached card, and AnnounceIfCurrent tells the panel only when that card is on
 * show. Saving starts from the stored card, lays the edited fields over it and then reads the
 * result back into the cache. A one-shot timer removes cards that nothing lists any more. The
 * model owns its cards and columns through lists; the maps beside them are for lookup.
 */
#include "UIBaseCardDataModel.h"
#include "IUIObserver.h"
#include "GlobalConstants.h"
#include "ObserverCommands.h"

#include "AnswerBodies.h"

#include "CommonSignalController.h"
#include "IVisitorCardSaver.h"
#include "MCardColData.h"
#include "MChatItemData.h"
#include "MMonitorChatData.h"
#include "MMonitorVisitorData.h"
#include "MUICardInfoData.h"
#include "UICommonDataModel.h"

#include "CommInfo.h"
#include "DbUiCacheService.h"
#include "DbUiConversationService.h"
#include "DbUiService.h"
#include "DbUiVisitorColService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "ExtendOrderInfo.h"
#include "IProtocolAgent.h"
#include "LogHelper.h"
#include "UICardInfo.h"
#include "UIChatInfo.h"
#include "UIChatUserInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"

#include <utility>

namespace {

// The fields a save writes back. The creator, editor and their times are absent, so the values on
// the panel never overwrite the stored ones.
const char* const kEditableKeys[] = {
    "area", "companyName", "email", "name", "note", "qq", "sex", "tel", "msn", "mobile", "ntag",
    "extColumn1", "extColumn2", "extColumn3", "extColumn4", "extColumn5", "extColumn6", "extColumn7",
    "extColumn8", "extColumn9", "extColumn10",
};

// Describes a card column that does not come from the service; name is the card field it shows and
// text its caption.
struct FixedColumn
{
    int sortIndex;
    const char* name;
    const char* text;
};

// Audit columns added after the service's columns on each load. Their names match keys that
// MUICardInfoData fills from the stored card.
const FixedColumn kAuditColumns[] = {
    {200, "createUserId", "创建者"},
    {201, "createTime", "创建时间"},
    {202, "editUserId", "修改者"},
    {203, "editTime", "修改时间"},
};

// Chat attribute -> card field; the card keeps the first value it is given.
const std::pair<const char*, void (UICardInfo::*)(QString)> kChatAttributes[] = {
    {"chat_url", &UICardInfo::ChatURL},
    {"promotionId", &UICardInfo::PromotionId},
    {"searchEngineId", &UICardInfo::SearchEngine},
    {"searching", &UICardInfo::SearchHost},
    {"firstUrl", &UICardInfo::FirstURL},
    {"refer_page_url", &UICardInfo::Refer},
    {"keyWord", &UICardInfo::KeyWord},
    {"siteId", &UICardInfo::SiteId},
    {"chat_type", &UICardInfo::ChatType},
    {"visitor_location_city", &UICardInfo::VisitorLocationCity},
    {"visitor_location_country", &UICardInfo::VisitorLocationCountry},
    {"visitor_location_province", &UICardInfo::VisitorLocationProvince},
};

// Copies the origin of a visit from the chat's attributes, such as the first URL and the key word.
// An unknown chat, or one without visitor attributes, leaves the card as it is.
void FillFromChat(UICardInfo& card, const QString& chatId, ConstructionData* factory)
{
    auto* chat = static_cast<UIChatInfo*>(
        DbUiService::GetInstance()->ConversationService()->GetChatByChatId(chatId, GlobalConst::TypeChatInfo,
                                                                           factory));
    if (!chat)
        return;
    const UIChatUserInfo* visitor = chat->GetVisitorInfo();
    if (visitor && visitor->OtherInfos()) {
        const CommInfo* infos = visitor->OtherInfos();
        for (const auto& [attribute, setter] : kChatAttributes)
            (card.*setter)(infos->GetValueByKey(QLatin1String(attribute)));
    }
    // The looked-up chat is released here, after the last use of the visitor and attributes
    // reached through it.
    chat->deleteLater();
}

// Same task as FillFromChat for a visitor found in the waiting queue; one who is not queued
// changes nothing.
void FillFromQueue(UICardInfo& card, const QString& userId, ConstructionData* factory)
{
    auto* waiting = static_cast<UIWaitVisitorInfo*>(
        DbUiService::GetInstance()->WaitVisitorInfoService()->GetWaitQueueInfoById(
            userId, GlobalConst::TypeWaitVisitorInfo, factory));
    if (!waiting)
        return;
    card.KeyWord(waiting->KeyWord());
    card.ChatURL(waiting->ChatUrl());
    card.FirstURL(waiting->FirstUrl());
    card.PromotionId(waiting->PromotionId());
    card.Refer(waiting->Refer());
    card.SiteId(waiting->SiteId());
    card.ChatType(waiting->Chat_type());
    card.VisitorLocationCity(waiting->Visitor_location_city());
    card.VisitorLocationCountry(waiting->Visitor_location_country());
    card.VisitorLocationProvince(waiting->Visitor_location_province());
    waiting->deleteLater();
}

// Takes the origin from the visitor record, where the last active URL serves as the chat URL and
// the first active URL as the first URL.
void FillFromVisitor(UICardInfo& card, const QString& userId, ConstructionData* factory)
{
    auto* visitor = static_cast<UIVisitorInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorInfoById(
        userId, GlobalConst::TypeVisitorInfo, factory));
    if (!visitor)
        return;
    card.VisitorStaticId(visitor->StaticId());
    card.SearchEngine(visitor->SearchEngineId());
    card.KeyWord(visitor->KeyWord());
    card.ChatURL(visitor->LastActiveUrl());
    card.SpreadFlag(visitor->SpreadFlag());
    card.FirstURL(visitor->FirstActiveUrl());
    card.PromotionId(visitor->PromotionId());
    card.SearchHost(visitor->SearchEngineName());
    card.VisitorLocationCity(visitor->Visitor_location_city());
    card.VisitorLocationCountry(visitor->Visitor_location_country());
    card.VisitorLocationProvince(visitor->Visitor_location_province());
    visitor->deleteLater();
}

} // namespace

UIBaseCardDataModel::UIBaseCardDataModel(int sweepIntervalMs)
{
    // The timer fires once per start, so with nothing left to watch there is no regular polling.
    m_sweep.setSingleShot(true);
    // A negative interval is raised to 0, which makes the sweep run as soon as the event loop is
    // free.
    m_sweep.setInterval(qMax(0, sweepIntervalMs));
    connect(&m_sweep, &QTimer::timeout, this, &UIBaseCardDataModel::SweepCards);
}

UIBaseCardDataModel::~UIBaseCardDataModel()
{
    // The lists are used because a map holds one entry per key: an object replaced under its key
    // would be missed there, but is still in the list.
    qDeleteAll(m_colDataList);
    qDeleteAll(m_cardInfoList);
}

void UIBaseCardDataModel::Init()
{
    using B = CommonSignalController;
    using M = UIBaseCardDataModel;
    B* bus = B::GetInstance();
    // Connecting by the base's member pointers still reaches a subclass's version, since these
    // slots are virtual.
    connect(bus, &B::S_TempCacheMCardInfo, this, &M::R_TempCacheMCardInfo);
    connect(bus, &B::S_OnSaveVisitorCardBtnClick, this, &M::R_OnSaveVisitorCardBtnClick);
    connect(bus, &B::S_SetChatCard, this, &M::R_SetChatCard);
    connect(bus, &B::S_GetVisitorColsEnd, this, &M::R_GetVisitorColsEnd);
    connect(bus, &B::S_GetVisitorInfoResult, this, &M::R_GetVisitorInfoResult);
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_PostHttpCardOrderExtendDataFinished, this,
            &M::R_PostHttpCardOrderExtendDataFinished);
    // A chat that ends leaves its rows: its card may go.
    connect(bus, &B::S_DelChat, this, [this] { ScheduleSweep(); });
}

// Both overloads do nothing here: cards leave the cache through SweepCards.
void UIBaseCardDataModel::Lazy_RemoveCache(QString, QString, QList<QObject*>) {}

void UIBaseCardDataModel::Lazy_RemoveCache(QString, QString, QObject*) {}

// Tells whether an object announced under a key is still the one held under it. Only pointers are
// compared and info is never read, so the answer is right even when the object has been deleted in
// the meantime. The clear commands carry no object and always pass.
bool UIBaseCardDataModel::IsCheckByKey(QString type, QString strKey, QObject* info)
{
    if (type == ObserverCmd::AddColData)
        return m_colDataMap.value(strKey, nullptr) == info;
    if (type == ObserverCmd::UpdateCardInfo || type == ObserverCmd::ShowCardInfo)
        return m_cardInfoMap.value(strKey, nullptr) == info;
    return type == ObserverCmd::ClearExtendCardInfo || type == ObserverCmd::ClearCardInfo;
}

// Empty by default, as is the save handler below; a subclass overrides them to handle its own
// tab's edits.
void UIBaseCardDataModel::R_TempCacheMCardInfo(E_TABTYPE, const MUICardInfoData&) {}

void UIBaseCardDataModel::R_OnSaveVisitorCardBtnClick(E_TABTYPE, bool, const MUICardInfoData&) {}

// --- columns ----------------------------------------------------------------

void UIBaseCardDataModel::R_GetVisitorColsEnd()
{
    // The service fills the list with column objects made through this model; AddColData takes
    // them over, so they are not freed here.
    QList<MCardColData*> columns;
    DbUiService::GetInstance()->VisitorColService()->VisitorColList(QStringLiteral("E_UI_MCARDCOLDATA_LIST"), this,
                                                                    &columns);
    for (MCardColData* column : columns) {
        if (column)
            AddColData(column);
    }
    for (const FixedColumn& fixed : kAuditColumns) {
        auto* column = new MCardColData;
        column->SetColType(QStringLiteral("0"));
        column->SetSortIndex(fixed.sortIndex);
        column->SetColName(QLatin1String(fixed.name));
        column->SetSelfText(QString::fromUtf8(fixed.text));
        AddColData(column);
    }
}

void UIBaseCardDataModel::AddColData(MCardColData* column)
{
    // Takes ownership of the column. It has to be in the map before the notification, because
    // IsCheckByKey looks it up there.
    m_colDataList.append(column);
    m_colDataMap.insert(column->GetId(), column);
    AsyncNotifyObjectChange(ObserverCmd::AddColData, column->GetId(), column);
}

// --- the cache --------------------------------------------------------------

MUICardInfoData* UIBaseCardDataModel::CacheCard(MUICardInfoData* card)
{
    // Takes ownership. The card must already carry its static id, which is the map key; a later
    // card with the same id takes over the map entry while the earlier one stays in the list until
    // a sweep.
    m_cardInfoList.append(card);
    m_cardInfoMap.insert(card->GetStaticId(), card);
    NoteFresh(card->GetStaticId());
    return card;
}

void UIBaseCardDataModel::NoteFresh(const QString& staticId)
{
    // Marks the card as just arrived, which protects it from the next sweep even if no row lists
    // it yet.
    m_freshStaticIds.insert(staticId);
    ScheduleSweep();
}

void UIBaseCardDataModel::ScheduleSweep()
{
    // A running timer is left alone. Restarting it on each call would let a steady flow of new
    // cards put the sweep off without end.
    if (!m_sweep.isActive())
        m_sweep.start();
}

// A card is still needed when it is the one on show, when a row lists its static id, or when its
// chat goes on. The service is asked last, only if the first two checks fail.
bool UIBaseCardDataModel::IsStillShown(const MUICardInfoData& card, const QSet<QString>& listed) const
{
    const QString staticId = card.GetStaticId();
    if (staticId == m_currentStaticId || listed.contains(staticId))
        return true;
    // A chat still going may be listed again (a quiet one held back, a row
    // the agent closed that the service has not ended yet).
    const QString chatId = card.GetChatId();
    return !chatId.isEmpty() && DbUiService::GetInstance()->ConversationService()->CheckChat(chatId);
}

void UIBaseCardDataModel::SweepCards()
{
    // Collected once per sweep and then used for each card.
    const QSet<QString> listed = StaticIdsStillListed();
    QList<MUICardInfoData*> kept;
    bool spared = false;
    for (MUICardInfoData* card : qAsConst(m_cardInfoList)) {
        if (IsStillShown(*card, listed)) {
            // Survivors go into a new list, so m_cardInfoList is not changed while it is being
            // walked.
            kept.append(card);
        } else if (m_freshStaticIds.contains(card->GetStaticId())) {
            // An unlisted but fresh card gets one more round. A card cached just before the timer
            // fires is spared now; its mark is cleared below, and the next sweep deletes it unless
            // it is listed, on show, in a running chat or marked again by then.
            kept.append(card);
            spared = true;
        } else {
            // The map entry goes only if it points to this very card, since another card may have
            // taken the same static id. It goes before the deletion, so that lookups and
            // IsCheckByKey no longer find the card.
            if (m_cardInfoMap.value(card->GetStaticId()) == card)
                m_cardInfoMap.remove(card->GetStaticId());
            delete card;
        }
    }
    m_cardInfoList = kept;
    // Marks last for a single sweep; keeping them would spare the cards for good.
    m_freshStaticIds.clear();
    // Only spared cards call for another round. Otherwise the next new card or ended chat starts
    // the timer.
    if (spared)
        ScheduleSweep();
}

// Returns the card for a static id, creating and caching it when there is none. A cached card is
// returned unchanged: the chat id, user id and name passed in serve a new card only.
MUICardInfoData* UIBaseCardDataModel::CachedOrNewCard(const QString& staticId, const QString& chatId,
                                                      const QString& userId, const QString& name)
{
    if (MUICardInfoData* cached = GetCachedCard(staticId))
        return cached;
    auto* card = new MUICardInfoData;
    card->SetChatId(chatId);
    card->SetStaticId(staticId);
    card->SetUserId(userId);
    card->SetInfoByKey(QStringLiteral("name"), name);
    // Comes after the row's values are set, because the lookup needs the static id and a stored
    // card with an id should replace the row's name with its own.
    TakeStoredCard(card);
    return CacheCard(card);
}

void UIBaseCardDataModel::TakeStoredCard(MUICardInfoData* card)
{
    // A card that went from the cache comes back as the service last sent
    // it (or as last saved), which the data library keeps.
    if (card->GetStaticId().isEmpty())
        return;
    auto* stored = static_cast<UICardInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorCardByUserId(
        card->GetStaticId(), GlobalConst::TypeCardInfo, this));
    if (!stored)
        return;
    // The stored values are copied into the card, so the looked-up object can be released straight
    // after.
    card->FillFromCardInfo(*stored);
    stored->deleteLater();
}

MUICardInfoData* UIBaseCardDataModel::CardOfChatItem(MChatItemData* item)
{
    // A watched chat's row names the colleague who holds it; the card is the
    // visitor's and takes the visitor's own name.
    const QString name = item->GetItemType() == E_CHATITEMTYPE_MONITOR
                             ? DbUiService::GetInstance()->CacheService()->GetDisplayName(item->GetUserId())
                             : item->GetName();
    return CachedOrNewCard(item->GetStaticId(), item->GetChatId(), item->GetUserId(), name);
}

MUICardInfoData* UIBaseCardDataModel::CardOfMonitorChat(MMonitorChatData* row)
{
    return CachedOrNewCard(row->GetStaticId(), row->GetChatId(), row->GetUserId(), row->GetName());
}

MUICardInfoData* UIBaseCardDataModel::CardOfMonitorVisitor(MMonitorVisitorData* row)
{
    // The chat id comes from the invitation and may be empty; IsStillShown then does not ask the
    // service about a chat.
    return CachedOrNewCard(row->GetStaticId(), row->GetInfoByKey(QStringLiteral("inviteChatId")), row->GetVid(),
                           row->GetName());
}

// Puts the card of a clicked row on show. makeCard runs only when the static id has no cached
// card, refreshCard only when it has one. makeCard must also cache what it returns, because
// IsCheckByKey accepts a card only if it is found in the map.
void UIBaseCardDataModel::ShowMonitorRow(QObject* row, const QString& staticId, const QString& extendCommand,
                                         const std::function<MUICardInfoData*()>& makeCard,
                                         const std::function<void(MUICardInfoData*)>& refreshCard)
{
    if (!row) {
        // With the id cleared, later changes to the former card are no longer announced as updates
        // of the card on show.
        m_currentStaticId.clear();
        AsyncNotifyObjectChange(ObserverCmd::ClearCardInfo, QString(), nullptr);
        AsyncNotifyObjectChange(ObserverCmd::ClearExtendCardInfo, QString(), nullptr);
        return;
    }
    // Set before the card is fetched, so the id already counts as current when a new card is
    // cached and when the next sweep runs.
    m_currentStaticId = staticId;
    MUICardInfoData* card = GetCachedCard(staticId);
    if (card)
        refreshCard(card);
    else
        card = makeCard();
    AsyncNotifyObjectChange(ObserverCmd::ShowCardInfo, staticId, card);
    // The extension command goes first: the card follows deferred.
    NotifyObjectChange(extendCommand, QString(), row);
}

// Tells the panel about a changed card only if it is the one on show. Changes to other cards stay
// in the cache and appear when their row is chosen.
void UIBaseCardDataModel::AnnounceIfCurrent(MUICardInfoData* card)
{
    // No card on show: a card without a static id is not it either.
    if (!m_currentStaticId.isEmpty() && card->GetStaticId() == m_currentStaticId)
        AsyncNotifyObjectChange(ObserverCmd::UpdateCardInfo, card->GetStaticId(), card);
}

// Takes the panel's unsaved values into the cached card. Only fields that have a column are
// copied, so nothing is kept before the columns are loaded, and a field missing from data becomes
// empty.
void UIBaseCardDataModel::KeepEdits(const MUICardInfoData& data)
{
    MUICardInfoData* cached = GetCachedCard(data.GetStaticId());
    if (!cached)
        return;
    for (MCardColData* column : m_colDataList)
        cached->SetInfoByKey(column->GetColName(), data.GetInfoByKey(column->GetColName()));
}

void UIBaseCardDataModel::R_GetVisitorInfoResult(QString userId, UICardInfo* info)
{
    if (!info)
        return;
    const QString key = info->VisitorStaticId();
    // Cards without a static id would all share the empty key and replace one another, so such an
    // answer is logged and dropped.
    if (key.isEmpty()) {
        LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                           "visitor card without a static id, not kept: " + userId);
        return;
    }
    MUICardInfoData* card = GetCachedCard(key);
    if (!card) {
        card = new MUICardInfoData;
        // Filling comes before caching, because it sets the static id that CacheCard uses as the
        // key.
        card->FillFromCardInfo(*info);
        CacheCard(card);
    } else {
        card->FillFromCardInfo(*info);
        // CacheCard marks a new card as fresh; a card that was already cached needs the mark set
        // here.
        NoteFresh(key);
    }
    AnnounceIfCurrent(card);
}

// --- robot and system changes -----------------------------------------------

void UIBaseCardDataModel::R_SaveChatCard(MChatItemData* objData)
{
    if (!objData)
        return;
    // Only a cached card is saved. Without one there are no changes to store, and none is created.
    if (MUICardInfoData* card = GetCachedCard(objData->GetStaticId()))
        SaveForChat(*card, objData);
}

void UIBaseCardDataModel::SaveForChat(const MUICardInfoData& card, MChatItemData* item)
{
    // Saved for the chat the line or action came from: a card cached before
    // its chat was listed may not know the chat's visitor yet.
    MUICardInfoData saved(card);
    // The visitor and chat ids go into the copy, so the cached card keeps the ids it had. An item
    // without a chat id leaves the card's own chat id in place.
    saved.SetUserId(item->GetUserId());
    if (!item->GetChatId().isEmpty())
        saved.SetChatId(item->GetChatId());
    SaveCard(saved, false, QStringLiteral("1"), QStringLiteral("1"));
}

void UIBaseCardDataModel::R_SetChatCard(MChatItemData* objData, QString content)
{
    if (!objData)
        return;
    MUICardInfoData* card = CardOfChatItem(objData);
    // The values are marked as set by a rule, so a stored card that arrives later cannot blank
    // them. Nothing is saved here; R_SaveChatCard does that.
    card->ApplyDefaults(content);
    AnnounceIfCurrent(card);
}

// Enters a mobile or telephone number found in a chat into the visitor's card. The type decides
// how far it goes: "message" may fill the field and is saved, "composing" touches only the note
// and is not saved, and other types change nothing.
void UIBaseCardDataModel::R_SystemGetCard(MChatItemData* objData, QString mobile, QString tel, QString type)
{
    if (!objData)
        return;
    MUICardInfoData* card = CardOfChatItem(objData);
    // The update methods write into the card itself, so a copy is needed to tell afterwards
    // whether one of the three fields changed.
    const MUICardInfoData before(*card);
    UpdateMobileCard(card, mobile, type);
    UpdateTelCard(card, tel, type);
    const bool changed = card->GetInfoByKey(QStringLiteral("mobile")) != before.GetInfoByKey(QStringLiteral("mobile"))
                         || card->GetInfoByKey(QStringLiteral("tel")) != before.GetInfoByKey(QStringLiteral("tel"))
                         || card->GetInfoByKey(QStringLiteral("note")) != before.GetInfoByKey(QStringLiteral("note"));
    // A number the card holds already changes nothing and is not saved again.
    if (!changed)
        return;
    AnnounceIfCurrent(card);
    // A number in the typing preview is only noted; the visitor may still change it.
    if (type == QLatin1String("composing"))
        return;
    SaveForChat(*card, objData);
}

void UIBaseCardDataModel::UpdateMobileCard(MUICardInfoData* uiCardData, QString mobile, QString type)
{
    UpdateCardNumber(uiCardData, QStringLiteral("mobile"), mobile, type);
}

void UIBaseCardDataModel::UpdateTelCard(MUICardInfoData* uiCardData, QString tel, QString type)
{
    UpdateCardNumber(uiCardData, QStringLiteral("tel"), tel, type);
}

// Stores one number under key or in the note. With an empty field and note "vip", message 5551
// fills the field; message 5552 then makes the note "5552,vip"; 5551 sent again changes nothing.
// The newest number stands first in the note.
void UIBaseCardDataModel::UpdateCardNumber(MUICardInfoData* card, const QString& key, const QString& number,
                                           const QString& type)
{
    if (!card || number.isEmpty())
        return;
    const QString note = card->GetInfoByKey(QStringLiteral("note"));
    const QString noted = QStringLiteral("%1,%2").arg(number, note);
    // The card notes each number once: the visitor writes it again, the
    // preview repeats it with every key stroke.
    const bool known = card->GetInfoByKey(key) == number || note.contains(number);
    if (type == QLatin1String("message")) {
        // An empty field is filled even when the note already has the number. A number noted from
        // the preview thus still reaches its field once the message is sent.
        if (card->GetInfoByKey(key).isEmpty())
            card->SetInfoByKey(key, number);
        else if (!known)
            card->SetInfoByKey(QStringLiteral("note"), noted);
    } else if (type == QLatin1String("composing")) {
        if (!known)
            card->SetInfoByKey(QStringLiteral("note"), noted);
    }
}

// --- extension answers ------------------------------------------------------

void UIBaseCardDataModel::R_PostHttpCardOrderExtendDataFinished(QString code, QString, QString body, QString,
                                                                QString staticId, QString)
{
    QMap<QString, QString> values;
    // An answer with a failure code is dropped silently; one that reports success but cannot be
    // read is logged as well.
    if (!AnswerBodies::ReadCardOrder(code, body, &values)) {
        // Only an object is an answer: anything else would read as every
        // field missing and empty the fields the answer may cover.
        if (code == QLatin1String("0") || code == QLatin1String("200"))
            LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                                    "card-order answer is no JSON object, ignored: " + staticId);
        return;
    }
    // The answer may arrive after the card has left the cache, and no card is created for it then.
    MUICardInfoData* card = GetCachedCard(staticId);
    if (!card)
        return;
    QList<ExtendOrderInfo*> definitions = UICommonDataModel::GetInstance()->GetExtendCardOrderColsList();
    for (const ExtendOrderInfo* definition : definitions) {
        // Only definitions whose Hide is "1" and that name a card field are applied.
        if (!definition || definition->Hide() != QLatin1String("1") || definition->CardKey().isEmpty())
            continue;
        // A key missing from the answer gives an empty value, which a definition with Cover "1"
        // still writes over the field.
        const QString value = values.value(definition->Key());
        // With "A" in the field and "B" in the answer, Cover "1" gives "B" and other values keep
        // "A"; an empty field takes "B" either way.
        if (card->GetInfoByKey(definition->CardKey()).isEmpty() || definition->Cover() == QLatin1String("1"))
            card->SetInfoByKey(definition->CardKey(), value);
    }
    // The definitions are released through the model that handed them out, once the loop no longer
    // needs them.
    UICommonDataModel::GetInstance()->FreeExtendOrderInfoList(&definitions);
    AnnounceIfCurrent(card);
}

// --- saving -----------------------------------------------------------------

void UIBaseCardDataModel::FillOriginFields(UICardInfo& card, const MUICardInfoData& data, ConstructionData* factory)
{
    // A card with an id has been stored before and keeps the origin recorded then; only a new one
    // is filled from the current visit.
    if (!card.Id().isEmpty())
        return;
    card.VisitorStaticId(data.GetStaticId());
    card.ChatId(data.GetChatId());
    // The order of the three sources counts: where the card keeps the first value it is given, the
    // chat comes before the queue and the queue before the visitor record.
    FillFromChat(card, data.GetChatId(), factory);
    FillFromQueue(card, data.GetUserId(), factory);
    FillFromVisitor(card, data.GetUserId(), factory);
}

void UIBaseCardDataModel::CopyEditableFields(UICardInfo& card, const MUICardInfoData& data)
{
    // An empty chat id does not replace the one already on the card.
    if (!data.GetChatId().isEmpty())
        card.ChatId(data.GetChatId());
    // Empty values are written too, so a field the agent cleared is cleared in the saved card.
    for (const char* key : kEditableKeys)
        card.SetValueByKey(QLatin1String(key), data.GetInfoByKey(QLatin1String(key)));
}

// Saves the values in data over the stored card, or over a new one if none is stored. Starting
// from the stored card keeps whatever the panel cannot edit.
void UIBaseCardDataModel::SaveCard(const MUICardInfoData& data, bool isNew, const QString& firstFlag,
                                   const QString& secondFlag)
{
    // The service files a card under the visitor's id: without it the card
    // would go to nobody.
    if (data.GetUserId().isEmpty()) {
        LogHelper::GetInstance()->WriteErrorLog(__FILE__, __LINE__,
                                                "visitor card without the visitor's id, not saved: " + data.GetStaticId());
        return;
    }
    auto* card = static_cast<UICardInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorCardByUserId(
        data.GetStaticId(), GlobalConst::TypeCardInfo, this));
    if (!card)
        card = new UICardInfo;
    // Read before the card is filled and handed on, so the saver learns whether the card was
    // already stored under an id.
    const bool hasId = !card->Id().isEmpty();
    FillOriginFields(*card, data, this);
    // Follows the origin data, so the edited values are the last to be written.
    CopyEditableFields(*card, data);
    IVisitorCardSaver* saver = IVisitorCardSaver::Instance();
    if (saver)
        saver->SaveVisitorCard(*card, data.GetUserId(), hasId, firstFlag, secondFlag, isNew);
    card->deleteLater();
    // Without a saver nothing was stored, and reading back would replace the cached values with
    // the old stored ones.
    if (saver)
        ShowSavedCard(data.GetStaticId());
}

void UIBaseCardDataModel::ShowSavedCard(const QString& staticId)
{
    // The card on show is the card as saved (its last editor and time, the
    // name rules applied), also when the agent comes back to it later.
    MUICardInfoData* cached = GetCachedCard(staticId);
    if (!cached)
        return;
    auto* saved = static_cast<UICardInfo*>(DbUiService::GetInstance()->VisitorService()->GetVisitorCardByUserId(
        staticId, GlobalConst::TypeCardInfo, this));
    if (!saved)
        return;
    // Used instead of FillFromCardInfo, which would ignore the fields of a card that has no id
    // yet.
    cached->TakeSavedCard(*saved);
    saved->deleteLater();
    AnnounceIfCurrent(cached);
}

// Hands the columns already loaded directly to one panel, in the order they were added, so a panel
// that appears after the load does not have to wait for another one.
void UIBaseCardDataModel::ShowColumnsTo(IUIObserver* panel) const
{
    if (!panel)
        return;
    for (MCardColData* column : m_colDataList)
        panel->UpdateObject(ObserverCmd::AddColData, column);
}
