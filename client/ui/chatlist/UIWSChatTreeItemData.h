#pragma once

#include "UIWSChatRowBase.h"

class QTimer;
class QToolButton;
class UIChatCloseFlow;

// A row of the edition-4 open-chat list: source picture, name, time, last
// message, unread badge and close button. Shows the no-reply marker 5 s after
// an unanswered visitor message and asks for the removal of an ended chat
// after the agent's "chatautoclear" minutes.
//
// The row draws its parts itself, placed as its form's labels were; only
// the close button is a widget. Each widget of a row costs some kilobytes
// of style caches under the application's style sheet, a row stays for as
// long as its chat, and a crowd brings hundreds.
class UIWSChatTreeItemData : public UIWSChatRowBase
{
    Q_OBJECT
public:
    explicit UIWSChatTreeItemData(QWidget* parent = nullptr);
    ~UIWSChatTreeItemData() override;

    // The close button's look, set once on the rows' parent by the list: a
    // sheet of each button's own was parsed for every row.
    static QString ListStyle();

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

    // The last message as shown, and the badge's text (empty while hidden).
    QString ShownMessage() const { return m_message; }
    QString MessageTip() const { return m_messageTip; }
    QString ShownUnread() const;
    QToolButton* CloseButton() const { return m_closeBtn; }

    static QString MessageText(const QString& content);
    static QString UnreadText(int n);

    // Null until first needed.
    QTimer* NoReplyTimer() const { return m_noReplyTimer; }
    QTimer* AutoClearTimer() const { return m_autoClearTimer; }

signals:
    void S_UnReadMessageNumberChanged(QString id, int n);
    void S_MessageContentChanged(QString id, QString message);
    void S_NoReplyStateChanged(QString id, bool isNoReply);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void KeptStateChanged() override;

private slots:
    void R_OnCloseClick();
    void R_NoReplyMsg();
    void R_OnAutoChatClear();
    void R_Close();

private:
    void SetAutoClearTimer(int state);
    // "chatautoclear" in ms; 0 when the removal is off or the value unusable.
    static int AutoClearMs();
    void MakeCloseButton();
    // Places the parts as the form's layout placed its widgets.
    void LayParts();
    void PaintPicture(QPainter* painter);
    void PaintTexts(QPainter* painter);
    // The time label's font: its own 8 pt, unless a style sheet sets the size.
    QFont TimeFont() const;
    QRect DevicePlace() const;
    QString ToolTipAt(const QPoint& pos, QRect* area) const;

    UIChatCloseFlow* m_closeFlow;
    QToolButton* m_closeBtn = nullptr;
    QTimer* m_noReplyTimer = nullptr;
    QTimer* m_autoClearTimer = nullptr;
    int m_noReplySeconds = 5;
    QString m_message;
    QString m_messageTip;
    bool m_closeShown = true;
    bool m_partsDirty = true;
    QRect m_pictureRect;
    QRect m_nameRect;
    QRect m_timeRect;
    QRect m_messageRect;
    QRect m_badgeRect;
    QRect m_closeRect;
};
