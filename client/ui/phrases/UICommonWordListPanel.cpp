/*
 * Shows the phrases a model sends it as rows of text and turns clicks on them back into records.
 * An add message appends a row and files the record under its id; a clear message empties rows and
 * tables together. A click goes from the row to its id, from the id to the record, and out through
 * the panel's own signal, which is chained to the bus.
 */
#include "UICommonWordListPanel.h"
#include "ObserverCommands.h"

#include "UIPlainText.h"

#include "CommonSignalController.h"
#include "MCommonWordData.h"
#include "UICommonWordTreePanel.h"
#include "UISingleton.h"

namespace {
// The id sits under role 1, where the rows keep it.
const int kWordIdRole = 1;
const int kTitleLength = 15;
}

UICommonWordListPanel::UICommonWordListPanel(QWidget* parent)
    : QListWidget(parent)
{
    CommonSignalController* bus = UISingleton<CommonSignalController>::GetInstance();
    connect(bus, &CommonSignalController::S_CurrentTabPageChanged, this, &UICommonWordListPanel::R_CurrentTabPageChanged);
    connect(this, &QListWidget::itemClicked, this, &UICommonWordListPanel::R_OnSearchItemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &UICommonWordListPanel::R_OnSearchItemDoubleClicked);
    connect(this, &UICommonWordListPanel::S_OnCommonWordListItemClick, bus,
            &CommonSignalController::S_OnCommonWordListItemClick);
    connect(this, &UICommonWordListPanel::S_OnCommonWordListItemDoubleClick, bus,
            &CommonSignalController::S_OnCommonWordListItemDoubleClick);
}

UICommonWordListPanel::~UICommonWordListPanel() = default;

void UICommonWordListPanel::UpdateObject(QString type, QObject* info)
{
    if (type == ObserverCmd::AddNode) {
        if (auto* data = qobject_cast<MCommonWordData*>(info))
            CreateCommonWordItem(data);
    } else if (type == ObserverCmd::ClearAllNode) {
        clear();
        m_itemMap.clear();
        m_dataMap.clear();
    }
}

void UICommonWordListPanel::CreateCommonWordItem(MCommonWordData* data)
{
    QString text = data->GetTitle();
    // Only the title is cut, the hot key is added whole afterwards: a title of 16 characters with
    // hot key F2 shows its first 15, then "...(F2)".
    if (text.size() > kTitleLength)
        text = QStringLiteral("%1...").arg(text.left(kTitleLength));
    if (!data->GetHotKey().isEmpty())
        text = QStringLiteral("%1(%2)").arg(text, data->GetHotKey());
    auto* item = new QListWidgetItem(text);
    item->setData(kWordIdRole, data->GetId());
    item->setToolTip(UIPlainText::ToolTip(UICommonWordTreePanel::ToolTipOf(data)));
    addItem(item);
    m_itemMap.insert(data->GetId(), item);
    // A second record with the same id takes over the table entry; the earlier row stays in the
    // list and then leads to the newer record.
    m_dataMap.insert(data->GetId(), data);
}

MCommonWordData* UICommonWordListPanel::DataOf(QListWidgetItem* item) const
{
    // An id without an entry gives null, and the click slots then emit nothing.
    return item ? m_dataMap.value(item->data(kWordIdRole).toString()) : nullptr;
}

void UICommonWordListPanel::R_OnSearchItemClicked(QListWidgetItem* item)
{
    if (MCommonWordData* data = DataOf(item))
        emit S_OnCommonWordListItemClick(data);
}

void UICommonWordListPanel::R_OnSearchItemDoubleClicked(QListWidgetItem* item)
{
    if (MCommonWordData* data = DataOf(item))
        emit S_OnCommonWordListItemDoubleClick(data);
}

void UICommonWordListPanel::R_CurrentTabPageChanged(E_TABTYPE, E_TABTYPE curType)
{
    SetCurrentTabType(curType);
}
