#pragma once

#include "IUIObserverImp.h"
#include "JsVisitorPageInfo.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QMap>
#include <QString>
#include <QWidget>

class JsNewChatHelper;
class MChatItemData;
class MFontData;
class MMessageItemData;
class QTimer;
class UIWebView;

namespace Ui {
class UIChatRecordWidgetPanel;
}

// The chat area: one web view with its own chat page and bridge per open chat,
// made when the chat is first shown, only the selected one visible, and a
// default view when no chat is selected.
// It turns the transcript model's notifications into calls of the pages.
class UIChatRecordWidgetPanel : public QWidget, public IUIObserverImp
{
    Q_OBJECT

public:
    explicit UIChatRecordWidgetPanel(QWidget* parent = nullptr);
    ~UIChatRecordWidgetPanel() override;

    void UpdateObject(QString type, QObject* info) override;
    void UpdateValue(QString type, QString value) override;

    void SetChatFont(const QFont& font, int side);
    void SetChatFontColor(const QColor& color, int side);

    virtual void SelectChatRecordView(MChatItemData* item);

    UIWebView* CurrentView() const { return m_currentView; }
    UIWebView* DefaultView() const;
    int ViewsCreated() const { return m_viewsCreated; }
    int PageCount() const { return m_pageMap.size(); }

    // The visitor details of a visitor or monitored chat's page, from the data
    // library's chat record (completed from the visitor record) or the visitor
    // record alone. False when the item gets none.
    static bool BuildVisitorInfo(MChatItemData* item, JsVisitorPageInfo* info, QMap<QString, QString>* extra);
    // "%1%2" of the parts that name the place: province and city win over the country.
    static QString ComposeLocation(const QString& country, const QString& province, const QString& city);

public slots:
    void R_CurrentTabPageChanged(E_TABTYPE oldType, E_TABTYPE curType);
    void R_LogTimeOut();

protected:
    void resizeEvent(QResizeEvent* event) override;

    UIWebView* FindChatView(const QString& key) const;
    // The chat's view, made (and its page loaded) when first asked for.
    UIWebView* EnsureChatView(const QString& key);
    JsNewChatHelper* FindChatPage(const QString& key) const;
    bool HasChatItem(const QString& key) const;
    QString FindKeyOfView(UIWebView* view) const;
    void RemoveChatPage(const QString& key);

    // Hides the current view and shows the given one (the default view for null).
    void ShowView(UIWebView* view);
    void HideCurrentView();

    void UpdateChatItem(MChatItemData* item);
    void NotifyJsChat(MChatItemData* item);
    // The chat-record result of an item whose page exists.
    virtual void ShowChatRecordResult(JsNewChatHelper* page, MChatItemData* item);
    // Whether a closed chat that left the chat list loses its page object.
    virtual bool DropsPageOnClose() const { return true; }

    // For the panels that show only some chats: passes on item commands for the
    // items ShowsChatItem accepts, message commands for chats that have a page
    // here and the panel-wide commands always. False for any other command.
    bool UpdateFilteredObject(const QString& type, QObject* info);
    virtual bool ShowsChatItem(MChatItemData* item) const;
    bool HasChatPage(MMessageItemData* message) const;

private:
    void AddChatRecordView(MChatItemData* item);
    void InitChatPage(JsNewChatHelper* page, MChatItemData* item);
    void SendVisitorInfo(JsNewChatHelper* page, MChatItemData* item);
    void AddChatStateLines(JsNewChatHelper* page, MChatItemData* item, const QDateTime& at = QDateTime());
    void ShowDefaultView();
    void RemoveChatRecordView(const QString& key);
    void AddTransferHistory(MChatItemData* item);
    void ShowTransferMessages(JsNewChatHelper* page, MChatItemData* item);
    void ShowSendMessage(MMessageItemData* message);
    void ShowReceiveMessage(MMessageItemData* message);
    void ApplyFontData(MFontData* font);
    void ApplyBubbleSetting();
    static bool IsBubbleOn();
    QString ChatPagePath() const;

    Ui::UIChatRecordWidgetPanel* m_ui;
    UIWebView* m_currentView = nullptr;
    QMap<QString, UIWebView*> m_viewMap;
    QMap<QString, JsNewChatHelper*> m_pageMap;
    // The address each chat's page loads once its view is made.
    QMap<QString, QString> m_sourceMap;
    QFont m_agentFont;
    QFont m_visitorFont;
    QColor m_agentColor;
    QColor m_visitorColor;
    QTimer* m_logTimer = nullptr;
    int m_viewsCreated = 0;
    // Only its keys are read: which items got a view.
    QMap<QString, MChatItemData*> m_chatItemMap;
    // Handed-over lines of chats whose whole record is on its way, by item key.
    QMap<QString, QString> m_heldHistory;
};
