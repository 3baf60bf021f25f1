/*
 * Shows colleague departments and their reachable members as a tree of radio rows and emits the
 * chosen id for a chat transfer. FillTree builds the tree once, in the constructor, from the
 * shared contact cache. A click on a tree item or on a radio button ends in S_ItemClicked, which
 * goes to every row so that the rows can agree on one choice. Confirming reads the tree's current
 * item, not the radio buttons, so the two have to be kept in step.
 */
#include "UITransitDialogueWnd.h"
#include "ui_UITransitDialogueWnd.h"

#include "MContactItemData.h"
#include "UICommonDataModel.h"
#include "UIPlainText.h"
#include "UIRadioItem.h"
#include "UISingleton.h"

namespace {
const QString kTransitFolderOpen = QStringLiteral("image: url(:/Resources/Image/folder_open.png);");

// An empty result means the status has no icon; AddMembers relies on that to leave the colleague
// out.
QString PresenceIcon(int status)
{
    switch (status) {
    case 1: return QStringLiteral(":/Resources/Image/a_online_state.png");
    case 2: return QStringLiteral(":/Resources/Image/a_busy_state.png");
    case 3: return QStringLiteral(":/Resources/Image/a_leave_state.png");
    default: return QString();
    }
}
} // namespace

UITransitDialogueWnd::UITransitDialogueWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UITransitDialogueWnd)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowCloseButtonHint));
    setWindowModality(Qt::ApplicationModal);
    m_ui->setupUi(this);
    FillTree();
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UITransitDialogueWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UITransitDialogueWnd::R_OnCancelClick);
}

UITransitDialogueWnd::~UITransitDialogueWnd()
{
    delete m_ui;
}

void UITransitDialogueWnd::SetVisitorId(const QString& vid)
{
    m_visitorId = vid;
}

// Null for a null item or one without a radio row, so callers test the result instead of the item.
UIRadioItem* UITransitDialogueWnd::RowOf(QTreeWidgetItem* item) const
{
    return item ? qobject_cast<UIRadioItem*>(m_ui->m_treeView->itemWidget(item, 0)) : nullptr;
}

// Wires the row both ways: it hears the dialog's broadcast of the chosen id and reports clicks on
// its own button. The row starts without a parent; setItemWidget hands it to the tree, which
// deletes it.
UIRadioItem* UITransitDialogueWnd::AddRow(QTreeWidgetItem* item, const QString& iconStyle, const QString& text,
                                          const QString& id)
{
    auto* row = new UIRadioItem(nullptr);
    connect(this, &UITransitDialogueWnd::S_ItemClicked, row, &UIRadioItem::R_ItemClicked);
    connect(row, &UIRadioItem::S_RadioItemClicked, this, &UITransitDialogueWnd::R_RadioItemClicked);
    row->SetChecked(false);
    row->SetIconStyle(iconStyle);
    // Every row names a colleague or a department.
    row->SetText(UIPlainText::Name(text));
    row->SetId(id);
    m_ui->m_treeView->setItemWidget(item, 0, row);
    return row;
}

// Adds one child row for each reachable colleague of the department. A status that is not a number
// is treated like an unknown one: no icon, no row.
void UITransitDialogueWnd::AddMembers(QTreeWidgetItem* groupItem, const QString& departmentId)
{
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    QList<MContactItemData*> members = cache->GetColleagueMemberListByGroupID(departmentId);
    for (MContactItemData* member : members) {
        if (!member)
            continue;
        bool ok = false;
        const int status = member->GetValueByKey(QStringLiteral("Status")).toInt(&ok);
        const QString icon = ok ? PresenceIcon(status) : QString();
        // Only colleagues who are online, busy or away can take a chat.
        if (icon.isEmpty())
            continue;
        const QString userId = member->GetStaticId();
        AddRow(new QTreeWidgetItem(groupItem), QStringLiteral("image: url(%1);").arg(icon), member->GetName(), userId);
        // The new item was appended to the group, so it is the last child.
        m_itemMap.insert(userId, groupItem->child(groupItem->childCount() - 1));
    }
    // The rows hold ids and texts rather than the contact records, so the list can be given back
    // here.
    cache->FreeColleagueMemberList(&members);
}

void UITransitDialogueWnd::FillTree()
{
    QTreeWidget* tree = m_ui->m_treeView;
    connect(tree, &QTreeWidget::itemExpanded, this, &UITransitDialogueWnd::R_OnItemExpanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &UITransitDialogueWnd::R_OnItemCollapsed);
    connect(tree, &QTreeWidget::itemClicked, this, &UITransitDialogueWnd::R_OnItemClicked);
    UICommonDataModel* cache = UISingleton<UICommonDataModel>::GetInstance();
    QMap<QString, MContactItemData*> groups = cache->GetColleagueGroupList();
    for (MContactItemData* group : groups) {
        if (!group)
            continue;
        // Passing the tree as parent makes this a top-level item that the tree owns.
        auto* item = new QTreeWidgetItem(tree);
        AddRow(item, kTransitFolderOpen, group->GetName(), group->GetStaticId());
        m_itemMap.insert(group->GetParentId(), item);
        AddMembers(item, group->GetParentId());
    }
    {
        // While blocked, the tree sends no signals and R_OnItemExpanded does not run; the folders
        // already got the open icon from AddRow.
        const QSignalBlocker blocker(tree);
        tree->expandAll();
    }
    tree->setHeaderHidden(true);
    cache->FreeColleagueGroupMap(&groups);
}

void UITransitDialogueWnd::R_OnItemExpanded(QTreeWidgetItem* item)
{
    if (UIRadioItem* row = RowOf(item))
        row->SetIconStyle(QStringLiteral("image: url(:/Resources/Image/folder_open.png)"));
}

void UITransitDialogueWnd::R_OnItemCollapsed(QTreeWidgetItem* item)
{
    if (UIRadioItem* row = RowOf(item))
        row->SetIconStyle(QStringLiteral("image: url(:/Resources/Image/folder_close.png)"));
}

void UITransitDialogueWnd::R_OnItemClicked(QTreeWidgetItem* item, int)
{
    if (UIRadioItem* row = RowOf(item))
        emit S_ItemClicked(row->GetId());
}

// A click on the radio button lands on the row widget rather than on the tree item, so the item is
// made current here; R_OnOkClick reads the current item. An id without an entry in the map is
// ignored.
void UITransitDialogueWnd::R_RadioItemClicked(QString id)
{
    QTreeWidgetItem* item = m_itemMap.value(id);
    if (!item)
        return;
    m_ui->m_treeView->setCurrentItem(item);
    emit S_ItemClicked(id);
}

void UITransitDialogueWnd::R_OnOkClick()
{
    // Without a chosen row nothing is transferred; the dialog just closes.
    if (UIRadioItem* row = RowOf(m_ui->m_treeView->currentItem()))
        emit S_TransferChat(m_visitorId, row->GetId(), false, QString());
    // Emitted last, after any transfer request, so the opener gets the choice before it closes the
    // dialog.
    emit S_Closed();
}

void UITransitDialogueWnd::R_OnCancelClick()
{
    emit S_Closed();
}
