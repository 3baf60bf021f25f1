#pragma once

#include "BaseJsCommonHelper.h"
#include "JsChatFontSheet.h"
#include "JsChatRecord.h"
#include "JsVisitorPageInfo.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Json {
class Value;
}
class MChatItemData;
class MMessageItemData;
class UITrackInfo;

// The bridge of one chat's transcript page, published as "chatHistory": turns
// the chat's changes into calls of the page's functions.
class JsNewChatHelper : public BaseJsCommonHelper
{
    Q_OBJECT

public:
    JsNewChatHelper();
    ~JsNewChatHelper() override;

    void JsSetUserInfo(const QString& userId, const QString& displayName);
    void JsInit(MChatItemData* item);
    void Load(const QString& path) override;
    // Gives the page its view, made when the chat is first shown, and loads
    // the address into it; the calls made meanwhile wait for the page.
    void AttachWebView(UIWebView* view, const QString& path);

    void AddSendMessage(MMessageItemData* message);
    void AddReceiveMessage(MMessageItemData* message);
    void AddTransferMessages(const QString& hexText);
    void AddSystemInfo(const QString& text);
    void AddSystemLog(const QString& text);
    // Stamped at the given time, or now when none is given.
    void AddChatActionInfo(int action, const QString& name, const QDateTime& at = QDateTime());
    void AddCloseChatInfo(const QString& closeType);
    void SetTakeOver(bool on);

    void JsSetFont(const QFont& font, int userType);
    void JsSetFontColor(const QString& colorName, int userType);
    void JsSetVisitorInfo(const JsVisitorPageInfo& info, const QMap<QString, QString>& extra);
    void SearchRules(UITrackInfo* track);
    void JsCurrentChatRecorder(const QString& chatId, const QString& recordText);
    void JsSetUnread(bool isCurrentWindow, int unreadCount);
    void BubbleFlag(bool bubble);
    void SetVisitorName(const QString& id, const QString& name);
    // The chat page keeps no size: the call waits and runs as the others,
    // but writes nothing and runs no script.
    void OnSizeChanged(int width, int height) override;

    MChatItemData* ChatItem() const { return m_item.get(); }
    bool IsTakeOver() const { return m_takeOver; }

    // Message text as page markup: HTML-escaped, then each emotion key replaced
    // by its picture, in one pass so pictures are never searched again.
    static QString ReplaceEmotions(const QString& text);
    static QString ChatActionLine(int action, const QString& name, const QDateTime& at = QDateTime());
    static QString CloseChatLine(const QString& closeType);

public slots:
    QString GetUserInfo();
    void IsLoadFinished() override;
    QString GetDisplayNameById(QString id) override;
    // The side a sender's lines are drawn on: "customer" the agent himself,
    // "colleague" another agent in a visitor's or a watched chat (who holds
    // it, who handed it over), "visitor" anyone else.
    QString LineSide(QString sendId);
    void OnResetSendFile(QString arg);

private slots:
    // Link clicks of a page with its own address; connected by JsInit only.
    void R_NewsOnLinkClicked(const QUrl& url);

private:
    void SendRecord(const JsChatRecord& record);
    void RunScript(const QString& script) override;
    QString QueuedCall(const QString& queued) const override;
    static QString RecordCall(const JsChatRecord& record);
    // Puts a visitor's plain text line straight into the page, without a
    // script: each script run leaves the page's script engine some KB it
    // keeps. False for lines the page's own function must make (files,
    // pictures, texts it breaks or isolates).
    bool AppendLineDirectly(const JsChatRecord& record, const QString& side);
    // A system line without breaks, isolated names or long runs, straight
    // into the page as AppendLineDirectly does; false for the others.
    bool AppendSystemLineDirectly(const QString& text);
    // Queues a call of the page's function that the client makes itself
    // when it runs (apply), or by its script when that cannot be done: a
    // script's run leaves the page's engine some KB of objects and code it
    // keeps. The script is written only when asked for.
    void CallDirectly(const QString& function, std::function<QString()> script, std::function<bool(UIWebView*)> apply);
    // Queues a font call as the font sheet written whole.
    void CallFontSheet(const QString& function, std::function<QString()> script);
    static QString FontCall(const QFont& font, int userType);
    static QString FontColorCall(const QString& colorName, int userType);
    // A line's sender as the page shows it, asked once per page.
    QString SenderName(const JsChatRecord& record);
    bool FillRecord(MMessageItemData* message, bool received, JsChatRecord* record);
    void SendUserInfo();
    // The record list's texts as the page gets them: message texts and names
    // with mobile numbers hidden, as the lines that arrive live are, and
    // bodies cut (PageBody).
    static void ShownRecords(Json::Value& list);
    void DelegateLinks();

    std::unique_ptr<MChatItemData> m_item;
    bool m_takeOver = false;
    QString m_userId;
    QString m_displayName;
    QMap<QString, QString> m_visitorNames;
    // The names SenderName gave the page now loaded, by sender.
    QMap<QString, QString> m_pageNames;
    // Visitors' lines by the short name queued for them until they are
    // run: a chat not yet shown keeps its lines' records, not their calls.
    QHash<QString, JsChatRecord> m_visitorLines;
    struct DirectCall
    {
        std::function<QString()> script;
        std::function<bool(UIWebView*)> apply;
    };
    // Calls queued by CallDirectly, by their short names.
    QHash<QString, DirectCall> m_directCalls;
    quint64 m_lineNames = 0;
    JsChatFontSheet m_fonts;
};
