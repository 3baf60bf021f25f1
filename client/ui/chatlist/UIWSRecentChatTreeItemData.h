#pragma once

#include "UIWSChatRowBase.h"

namespace Ui {
class UIWSRecentChatTreeItemData;
}

// A row of the edition-4 recent-chat list: the open-chat row's picture, name
// and time, without message, badge, close button or timers. Its form is made
// when it first shows in sight: the list stays hidden until the agent picks
// its tab, and a form for each chat there cost more than the rest of the
// chat's arrival.
class UIWSRecentChatTreeItemData : public UIWSChatRowBase
{
    Q_OBJECT
public:
    explicit UIWSRecentChatTreeItemData(QWidget* parent = nullptr);
    ~UIWSRecentChatTreeItemData() override;

    // Latest activity first; equal times keep their order.
    bool IsSortBefore(const UIWSRecentChatTreeItemData* other) const;
    void UpdateMessageTime();
    void ClearUnreadNumber() override;
    void Clear() override;
    void SetUnreadNumber(int n) { m_unreadNumber = n; }
    void SetMessageContent(const QString&) override {}
    void ComeInSight() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void MakeForm();

    Ui::UIWSRecentChatTreeItemData* m_ui = nullptr;
};
