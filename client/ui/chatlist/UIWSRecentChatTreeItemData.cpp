#include "UIWSRecentChatTreeItemData.h"
#include "ui_UIWSRecentChatTreeItemData.h"

namespace {
const QString kRecentRowStyle = QStringLiteral("background-color: rgba(255, 255, 255,0);");
} // namespace

UIWSRecentChatTreeItemData::UIWSRecentChatTreeItemData(QWidget* parent)
    : UIWSChatRowBase(parent)
{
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
    // By when the activity came: the wall clock may have been set back.
    return m_active.IsAfter(other->m_active);
}

void UIWSRecentChatTreeItemData::UpdateMessageTime()
{
    const ChatMoment now = ChatMoment::Now();
    m_active = now;
    m_received = now;
    SetTimeText(now.Shown());
    emit S_ActiveTimeChanged(m_id);
    SetNoReplyState(false);
}

void UIWSRecentChatTreeItemData::ClearUnreadNumber()
{
    SetUnreadNumber(0);
    // A row without its form has no sheet yet; the form's making sets it.
    if (m_ui)
        SetStyleOf(this, kRecentRowStyle);
}

void UIWSRecentChatTreeItemData::Clear()
{
    UIWSChatRowBase::Clear();
    ClearUnreadNumber();
}

void UIWSRecentChatTreeItemData::ComeInSight()
{
    // A hidden list places its rows too; they wait until it shows.
    if (!m_ui && isVisible())
        MakeForm();
}

void UIWSRecentChatTreeItemData::showEvent(QShowEvent* event)
{
    // Out of sight (made ahead, or below the fold) it waits until the list
    // places it where it shows.
    const QWidget* area = parentWidget();
    if (!m_ui && (!area || geometry().intersects(area->rect())))
        MakeForm();
    UIWSChatRowBase::showEvent(event);
}

void UIWSRecentChatTreeItemData::MakeForm()
{
    // The form sizes its row; a row the list placed keeps its place.
    const bool placed = testAttribute(Qt::WA_Resized);
    const QRect place = geometry();
    m_ui = new Ui::UIWSRecentChatTreeItemData;
    m_ui->setupUi(this);
    if (placed)
        setGeometry(place);
    SetStyleOf(this, kRecentRowStyle);
    AttachWidgets(m_ui->m_bgBigIconWdiget, m_ui->m_noreplayBk, m_ui->m_deviceIcon, m_ui->m_lName, m_ui->m_lTime);
    ShowKeptState();
    // Made in a row already showing: its widgets show now, not a turn later
    // as the layout would have them.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && !(child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide)))
            child->show();
    }
}
