/*
 * Lets the probes act on the client's chats by looking up live widgets below the main frame and
 * calling what a click of the agent leads to. The two window styles have separate list panels and
 * models, so the chat calls first settle which style is up and then work with that side alone.
 * Nothing is kept between calls: frame, panel and chat item are looked up each time, and an action
 * whose target is not there yet answers false, so that the caller can try again.
 */
#include "ProbeChats.h"

#include "BaseWnd.h"
#include "MChatItemData.h"
#include "UICardDataWidgetPanel.h"
#include "UIChatRecordModel.h"
#include "UIChatTreeModel.h"
#include "UIChatTreePanel.h"
#include "UIMainController.h"
#include "UIWSChatRecordModel.h"
#include "UIWSChatTreeModel.h"
#include "UIWSChatTreePanel.h"
#include "UIWSMyChatWidget.h"

#include <QToolButton>

namespace ProbeChats {

// The style is told by whether a UIWSMyChatWidget exists anywhere below the frame. Without a main
// frame the answer is false, so ChatRows and AttachToTranscript then turn to the other style's
// models.
bool IsMerchantsWindow()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    return frame && frame->findChild<UIWSMyChatWidget*>();
}

bool ShowChat(const QString& chatId)
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    if (!frame)
        return false;
    if (IsMerchantsWindow()) {
        auto* list = frame->findChild<UIWSChatTreePanel*>();
        // The item comes from the model and the row from the panel; either may be there before the
        // other, so both are checked.
        MChatItemData* item = UISingleton<UIWSChatTreeModel>::GetInstance()->GetChatItemByChatId(chatId);
        if (!list || !item)
            return false;
        list->SelectChatItem(item);
        return true;
    }
    auto* list = frame->findChild<UIChatTreePanel*>();
    MChatItemData* item = UISingleton<UIChatTreeModel>::GetInstance()->GetChatItemByChatId(chatId);
    if (!list || !item)
        return false;
    list->SelectChatItem(item);
    return true;
}

bool CloseEndedChat(const QString& chatId)
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    if (!frame)
        return false;
    const bool merchants = IsMerchantsWindow();
    MChatItemData* item = merchants ? UISingleton<UIWSChatTreeModel>::GetInstance()->GetChatItemByChatId(chatId)
                                    : UISingleton<UIChatTreeModel>::GetInstance()->GetChatItemByChatId(chatId);
    // The state is checked before the close slot is called, so a chat still running is left alone
    // and reported as not closed.
    if (!item || item->GetChatState() != E_CHATITEM_CLOSED)
        return false;
    if (merchants) {
        auto* list = frame->findChild<UIWSChatTreePanel*>();
        if (!list)
            return false;
        list->R_ChatItemCloseClicked(item->GetUserId(), EUSERTYPE(item->GetItemType()), item->GetChatState());
        return true;
    }
    auto* list = frame->findChild<UIChatTreePanel*>();
    if (!list)
        return false;
    list->R_ChatItemCloseClicked(item->GetUserId(), EUSERTYPE(item->GetItemType()), item->GetChatState());
    return true;
}

bool SaveShownCard()
{
    BaseWnd* frame = UIMainController::GetInstance()->GetMainFrame();
    if (!frame)
        return false;
    // Several card panels may exist at once, hidden ones included; the first whose save button
    // could really be clicked is taken, and no other.
    for (UICardDataWidgetPanel* panel : frame->findChildren<UICardDataWidgetPanel*>()) {
        auto* save = panel->findChild<QToolButton*>(QStringLiteral("m_saveBtn"));
        if (panel->isVisible() && save && save->isVisible() && save->isEnabled()) {
            save->click();
            return true;
        }
    }
    return false;
}

int ChatRows()
{
    if (IsMerchantsWindow())
        return UISingleton<UIWSChatTreeModel>::GetInstance()->GetChatItemList().size();
    return UISingleton<UIChatTreeModel>::GetInstance()->GetChatItemList().size();
}

// The model is chosen once, at this call; an observer does not move along if the window style is
// settled later.
void AttachToTranscript(IUIObserver* observer)
{
    if (IsMerchantsWindow())
        UISingleton<UIWSChatRecordModel>::GetInstance()->Attach(observer);
    else
        UISingleton<UIChatRecordModel>::GetInstance()->Attach(observer);
}

} // namespace ProbeChats
