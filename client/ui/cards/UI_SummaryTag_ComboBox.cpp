/*
 * Shows summary tags in a combo box whose colour chip, search field and add button are child
 * widgets laid over it. m_tagList is the full sorted list with the placeholder first, and the
 * popup's rows are rebuilt from it or from a filtered copy of it. The rows carry no text in the
 * model; the row widgets of the list view say which tag a row stands for. A change of index copies
 * the tag from the row widget into the current id, name and colour, whereas SetCurrentTagById sets
 * these from the list itself.
 */
#include "UI_SummaryTag_ComboBox.h"

#include "UI_SummaryTag_AddTag_Widget.h"
#include "UI_SummaryTag_LineEdit.h"
#include "UI_SummaryTag_ListView.h"
#include "UI_SummaryTag_ListViewItem_Model.h"
#include "UI_SummaryTag_ListViewItem_Widget.h"

#include "CommonSignalController.h"
#include "UICommonDataModel.h"

#include "LogHelper.h"
#include "UISummarizeInfo.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <memory>

namespace {

const int kChipX = 5;
const int kChipY = 7;
const int kChipSize = 12;
const int kButtonSize = 26;
const int kLineY = 1;
const int kLineHeight = 24;
const QString kPlaceholderId = QStringLiteral("0");
const QString kNoResultId = QStringLiteral("-1");
const QString kTagGrey = QStringLiteral("#b4bec8");

QString ChipStyle(const QString& color)
{
    return QStringLiteral("QLabel{background-color:") + color + QStringLiteral(";}");
}

const QString kWhiteChip = QStringLiteral("QLabel{background-color:rgb(255,255,255);}");

int SortValue(const SummaryTagItem& item)
{
    return item.SortIndex.toInt(); // not a number: 0
}

// Every character of text occurs somewhere in title, in any order.
bool TitleHoldsAll(const QString& title, const QString& text)
{
    // A repeated character needs a single occurrence, and case counts: "ba" and "aa" both match
    // "abc", "A" does not.
    for (const QChar ch : text) {
        if (!title.contains(ch))
            return false;
    }
    return true;
}

void LogSummaryTag(int line, const QString& message)
{
    LogHelper::GetInstance()->WriteLog(QStringLiteral(__FILE__), line, message);
}

} // namespace

// The values are given by position, in the order id, sort index, content, type, colour, title, and
// have to follow the order of the struct's fields.
SummaryTagItem UI_SummaryTag_ComboBox::PlaceholderItem()
{
    return SummaryTagItem{kPlaceholderId, QStringLiteral("0"), QString(), QStringLiteral("0"), kTagGrey,
                          QStringLiteral("请选择")};
}

SummaryTagItem UI_SummaryTag_ComboBox::NoResultItem()
{
    return SummaryTagItem{kNoResultId, QStringLiteral("0"), QString(), QStringLiteral("0"), QString(),
                          QStringLiteral("无结果")};
}

SummaryTagItem UI_SummaryTag_ComboBox::ItemOf(const UISummarizeInfo* info)
{
    if (!info)
        return SummaryTagItem();
    const QString color = info->Color().isEmpty() ? kTagGrey : info->Color();
    return SummaryTagItem{info->Id(), info->SortIndex(), info->Content(), info->Type(), color, info->Title()};
}

UI_SummaryTag_ComboBox::UI_SummaryTag_ComboBox(QWidget* parent)
    : QComboBox(parent)
    , m_colorLabel(new QLabel(this))
    , m_lineEdit(new UI_SummaryTag_LineEdit(this))
    , m_addButton(new QPushButton(this))
    , m_listView(new UI_SummaryTag_ListView(this))
{
    connect(CommonSignalController::GetInstance(), &CommonSignalController::S_AddTagFinished, this,
            &UI_SummaryTag_ComboBox::R_AddTagFinished);

    m_addButton->setStyleSheet(QStringLiteral(
        "\t\t\t\t QPushButton{border:1px solid rgb(221, 221, 221);background-color: rgb(247, 247, 247);"
        "image: url(:/Resources/Image/SummaryTag_AddTag.png);}\t\t\t\t QPushButton:pressed,QPushButton:hover"
        "{background-color: rgb(255, 255, 255);image: url(:/Resources/Image/SummaryTag_AddTag.png);}\t\t\t\t\t"));
    connect(m_addButton, &QPushButton::clicked, this, &UI_SummaryTag_ComboBox::Slot_BtnAddTag_Clicked);

    m_colorLabel->setStyleSheet(kWhiteChip);

    m_lineEdit->setStyleSheet(QStringLiteral(
        "QLineEdit{border:0px;background-color:rgb(255,255,255);font:12px'微软雅黑';color:#333333;}"));
    m_lineEdit->installEventFilter(this);
    m_lineEdit->setPlaceholderText(QStringLiteral("请输入搜索关键字"));
    connect(m_lineEdit, &QLineEdit::textEdited, this, &UI_SummaryTag_ComboBox::SLot_TextEdited);
    PlaceChildren();

    m_listView->setMouseTracking(true);
    // The combo takes over the list view's model, so that addItem creates rows in that view. This
    // has to come before setView, which puts the combo's model on the view it is given.
    setModel(m_listView->ItemModel());
    setView(m_listView);
    m_listView->installEventFilter(this);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &UI_SummaryTag_ComboBox::Slot_CurrentIndexChanged);

    // Every card row has a picker; few pickers ever open the dialog.
    m_addTagParent = parent ? parent->parentWidget() : nullptr;

    // Goes in before any tag is sorted in: AddTagSorted inserts behind an existing entry and
    // FilterTags skips the first one.
    m_tagList.append(PlaceholderItem());
    InitTagList();
}

UI_SummaryTag_ComboBox::~UI_SummaryTag_ComboBox()
{
    // The dialog lives as long as the picker, whoever its parent is.
    delete m_addTagWidget.data();
}

// No layout manages these children, so each resize has to place them again. At a width of 200 the
// search field spans 20 to 157 and the button starts at 174.
void UI_SummaryTag_ComboBox::PlaceChildren()
{
    m_colorLabel->setGeometry(kChipX, kChipY, kChipSize, kChipSize);
    m_lineEdit->setGeometry(kChipX + kChipSize + 3, kLineY, width() - kButtonSize - kChipSize - kChipX - 20,
                            kLineHeight);
    m_addButton->setGeometry(width() - kButtonSize, 0, kButtonSize, kButtonSize);
}

void UI_SummaryTag_ComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    PlaceChildren();
}

void UI_SummaryTag_ComboBox::InitTagList()
{
    const QMap<QString, UISummarizeInfo*> tags = UICommonDataModel::GetInstance()->GetSummaryTag();
    for (const UISummarizeInfo* info : tags) {
        if (info && (info->Type() == QLatin1String("0") || info->Type() == QLatin1String("1")))
            AddTagSorted(ItemOf(info));
    }
    // The map's objects belong to the caller. ItemOf has taken its values by now, so they can go.
    qDeleteAll(tags);
    RefreshTagRows(m_tagList);
}

// Inserts behind the last entry whose sort value is not greater. With values 0, 1, 3 a new 2 ends
// at position 1 and goes in at 2, and a second 2 would follow the first. The position starts at 0,
// so even a negative value lands behind the placeholder.
void UI_SummaryTag_ComboBox::AddTagSorted(const SummaryTagItem& item)
{
    const int value = SortValue(item);
    int position = 0;
    for (int i = 0; i < m_tagList.size(); ++i) {
        if (value >= SortValue(m_tagList.at(i)))
            position = i;
    }
    m_tagList.insert(position + 1, item);
}

void UI_SummaryTag_ComboBox::RefreshTagRows(const QVector<SummaryTagItem>& items)
{
    m_listView->SetItems(items);
    for (int i = 0; i < items.size(); ++i)
        addItem(QString(), QString());
    SetCurrentTagById(kPlaceholderId);
}

// Replaces the rows without touching m_tagList. Emptying and refilling the model moves the combo's
// index, so callers set the index or the tag again afterwards.
void UI_SummaryTag_ComboBox::ShowRows(const QVector<SummaryTagItem>& items)
{
    UI_SummaryTag_ListViewItem_Model* rows = m_listView->ItemModel();
    rows->removeRows(0, rows->rowCount());
    for (int i = 0; i < items.size(); ++i)
        addItem(QString(), QString());
    m_listView->SetItems(items);
}

void UI_SummaryTag_ComboBox::ShowChipColor(const QString& color)
{
    m_colorLabel->setStyleSheet(ChipStyle(color));
}

void UI_SummaryTag_ComboBox::SetCurrentTagById(const QString& id)
{
    int row = -1;
    QString name;
    QString color;
    for (int i = 0; i < m_tagList.size(); ++i) {
        if (m_tagList.at(i).Id == id) {
            row = i;
            name = m_tagList.at(i).Title;
            color = m_tagList.at(i).Color;
            break;
        }
    }
    // Comes before the assignments because its signal runs Slot_CurrentIndexChanged, which may
    // write the same fields from a row widget. An unknown id gives row -1 and an empty name, but
    // the id itself is still stored.
    setCurrentIndex(row);
    m_currentId = id;
    m_currentName = name;
    m_currentColor = color;
    m_lineEdit->setText(name);
    ShowChipColor(color);
}

// An id that is not in the list gives a default item with an empty id, by which
// UICardItemData::SetTag recognises an unknown tag.
SummaryTagItem UI_SummaryTag_ComboBox::GetCurrentTag() const
{
    SummaryTagItem result;
    if (m_currentId.isEmpty())
        return result;
    for (const SummaryTagItem& item : m_tagList) {
        if (item.Id == m_currentId)
            result = item;
    }
    return result;
}

void UI_SummaryTag_ComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Taken before the list is touched: InitTagList ends by selecting the placeholder, and
        // ShowRows moves the index.
        const QString keptId = m_currentId;
        // Only the placeholder is there, so the cache is asked once more. Loading again cannot
        // double a tag at this point.
        if (m_tagList.size() < 2)
            InitTagList();
        if (m_popupShown) {
            m_popupShown = false;
            hidePopup();
        } else {
            m_popupShown = true;
            // Brings back the full list in case a search had narrowed the rows.
            ShowRows(m_tagList);
            SetCurrentTagById(keptId);
            showPopup();
        }
    }
    QComboBox::mousePressEvent(event);
}

// The flag is kept in the two overrides, so it also follows the popup when Qt opens or closes it
// through them.
void UI_SummaryTag_ComboBox::showPopup()
{
    m_popupShown = true;
    QComboBox::showPopup();
}

void UI_SummaryTag_ComboBox::hidePopup()
{
    m_popupShown = false;
    QComboBox::hidePopup();
}

void UI_SummaryTag_ComboBox::Slot_CurrentIndexChanged(int index)
{
    m_listView->SetCurrentRow(index);
    auto* row = qobject_cast<UI_SummaryTag_ListViewItem_Widget*>(m_listView->indexWidget(m_listView->currentIndex()));
    // The no-result row names no tag: the tag chosen before stays.
    if (!row || row->GetId() == kNoResultId)
        return;
    m_currentId = row->GetId();
    m_currentName = row->GetName();
    m_currentColor = row->GetColor();
    ShowChipColor(m_currentColor);
    m_lineEdit->setText(m_currentName);
}

QVector<SummaryTagItem> UI_SummaryTag_ComboBox::FilterTags(const QString& text) const
{
    QVector<SummaryTagItem> matches;
    // Starts at 1 to leave out the placeholder, which is no search result.
    for (int i = 1; i < m_tagList.size(); ++i) {
        if (TitleHoldsAll(m_tagList.at(i).Title, text))
            matches.append(m_tagList.at(i));
    }
    if (matches.isEmpty())
        matches.append(NoResultItem());
    return matches;
}

void UI_SummaryTag_ComboBox::SLot_TextEdited(QString text)
{
    if (text.isEmpty()) {
        hidePopup();
        return;
    }
    // An empty name marks a search in progress: the chip then stays as it is when the search field
    // loses focus.
    m_currentName.clear();
    ShowRows(FilterTags(text));
    // Filling an empty combo box selects row 0 by itself. Without this reset, picking the first
    // match would change no index and send no signal, and the tag would not be taken over.
    setCurrentIndex(-1);
    showPopup();
}

// Applies a key to the search text by hand. A selection is removed first, and the character goes
// to the end wherever the cursor stands: "abc" with "b" selected becomes "acx" on x and "ac" on
// Backspace.
void UI_SummaryTag_ComboBox::EditOnKeyRelease(QKeyEvent* event)
{
    QString text = m_lineEdit->text();
    const QString selected = m_lineEdit->selectedText();
    const auto dropSelected = [&text, &selected] {
        const int at = text.indexOf(selected);
        if (at >= 0)
            text.remove(at, selected.size());
    };
    if (event->key() == Qt::Key_Backspace) {
        if (text.isEmpty())
            return;
        if (selected.isEmpty())
            text.chop(1);
        else
            dropSelected();
    } else {
        if (!selected.isEmpty())
            dropSelected();
        text += event->text();
    }
    m_lineEdit->setText(text);
    // setText does not emit textEdited, so the search has to be started here.
    SLot_TextEdited(text);
}

bool UI_SummaryTag_ComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lineEdit && event->type() == QEvent::MouseButtonPress) {
        m_colorLabel->setStyleSheet(kWhiteChip);
    } else if (watched == m_lineEdit && event->type() == QEvent::FocusOut) {
        if (!m_currentName.isEmpty())
            ShowChipColor(m_currentColor);
    } else if (watched == m_listView && event->type() == QEvent::FocusIn) {
        // Focus goes back to the search field when the list takes it, so that the agent can go on
        // typing with the popup open.
        m_lineEdit->activateWindow();
        m_lineEdit->setFocus();
    }
    if ((watched == m_lineEdit || watched == m_listView) && event->type() == QEvent::KeyRelease)
        EditOnKeyRelease(static_cast<QKeyEvent*>(event));
    // The filter only watches; the widgets still get their events.
    return false;
}

void UI_SummaryTag_ComboBox::Slot_BtnAddTag_Clicked()
{
    UI_SummaryTag_AddTag_Widget* dialog = AddTagWidget();
    // An open dialog is brought forward without a reset, which would wipe what has been typed and
    // forget a save still waiting for its answer.
    if (dialog->isVisible()) {
        dialog->activateWindow();
        return;
    }
    dialog->ResetForm();
    dialog->show();
}

// The uuid is ignored, so a tag created from another picker's dialog is added here too. The new
// tag is not selected.
void UI_SummaryTag_ComboBox::R_AddTagFinished(QString id, QString)
{
    // A refused tag (no id) or one the cache does not know gives no row.
    if (id.isEmpty())
        return;
    // The looked-up object belongs to the caller; the unique_ptr frees it on every way out.
    std::unique_ptr<UISummarizeInfo> info(UICommonDataModel::GetInstance()->FindSummaryTagById(id));
    if (!info) {
        LogSummaryTag(__LINE__, QStringLiteral("reported summary tag %1 is not in the cache").arg(id));
        return;
    }
    AddTagSorted(ItemOf(info.get()));
    m_listView->SetItems(m_tagList);
    addItem(QString(), QString());
}

UI_SummaryTag_AddTag_Widget* UI_SummaryTag_ComboBox::AddTagWidget() const
{
    if (!m_addTagWidget) {
        m_addTagWidget = new UI_SummaryTag_AddTag_Widget(m_addTagParent);
        m_addTagWidget->hide();
    }
    return m_addTagWidget.data();
}
