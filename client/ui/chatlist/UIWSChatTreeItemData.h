#pragma once

#include "UIWSChatRowBase.h"

class QTimer;
class UIChatCloseFlow;

namespace Ui {
class UIWSChatTreeItemData;
}

// A row of the edition-4 open-chat list: source picture, name, time, last
// message, unread badge and close button. Shows the no-reply marker 5 s after
// an unanswered visitor message and asks for the removal of an ended chat
// after the agent's "chatautoclear" minutes.
class UIWSChatTreeItemData : public UIWSChatRowBase
{
    Q_OBJECT
public:
    explicit UIWSChatTreeItemData(QWidget* parent = nullptr);
    ~UIWSChatTreeItemData() override;

    void SetChatState(int state) override;
    // Also stops the row's timers and shows its close button again.
    void Clear() override;
    void SetCloseButtonVisible(bool visible);
    // Whether this row goes above other for the list's sort type (1 creation,
    // 2 last received message, 3 last activity); running chats above ended ones.
    bool IsSortBefore(const UIWSChatTreeItemData* other, int sortType) const;

    void UpdateMessageTime();
    void ClearUnreadNumber() override;
    void AddUnreadMessage(const QString& content);
    void SetLastMessage(const QString& content);
    void SetMessageContent(const QString& content) override;
    void SetUnreadNumber(int n);
    void SetNoReplyTimer(bool start);
    void SetNoReplyState(bool on) override;

    static QString MessageText(const QString& content);
    static QString UnreadText(int n);

    // Null until first needed.
    QTimer* NoReplyTimer() const { return m_noReplyTimer; }
    QTimer* AutoClearTimer() const { return m_autoClearTimer; }

signals:
    void S_UnReadMessageNumberChanged(QString id, int n);
    void S_MessageContentChanged(QString id, QString message);
    void S_NoReplyStateChanged(QString id, bool isNoReply);

private slots:
    void R_OnCloseClick();
    void R_NoReplyMsg();
    void R_OnAutoChatClear();
    void R_Close();

private:
    void SetAutoClearTimer(int state);
    // "chatautoclear" in ms; 0 when the removal is off or the value unusable.
    static int AutoClearMs();

    Ui::UIWSChatTreeItemData* m_ui;
    UIChatCloseFlow* m_closeFlow;
    QTimer* m_noReplyTimer = nullptr;
    QTimer* m_autoClearTimer = nullptr;
    int m_noReplySeconds = 5;
};
