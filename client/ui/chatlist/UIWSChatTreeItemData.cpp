#include "UIWSChatTreeItemData.h"

#include "UIPlainText.h"
#include "ui_UIWSChatTreeItemData.h"

#include "IUIController.h"
#include "UIChatCloseFlow.h"

#include "LogHelper.h"

#include <QTimer>

#include <climits>

namespace {
const int kMessageLimit = 10;
const QString kRowStyle = QStringLiteral("background-color: rgba(255, 255, 255,0);");
const QString kBadgeStyle =
    QStringLiteral("border-image: url(:/Resources/Ws/noread.png);image: none;color: rgb(255, 255, 255);");
} // namespace

UIWSChatTreeItemData::UIWSChatTreeItemData(QWidget* parent)
    : UIWSChatRowBase(parent)
    , m_ui(new Ui::UIWSChatTreeItemData)
    , m_closeFlow(new UIChatCloseFlow(this))
{
    m_ui->setupUi(this);
    AttachWidgets(m_ui->m_bgBigIconWdiget, m_ui->m_noreplayBk, m_ui->m_deviceIcon, m_ui->m_lName, m_ui->m_lTime);
    connect(m_ui->m_closeBtn, &QToolButton::clicked, this, &UIWSChatTreeItemData::R_OnCloseClick);
    connect(m_closeFlow, &UIChatCloseFlow::S_Close, this, &UIWSChatTreeItemData::R_Close);
    m_ui->m_closeBtn->setVisible(true);
    SetUnreadNumber(0);
    SetNoReplyState(false);
}

UIWSChatTreeItemData::~UIWSChatTreeItemData()
{
    delete m_ui;
}

void UIWSChatTreeItemData::SetChatState(int state)
{
    m_chatState = state;
    if (m_itemType == E_CHATITEMTYPE_VISITOR) {
        SetSearchEngineIcon(m_searchEngineId);
        SetAutoClearTimer(state);
    }
    SetDeviceIcon(m_device);
}

void UIWSChatTreeItemData::Clear()
{
    // A timer left running would mark or remove the next chat of the row.
    if (m_noReplyTimer)
        m_noReplyTimer->stop();
    if (m_autoClearTimer)
        m_autoClearTimer->stop();
    UIWSChatRowBase::Clear();
    m_ui->m_noreadMessageLabel->setToolTip(QString());
    SetUnreadNumber(0);
    SetStyleOf(this, kRowStyle);
    m_ui->m_closeBtn->setVisible(true);
}

void UIWSChatTreeItemData::SetCloseButtonVisible(bool visible)
{
    m_ui->m_closeBtn->setVisible(visible);
}

bool UIWSChatTreeItemData::IsSortBefore(const UIWSChatTreeItemData* other, int sortType) const
{
    if (!other)
        return false;
    const bool ended = m_chatState == E_CHATITEM_CLOSED;
    const bool otherEnded = other->m_chatState == E_CHATITEM_CLOSED;
    if (ended != otherEnded)
        return otherEnded;
    // Compared as times, not as milliseconds: turning a local time into
    // milliseconds asks the system for its time zone each time, and a row's
    // place is found by comparing it with each row above.
    switch (sortType) {
    case 1:
        return m_createTime > other->m_createTime;
    case 2:
        return m_receiveMessageTime > other->m_receiveMessageTime;
    case 3:
        return m_activeTime > other->m_activeTime;
    default:
        return false;
    }
}

void UIWSChatTreeItemData::UpdateMessageTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_activeTime = now;
    m_receiveMessageTime = now;
    SetTimeText(now);
}

QString UIWSChatTreeItemData::MessageText(const QString& content)
{
    return content.size() > kMessageLimit ? content.left(kMessageLimit) + QStringLiteral("...") : content;
}

void UIWSChatTreeItemData::SetMessageContent(const QString& content)
{
    UIPlainText::Set(m_ui->m_noreadMessageLabel, MessageText(content), UIPlainText::kTextChars);
}

QString UIWSChatTreeItemData::UnreadText(int n)
{
    return n >= 10 ? QStringLiteral("9+") : QString::number(n);
}

void UIWSChatTreeItemData::SetUnreadNumber(int n)
{
    QLabel* badge = m_ui->m_noreadMessageNumberLabel;
    if (n == 0) {
        m_unreadNumber = 0;
        badge->hide();
        SetStyleOf(badge, kBadgeStyle);
        return;
    }
    m_unreadNumber = n;
    badge->setText(UnreadText(n));
    badge->show();
}

void UIWSChatTreeItemData::ClearUnreadNumber()
{
    SetUnreadNumber(0);
    SetStyleOf(this, kRowStyle);
    emit S_UnReadMessageNumberChanged(m_id, 0);
}

void UIWSChatTreeItemData::AddUnreadMessage(const QString& content)
{
    const int count = m_unreadNumber < INT_MAX ? m_unreadNumber + 1 : m_unreadNumber;
    SetUnreadNumber(count);
    SetMessageContent(content);
    emit S_UnReadMessageNumberChanged(m_id, count);
    emit S_ActiveTimeChanged(m_id);
    emit S_MessageTimeChanged(m_id);
    emit S_MessageContentChanged(m_id, content);
}

void UIWSChatTreeItemData::SetNoReplyTimer(bool start)
{
    if (!start) {
        if (m_noReplyTimer)
            m_noReplyTimer->stop();
        SetNoReplyIconStyle(QString());
        return;
    }
    if (!m_noReplyTimer) {
        m_noReplyTimer = new QTimer(this);
        m_noReplyTimer->setInterval(m_noReplySeconds * 1000);
        connect(m_noReplyTimer, &QTimer::timeout, this, &UIWSChatTreeItemData::R_NoReplyMsg);
    }
    // The seconds count from the first unanswered message.
    if (!m_noReplyTimer->isActive())
        m_noReplyTimer->start();
}

void UIWSChatTreeItemData::R_NoReplyMsg()
{
    emit S_NoReplyStateChanged(m_id, true);
    SetNoReplyState(true);
}

void UIWSChatTreeItemData::SetNoReplyState(bool on)
{
    // The marker shows once per start of the timer.
    if (on && m_noReplyTimer)
        m_noReplyTimer->stop();
    UIWSChatRowBase::SetNoReplyState(on);
}

void UIWSChatTreeItemData::SetLastMessage(const QString& content)
{
    emit S_NoReplyStateChanged(m_id, false);
    emit S_ActiveTimeChanged(m_id);
    emit S_MessageContentChanged(m_id, content);
    SetNoReplyState(false);
    SetMessageContent(content);
    m_activeTime = QDateTime::currentDateTime();
}

int UIWSChatTreeItemData::AutoClearMs()
{
    const QString value =
        UISingleton<IUIController>::GetInstance()->GetConfigValue(QStringLiteral("chatautoclear"), QString());
    if (value.isEmpty())
        return 0;
    bool ok = false;
    const int minutes = value.toInt(&ok);
    // A broken value must not remove the row at once: it turns the removal off.
    if (!ok || minutes <= 0 || minutes > INT_MAX / 60000) {
        LogHelper::GetInstance()->WriteErrorLog(QStringLiteral("UIWSChatTreeItemData"), __LINE__,
                                                QStringLiteral("chatautoclear \"%1\" is no usable number of minutes; "
                                                               "ended chats are not cleared")
                                                    .arg(value));
        return 0;
    }
    return minutes * 60000;
}

void UIWSChatTreeItemData::SetAutoClearTimer(int state)
{
    if (state != E_CHATITEM_CLOSED)
        return;
    if (!m_autoClearTimer) {
        const int interval = AutoClearMs();
        if (interval <= 0)
            return;
        m_autoClearTimer = new QTimer(this);
        m_autoClearTimer->setInterval(interval);
        connect(m_autoClearTimer, &QTimer::timeout, this, &UIWSChatTreeItemData::R_OnAutoChatClear);
    }
    if (!m_autoClearTimer->isActive())
        m_autoClearTimer->start();
}

void UIWSChatTreeItemData::R_OnAutoChatClear()
{
    m_autoClearTimer->stop();
    R_Close();
}

void UIWSChatTreeItemData::R_OnCloseClick()
{
    m_closeFlow->Start(m_id, m_chatId, m_itemType, m_chatState);
}

void UIWSChatTreeItemData::R_Close()
{
    emit S_CloseClicked(m_id, EUSERTYPE(m_itemType), ECHATITEMSTATE(m_chatState));
}
