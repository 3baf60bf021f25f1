#include "UIWSRecentChatTreeItemData.h"
#include "ui_UIWSRecentChatTreeItemData.h"

UIWSRecentChatTreeItemData::UIWSRecentChatTreeItemData(QWidget* parent)
    : UIWSChatRowBase(parent)
    , m_ui(new Ui::UIWSRecentChatTreeItemData)
{
    m_ui->setupUi(this);
    AttachWidgets(m_ui->m_bgBigIconWdiget, m_ui->m_noreplayBk, m_ui->m_deviceIcon, m_ui->m_lName, m_ui->m_lTime);
    SetUnreadNumber(0);
    SetNoReplyState(false);
}

UIWSRecentChatTreeItemData::~UIWSRecentChatTreeItemData()
{
    delete m_ui;
}

bool UIWSRecentChatTreeItemData::IsSortBefore(const UIWSRecentChatTreeItemData* other) const
{
    if (!other)
        return false;
    // As times: in milliseconds a local time asks for the time zone each time.
    return m_activeTime > other->m_activeTime;
}

void UIWSRecentChatTreeItemData::UpdateMessageTime()
{
    const QDateTime now = QDateTime::currentDateTime();
    m_activeTime = now;
    m_receiveMessageTime = now;
    SetTimeText(now);
    emit S_ActiveTimeChanged(m_id);
    SetNoReplyState(false);
}

void UIWSRecentChatTreeItemData::ClearUnreadNumber()
{
    SetUnreadNumber(0);
    SetStyleOf(this, QStringLiteral("background-color: rgba(255, 255, 255,0);"));
}

void UIWSRecentChatTreeItemData::Clear()
{
    UIWSChatRowBase::Clear();
    ClearUnreadNumber();
}
