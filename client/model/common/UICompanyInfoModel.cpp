/*
 * Keeps the single record behind the company strip and turns bus signals into counter refreshes on
 * it. The constructor wires the signals, but the refreshes do nothing until InitCompanyInfo has
 * created the shared record, so that call must come first. Most slots ignore their arguments: they
 * name which counter is stale, and a refresh rereads it from the data services, then sends an
 * update to the observers. The view count is the exception, as it is counted here and only raised
 * to the stored figure when company information arrives.
 */
#include "UICompanyInfoModel.h"
#include "ObserverCommands.h"

#include "CommInfo.h"
#include "CommonSignalController.h"
#include "DbUiConversationService.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"
#include "DbUiSystemConfigService.h"
#include "DbUiVisitorService.h"
#include "DbUiWaitVisitorService.h"
#include "LogHelper.h"
#include "MCompanyInfoData.h"
#include "SessionService.h"
#include "UIUserInfo.h"

namespace {

DbUiService* CompanyData()
{
    return DbUiService::GetInstance();
}

} // namespace

UICompanyInfoModel::UICompanyInfoModel()
{
    CommonSignalController* bus = CommonSignalController::GetInstance();
    using M = UICompanyInfoModel;
    using B = CommonSignalController;
    connect(bus, &B::S_AddVisitor, this, &M::R_AddVisitor);
    connect(bus, &B::S_AddChat, this, &M::R_AddChat);
    connect(bus, &B::S_DelChat, this, &M::R_DelChat);
    connect(bus, &B::S_OnChatItemCloseClicked, this, &M::R_OnChatItemCloseClicked);
    connect(bus, &B::S_CloseChat, this, &M::R_CloseChat);
    connect(bus, &B::S_CreateTempChat, this, &M::R_CreateTempChat);
    connect(bus, &B::S_CreateTransferChat, this, &M::R_CreateTransferChat);
    connect(bus, &B::S_ReceiveChatCloseMsg, this, &M::R_ReceiveChatCloseMsg);
    connect(bus, &B::S_GetWaitQueueEnd, this, &M::R_GetWaitQueueEnd);
    connect(bus, &B::S_AddWaitQueueInfo, this, &M::R_AddWaitQueueInfo);
    connect(bus, &B::S_RemoveWaitQueueInfoByVid, this, &M::R_RemoveWaitQueueInfoByVid);
    connect(bus, &B::S_AddVisitorInfo, this, &M::R_AddVisitorInfo);
    connect(bus, &B::S_GetCompanyInfoEnd, this, &M::R_GetCompanyInfoEnd);
    connect(bus, &B::S_GetCurrentChatEnd, this, &M::R_GetCurrentChatEnd);
}

UICompanyInfoModel::~UICompanyInfoModel()
{
    // The record is not deleted on the spot but when control returns to its thread's event loop.
    if (m_info)
        m_info->deleteLater();
}

// Calling this again creates nothing and rereads nothing: the existing record is announced once
// more with its current counters and the account texts it was first given.
void UICompanyInfoModel::InitCompanyInfo()
{
    if (!m_info) {
        m_info = new MCompanyInfoData();
        m_info->SetViewCount(QStringLiteral("0"));
        m_info->SetVisitorCount(QStringLiteral("0"));
        m_info->SetChatCount(QStringLiteral("0"));
        m_info->SetQueueCount(QStringLiteral("0"));
        // No logged-in user (a failed session) leaves the account texts empty.
        if (UIUserInfo* user = SessionService::GetInstance()->UserInfo()) {
            m_info->SetCompanyId(user->CompanyId());
            m_info->SetUserId(user->UserId());
            m_info->SetRealName(user->RealName());
        } else {
            LogHelper::GetInstance()->WriteLog(__FILE__, __LINE__,
                                               QStringLiteral("company information without a logged-in user"));
        }
        m_info->SetCurrentVersion(CompanyData()->SystemConfigService()->GetCurrentVersion());
    }
    NotifyObject(ObserverCmd::Init, m_info);
}

// Added, transferred and closed chats can all share this method because the sizes are read afresh
// instead of being moved up or down by one. A repeated signal therefore cannot skew the text.
void UICompanyInfoModel::RefreshChatCount()
{
    if (!m_info)
        return;
    DbUiConversationService* chats = CompanyData()->ConversationService();
    // With sizes 3 and 5 the text becomes "3/5".
    m_info->SetChatCount(QStringLiteral("%1/%2").arg(chats->GetChatSize()).arg(chats->GetALLCacheChatSize()));
    NotifyObject(ObserverCmd::Update, m_info);
}

// The two numbers behave differently: the visitor count is reread, while the view count grows by 1
// on each call, also when a visitor is reported twice.
void UICompanyInfoModel::RefreshVisitorCount()
{
    if (!m_info)
        return;
    // The count is kept as text, so "41" is parsed, raised and stored as "42". Text that is no
    // number parses as 0 and would give "1".
    m_info->SetViewCount(QString::number(m_info->GetViewCount().toLongLong() + 1));
    m_info->SetVisitorCount(QString::number(CompanyData()->VisitorService()->GetVisitorInfoCount()));
    NotifyObject(ObserverCmd::Update, m_info);
}

void UICompanyInfoModel::RefreshQueueCount()
{
    if (!m_info)
        return;
    m_info->SetQueueCount(QString::number(CompanyData()->WaitVisitorInfoService()->GetQueueVisitorCount()));
    NotifyObject(ObserverCmd::Update, m_info);
}

void UICompanyInfoModel::R_AddVisitor(UIVisitorInfo)
{
    RefreshVisitorCount();
}

void UICompanyInfoModel::R_AddVisitorInfo(UIVisitorInfo*)
{
    RefreshVisitorCount();
}

void UICompanyInfoModel::R_AddChat(UIChatInfo)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_DelChat(QString, QString)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_OnChatItemCloseClicked(QString, QString)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_CloseChat(MChatItemData*)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_CreateTempChat(UIChatInfo*)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_CreateTransferChat(UIChatInfo*, QString)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_ReceiveChatCloseMsg(QString, QString, QString)
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_GetCurrentChatEnd()
{
    RefreshChatCount();
}

void UICompanyInfoModel::R_GetWaitQueueEnd()
{
    RefreshQueueCount();
}

void UICompanyInfoModel::R_AddWaitQueueInfo(UIWaitVisitorInfo*)
{
    RefreshQueueCount();
}

void UICompanyInfoModel::R_RemoveWaitQueueInfoByVid(QString)
{
    RefreshQueueCount();
}

void UICompanyInfoModel::R_GetCompanyInfoEnd()
{
    // An answer that arrives before InitCompanyInfo is dropped, as there is no record to hold it.
    if (!m_info)
        return;
    CommInfo* company = CompanyData()->PersonalConfigService()->GetCompanyInfoSetting();
    const qlonglong current = m_info->GetViewCount().toLongLong();
    if (company) {
        const qlonglong stored = company->GetValueByKey(QStringLiteral("viewCount")).toLongLong();
        // The larger number wins, so the shown count never drops here. A stored 120 replaces a
        // current 7, whereas a stored 5 leaves the 7 alone. A stored text that is no number counts
        // as 0.
        if (stored > current)
            m_info->SetViewCount(QString::number(stored));
    }
    NotifyObject(ObserverCmd::Update, m_info);
}
