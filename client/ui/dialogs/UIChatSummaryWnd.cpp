/*
 * Shows the summary categories as a tree of radio rows and saves the chosen path with a note for
 * one chat. FillTree builds the rows through AddRow and AddChildren, which call each other down
 * the levels. A click is sent to the rows as S_ItemClicked with the category's id, while the
 * tree's current item is what CurrentPath reads on saving. The save's answer comes back through
 * the protocol agent and either ends the dialog or leaves it open. SetChatId has to come before a
 * save, since the id is both sent and used to recognise the answer.
 */
#include "UIChatSummaryWnd.h"
#include "ui_UIChatSummaryWnd.h"

#include "UIMessageBox.h"
#include "UIRadioItem.h"

#include "DbUiService.h"
#include "DbUiSummarizeInfoService.h"
#include "IProtocolAgent.h"
#include "UISummarizeInfo.h"

#include <QKeyEvent>
#include <QPointer>

namespace {
const QString kSummaryFolderOpen = QStringLiteral("image: url(:/Resources/Image/folder_open.png);");
const QString kFolderClose = QStringLiteral("image: url(:/Resources/Image/folder_close.png);");
} // namespace

UIChatSummaryWnd::UIChatSummaryWnd(QWidget* parent)
    : QWidget(parent)
    , m_ui(new Ui::UIChatSummaryWnd)
{
    // Keys go to this widget whichever child has the focus, so keyPressEvent has to pass them on
    // itself. The destructor releases the grab.
    grabKeyboard();
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                     | Qt::WindowCloseButtonHint));
    setWindowModality(Qt::ApplicationModal);
    // Closing also deletes the dialog, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);
    m_ui->setupUi(this);
    m_ui->m_okBtn->installEventFilter(this);
    connect(m_ui->m_okBtn, &QToolButton::clicked, this, &UIChatSummaryWnd::R_OnOkClick);
    connect(m_ui->m_cancelBtn, &QToolButton::clicked, this, &UIChatSummaryWnd::R_OnCancelClick);
    m_ui->m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FillTree();

    // Walks down the first children to the first leaf, which becomes the initial choice. With no
    // categories the walk stays at the invisible root and nothing is chosen.
    QTreeWidgetItem* item = m_ui->m_treeView->invisibleRootItem();
    while (item->childCount() > 0)
        item = item->child(0);
    if (item != m_ui->m_treeView->invisibleRootItem()) {
        // Called directly because setting the current item in code does not emit itemClicked, and
        // the rows would not hear of the choice.
        R_OnItemClicked(item, 0);
        item->setSelected(true);
        m_ui->m_treeView->setCurrentItem(item);
    }
    m_ui->m_okBtn->setFocusPolicy(Qt::StrongFocus);
    m_ui->m_okBtn->setFocus();
    connect(IProtocolAgent::GetInstance(), &IProtocolAgent::S_DoSaveSummaryFinished, this,
            &UIChatSummaryWnd::R_DoSaveSummaryFinished);
}

UIChatSummaryWnd::~UIChatSummaryWnd()
{
    releaseKeyboard();
    delete m_ui;
}

void UIChatSummaryWnd::SetChatId(const QString& chatId)
{
    m_chatId = chatId;
}

// Null for a null item and for an item whose widget is not a UIRadioItem; callers check for it.
UIRadioItem* UIChatSummaryWnd::RowOf(QTreeWidgetItem* item) const
{
    return item ? qobject_cast<UIRadioItem*>(m_ui->m_treeView->itemWidget(item, 0)) : nullptr;
}

void UIChatSummaryWnd::AddRow(QTreeWidgetItem* item, UISummarizeInfo* info, const QString& iconStyle)
{
    auto* row = new UIRadioItem(nullptr);
    connect(this, &UIChatSummaryWnd::S_ItemClicked, row, &UIRadioItem::R_ItemClicked);
    connect(row, &UIRadioItem::S_RadioItemClicked, this, &UIChatSummaryWnd::R_RadioItemClicked);
    row->SetChecked(false);
    row->SetIconStyle(iconStyle);
    row->SetText(info->Title());
    row->SetId(info->Id());
    // The item must already be in the tree, as both callers ensure by constructing it with a
    // parent; otherwise the widget would not be attached. The tree owns the row from here on.
    m_ui->m_treeView->setItemWidget(item, 0, row);
    // One item is kept per id: if an id occurs twice, the later row replaces the earlier one in
    // the map.
    m_itemMap.insert(info->Id(), item);
    AddChildren(item, info);
}

void UIChatSummaryWnd::AddChildren(QTreeWidgetItem* parent, UISummarizeInfo* info)
{
    for (UISummarizeInfo* child : info->ChildList()) {
        if (!child)
            continue;
        AddRow(new QTreeWidgetItem(parent), child, QString());
    }
}

void UIChatSummaryWnd::FillTree()
{
    UISummarizeInfo* root = DbUiService::GetInstance()->SummarizeInfoService()->GetSummarizeInfo();
    if (!root)
        return;
    QTreeWidget* tree = m_ui->m_treeView;
    connect(tree, &QTreeWidget::itemExpanded, this, &UIChatSummaryWnd::R_OnItemExpanded);
    connect(tree, &QTreeWidget::itemCollapsed, this, &UIChatSummaryWnd::R_OnItemCollapsed);
    connect(tree, &QTreeWidget::itemClicked, this, &UIChatSummaryWnd::R_OnItemClicked);
    for (UISummarizeInfo* top : root->ChildList()) {
        if (!top)
            continue;
        AddRow(new QTreeWidgetItem(tree), top, top->HasChildren() ? kSummaryFolderOpen : kFolderClose);
    }
    // Expanding here must not run the expand slot.
    const QSignalBlocker blocker(tree);
    tree->expandAll();
    tree->setHeaderHidden(true);
}

void UIChatSummaryWnd::R_OnItemExpanded(QTreeWidgetItem* item)
{
    if (UIRadioItem* row = RowOf(item))
        row->SetIconStyle(kSummaryFolderOpen);
}

void UIChatSummaryWnd::R_OnItemCollapsed(QTreeWidgetItem* item)
{
    if (UIRadioItem* row = RowOf(item))
        row->SetIconStyle(QStringLiteral("image: url(:/Resources/Image/folder_close.png)"));
}

void UIChatSummaryWnd::R_OnItemClicked(QTreeWidgetItem* item, int)
{
    if (UIRadioItem* row = RowOf(item))
        emit S_ItemClicked(row->GetId());
}

// A click on the row's own widget arrives here with just an id. The item is made current first,
// because CurrentPath starts from the current item; an unknown id changes nothing.
void UIChatSummaryWnd::R_RadioItemClicked(QString id)
{
    QTreeWidgetItem* item = m_itemMap.value(id);
    if (!item)
        return;
    m_ui->m_treeView->setCurrentItem(item);
    emit S_ItemClicked(id);
}

// Climbs from the current item to the top and puts each id in front: for 9 under 4 under 1 the
// path grows from "9" to "4,9" to "1,4,9". Without a current item it is empty.
QString UIChatSummaryWnd::CurrentPath() const
{
    QString path;
    for (QTreeWidgetItem* item = m_ui->m_treeView->currentItem(); item; item = item->parent()) {
        UIRadioItem* row = RowOf(item);
        const QString id = row ? row->GetId() : QString();
        path = path.isEmpty() ? id : id + QLatin1Char(',') + path;
    }
    return path;
}

void UIChatSummaryWnd::R_OnOkClick()
{
    const QString note = m_ui->m_textEdit->toPlainText().trimmed();
    const QString path = CurrentPath();
    // The dialog stays open after this call; R_DoSaveSummaryFinished decides whether it closes.
    IProtocolAgent::GetInstance()->DoSaveSummary(path, note, m_chatId);
}

// Both signals go out before close(), which also schedules the dialog's deletion.
void UIChatSummaryWnd::Finish(bool ok)
{
    emit S_Result(ok);
    emit S_Closed();
    close();
}

void UIChatSummaryWnd::R_OnCancelClick()
{
    Finish(false);
}

void UIChatSummaryWnd::R_DoSaveSummaryFinished(QString chatid, QString code, QString, QString)
{
    // The agent is shared, so answers for other chats arrive here too and must not close this
    // dialog.
    if (chatid != m_chatId)
        return;
    if (code == QLatin1String("200")) {
        Finish(true);
        return;
    }
    // A failed save keeps the dialog with the chosen category and the note,
    // so the agent can save again or cancel; the agent is told.
    emit S_Result(false);
    TellSaveFailed();
}

void UIChatSummaryWnd::TellSaveFailed()
{
    auto* box = new UIMessageBox(this);
    box->setWindowTitle(QStringLiteral("提示"));
    box->SetContent(QStringLiteral("对话总结保存失败，请重试！"));
    // The box takes the keyboard while it is up.
    releaseKeyboard();
    // exec() runs its own event loop, in which this dialog may be closed and deleted. The pointer
    // then turns null and the keyboard is not grabbed again.
    QPointer<UIChatSummaryWnd> self(this);
    box->exec();
    if (self)
        grabKeyboard();
}

bool UIChatSummaryWnd::IsOkKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

void UIChatSummaryWnd::keyPressEvent(QKeyEvent* event)
{
    // Escape is the same as 取消, wherever the focus is.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        R_OnCancelClick();
        return;
    }
    // With the keyboard grabbed every key arrives here; the note takes all of
    // its keys, spaces and line breaks included.
    if (m_ui->m_textEdit->hasFocus()) {
        m_ui->m_textEdit->HandleKey(event);
        return;
    }
    if (IsOkKey(event->key())) {
        R_OnOkClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Handles an OK key that reaches the button itself. Returning true keeps the key from the button,
// where Space would also cause a click and so a second save.
bool UIChatSummaryWnd::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_ui->m_okBtn || watched == m_ui->m_treeView) && event->type() == QEvent::KeyPress
        && IsOkKey(static_cast<QKeyEvent*>(event)->key())) {
        R_OnOkClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
