#pragma once

#include "UIModelBase.h"
#include "UISingleton.h"

#include "UIChatInfo.h"
#include "UIVisitorInfo.h"
#include "UIWaitVisitorInfo.h"
#include "MChatItemData.h"

class MCompanyInfoData;

// The account overview of the edition-4 company strip: who is logged in and
// live counters of visits, visitors, chats and the queue. Observers hear
// "INIT" once the record exists and "UPDATE" after every counter refresh.
class UICompanyInfoModel : public UIModelBase, public UISingleton<UICompanyInfoModel>
{
    Q_OBJECT

public:
    UICompanyInfoModel();
    ~UICompanyInfoModel() override;

    void Lazy_RemoveCache(QString, QString, QList<QObject*>) override {}
    void Lazy_RemoveCache(QString, QString, QObject*) override {}
    bool IsCheckByKey(QString, QString, QObject*) override { return true; }

    void InitCompanyInfo();
    MCompanyInfoData* GetCompanyInfo() const { return m_info; }

public slots:
    void R_AddVisitor(UIVisitorInfo info);
    void R_AddChat(UIChatInfo info);
    void R_DelChat(QString chatId, QString vid);
    void R_OnChatItemCloseClicked(QString vid, QString cid);
    void R_CloseChat(MChatItemData* dataObj);
    void R_CreateTempChat(UIChatInfo* pInfo);
    void R_CreateTransferChat(UIChatInfo* pinfo, QString msgData);
    void R_ReceiveChatCloseMsg(QString chatid, QString vid, QString closeType);
    void R_GetWaitQueueEnd();
    void R_AddWaitQueueInfo(UIWaitVisitorInfo* pinfo);
    void R_RemoveWaitQueueInfoByVid(QString fromId);
    void R_AddVisitorInfo(UIVisitorInfo* pinfo);
    void R_GetCompanyInfoEnd();
    void R_GetCurrentChatEnd();

private:
    void RefreshChatCount();
    void RefreshVisitorCount();
    void RefreshQueueCount();

    MCompanyInfoData* m_info = nullptr;
};
