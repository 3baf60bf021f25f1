#include "UIChatCloseFlow.h"

#include "ClientEnums.h"

#include "IUIChatCloseGate.h"
#include "UIChatSummaryWnd.h"
#include "UIMessageBox.h"

#include "DataEnums.h"
#include "DbUiPersonalConfigService.h"
#include "DbUiService.h"

UIChatCloseFlow::UIChatCloseFlow(QObject* parent)
    : QObject(parent)
{
}

int UIChatCloseFlow::SummaryStatus()
{
    // Read at every step: a change while the window is open counts at its result.
    return int(DbUiService::GetInstance()->PersonalConfigService()->SummarizeStatus());
}

void UIChatCloseFlow::Start(const QString& userId, const QString& chatId, int itemType, int chatState)
{
    m_chatId = chatId;
    if (itemType != E_CHATITEMTYPE_VISITOR || (chatState != E_CHATITEM_CHAT && chatState != E_CHATITEM_CLOSED)) {
        emit S_Close();
        return;
    }
    // An agent who may not end the chat is refused before he writes a summary.
    IUIChatCloseGate* gate = IUIChatCloseGate::Instance();
    if (gate && !gate->MayCloseChatRow(userId, chatId, chatState == E_CHATITEM_CLOSED))
        return;
    switch (SummaryStatus()) {
    case E_SUMMARIZE_NONE:
        emit S_Close();
        break;
    case E_SUMMARIZE_SHOW:
        ShowSummaryWnd();
        break;
    case E_SUMMARIZE_ASK: {
        auto* box = new UIMessageBox(nullptr);
        box->setWindowTitle(QStringLiteral("提示"));
        box->SetContent(QStringLiteral("是否对该对话进行总结？"));
        box->SetCancelBtnVisible(true);
        connect(box, &UIMessageBox::S_ResultOK, this, &UIChatCloseFlow::R_SummaryResultOK);
        // Deleted by exec itself (delete-on-close).
        box->exec();
        break;
    }
    default:
        break;
    }
}

void UIChatCloseFlow::ShowSummaryWnd()
{
    auto* wnd = new UIChatSummaryWnd(nullptr);
    connect(wnd, &UIChatSummaryWnd::S_Result, this, &UIChatCloseFlow::R_SummaryResult);
    wnd->SetChatId(m_chatId);
    wnd->show();
}

void UIChatCloseFlow::R_SummaryResultOK(bool ok)
{
    if (SummaryStatus() != E_SUMMARIZE_ASK)
        return;
    if (ok)
        ShowSummaryWnd();
    else
        emit S_Close();
}

void UIChatCloseFlow::R_SummaryResult(bool ok)
{
    const int status = SummaryStatus();
    if (status != E_SUMMARIZE_SHOW && status != E_SUMMARIZE_ASK)
        return;
    // A summary that failed (or was cancelled) keeps the chat open.
    if (ok)
        emit S_Close();
}
