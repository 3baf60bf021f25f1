#pragma once

#include "ChatMoment.h"
#include "ClientEnums.h"
#include "DataEnums.h"
#include "UIChatListRow.h"

#include <QDateTime>
#include <QString>

class MChatItemData;
class QLabel;
class UIWSRowPicture;

// What the open-chat and recent-chat rows of edition 4 share: the chat's
// identity and times, the source picture with its device and no-reply
// markers, the name and the time label.
class UIWSChatRowBase : public UIChatListRow
{
    Q_OBJECT
public:
    // Fills the row from a chat item; a null item changes nothing.
    void SetChatItemData(MChatItemData* item);
    // Shows no chat: no ids, times, texts, tips or marks, so a row another
    // chat takes over shows nothing of the one before. Reports nothing.
    virtual void Clear();
    // The pictures of a chat without source or device, set while the row
    // waits: such a chat then restyles nothing as it fills the row.
    void ShowNoChatPictures();
    void SetVisitorName(const QString& name);
    virtual void SetChatState(int state);
    void SetStateIconStyle(const QString& styleSheet);
    void SetTimeText(const QDateTime& time);
    void SetCreateTime(const QDateTime& time) { m_createTime = time; }
    void SetActiveTime(const ChatMoment& time) { m_active = time; }
    void SetReceiveMessageTime(const ChatMoment& time) { m_received = time; }
    QDateTime GetCreateTime() const { return m_createTime; }
    QDateTime GetActiveTime() const { return m_active.Shown(); }
    QDateTime GetReceiveMessageTime() const { return m_received.Shown(); }
    // When the last activity came, as the lists order it.
    ChatMoment GetActiveMoment() const { return m_active; }
    QString GetId() const { return m_id; }
    int GetChatState() const { return m_chatState; }
    int GetUnreadNumber() const { return m_unreadNumber; }
    virtual void ClearUnreadNumber() = 0;
    virtual void SetMessageContent(const QString& content) = 0;
    virtual void SetNoReplyState(bool on);
    virtual void SetTwinkle(bool) {}
    // The list placed the row where it shows.
    virtual void ComeInSight() {}

    // What the row shows, with or without its widgets: the name, the time,
    // the source picture (empty while a style sheet draws it), the device
    // picture (empty when none shows) and the no-reply marker.
    QString ShownName() const { return m_nameShown; }
    QString ShownTime() const { return m_timeText; }
    QString ShownPicture() const { return m_picturePath; }
    QString ShownDevicePicture() const { return m_deviceShown ? m_devicePicture : QString(); }
    bool ShowsNoReply() const;
    // The name's tool tip of a row without widgets, as the name label's.
    QString NameTip() const { return m_nameTip; }

    // The label texts, for any "now": a name longer than 30 characters keeps
    // 28 and three dots, a returning visitor gets "[熟]" in front.
    static QString NameText(const QString& name, int visitorCount);
    static QString TimeText(const QDateTime& time, const QDateTime& now);
    // The picture of a search engine's name: "a_source_<engine>" for the four
    // known ones, else "a_source_unknow".
    static QString SourcePictureName(const QString& engineName);
    static QString PictureVariant(int chatState);

signals:
    void S_MsgNumberChanged(int n);
    void S_CloseClicked(QString id, EUSERTYPE type, ECHATITEMSTATE state);
    void S_ActiveTimeChanged(QString id);
    void S_MessageTimeChanged(QString id);

protected:
    explicit UIWSChatRowBase(QWidget* parent = nullptr);
    // The form's widgets this base draws on. Until they are attached the
    // row keeps what they would show; ShowKeptState puts it on them.
    void AttachWidgets(UIWSRowPicture* picture, QWidget* noReply, QLabel* device, QLabel* name, QLabel* time);
    void ShowKeptState();
    bool HasWidgets() const { return m_name != nullptr; }
    // A row that draws itself shows what it keeps once this is called.
    virtual void KeptStateChanged() {}
    QString PictureSheet() const { return m_pictureSheet; }
    void SetSearchEngineIcon(const QString& engineId);
    void SetDeviceIcon(const QString& device);
    void SetDeviceIconStyle(const QString& style);
    void SetNoReplyIconStyle(const QString& style);
    // Shows the row's pictures for its state.
    void ShowStatePictures();
    // Sets the sheet unless the widget has it already.
    static void SetStyleOf(QWidget* widget, const QString& styleSheet);

    QString m_id;
    QString m_chatId;
    QString m_searchEngineId;
    QString m_device;
    QDateTime m_createTime;
    // The last activity and the visitor's last line: shown by their wall
    // time, ordered by when they came.
    ChatMoment m_active;
    ChatMoment m_received;
    int m_unreadNumber = 0;
    int m_visitorCount = 0;
    int m_chatState = 0;
    int m_itemType = 0;

private:
    void SetTimeLabel(const QString& text);
    static ChatMoment TimeValue(MChatItemData* item, const QString& key, const ChatMoment& now);

    // What the widgets show, kept for a row whose form is made later.
    QString m_nameText;
    QString m_nameShown;
    QString m_timeText;
    QString m_picturePath;
    QString m_pictureSheet;
    QString m_deviceSheet;
    QString m_devicePicture;
    bool m_deviceShown = false;
    QString m_nameTip;
    QString m_noReplySheet;

    UIWSRowPicture* m_picture = nullptr;
    QWidget* m_noReply = nullptr;
    QLabel* m_deviceLabel = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
};
